// caldern-areas undo: the last import taken back, when the journal proves
// that nothing of what it added has changed since: filearea.ctl as it was
// before (written to a temporary and renamed over it), the lists and the
// directories it made removed. Otherwise it refuses, names what changed,
// and touches nothing.
#include "areas/undo_command.h"

#include <set>

#include "fileareas/control_lock.h"
#include "fileareas/import_journal.h"
#include "fileareas/import_tidy.h"
#include "fileareas/whole_file.h"
#include "platform/dos/directories.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace areas {
namespace dos = platform::dos;
using namespace platform::literals;
using fileareas::ImportRecord;

namespace {

size_t LineOf(std::string_view bytes, size_t offset) {
  size_t line = 1;
  for (size_t i = 0; i < offset && i < bytes.size(); ++i)
    if (bytes[i] == '\n' ||
        (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
      ++line;
  return line;
}

// The offset of the first byte in which two texts differ; their common
// length when one begins with the other.
size_t FirstDifference(std::string_view a, std::string_view b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return at;
}

// What changed in filearea.ctl since the import; empty when its bytes are
// still the import's. The file as it was before the import, where it was
// kept (BeforeImportPath) and fits the record, shows a change in front of
// the import's blocks too; else the record's bytes alone are compared.
std::string ControlFileChange(const ImportRecord& record, const std::string& now) {
  const size_t expected = record.kept + record.appended.size();
  std::string before;
  const bool have_before =
      fileareas::ReadWholeFile(fileareas::BeforeImportPath(), &before) == dos::kOk &&
      before.size() == record.kept + record.replaced.size() &&
      std::string_view(before).substr(record.kept) == record.replaced;
  size_t differs = 0;
  if (have_before) {
    const std::string after = before.substr(0, record.kept) + record.appended;
    differs = FirstDifference(after, now);
  } else {
    const std::string_view tail = now.size() > record.kept
                                      ? std::string_view(now).substr(record.kept)
                                      : std::string_view();
    differs = record.kept + FirstDifference(tail, record.appended);
    if (now.size() < record.kept) differs = now.size();
  }
  if (now.size() == expected && differs == expected) return "";
  if (differs == expected && now.size() > expected)
    return "nach dem Import ist etwas angefügt worden (ab Zeile "_cp +
           std::to_string(LineOf(now, expected)) + ")";
  if (!have_before && now.size() < record.kept)
    return "die Datei ist kürzer als vor dem Import"_cp;
  return "Zeile "_cp + std::to_string(LineOf(now, differs)) +
         " ist seit dem Import geändert"_cp;
}

// Everything that changed since the import, one line each.
std::vector<std::string> Changes(const ImportRecord& record, std::string* control_now,
                                 int* error) {
  std::vector<std::string> changes;
  *error = fileareas::ReadWholeFile(record.control_file, control_now);
  if (*error != dos::kOk) return changes;
  if (std::string change = ControlFileChange(record, *control_now); !change.empty())
    changes.push_back(record.control_file + ": " + change);

  // A directory outside CdListDir is none an import made.
  for (const std::string& directory : record.directories)
    if (!fileareas::InListDirectory(directory))
      changes.push_back(directory + ": liegt nicht in CdListDir");
  std::set<std::string> lists;
  for (const fileareas::CopiedList& list : record.lists) {
    lists.insert(platform::cp437::FoldCase(list.path));
    std::string bytes;
    if (fileareas::ReadWholeFile(list.path, &bytes) != dos::kOk)
      changes.push_back(list.path + ": fehlt");
    else if (bytes.size() != list.size || fileareas::Checksum(bytes) != list.checksum)
      changes.push_back(list.path + ": ist seit dem Import geändert"_cp);
  }
  for (const std::string& directory : record.directories) {
    std::vector<dos::DirectoryEntry> entries;
    if (dos::FindEntries(directory + "\\*.*", dos::kAnyFile, &entries) != dos::kOk) {
      changes.push_back(directory + ": fehlt");
      continue;
    }
    for (const dos::DirectoryEntry& entry : entries) {
      const std::string path = directory + "\\" + entry.name;
      if (lists.count(platform::cp437::FoldCase(path)) == 0)
        changes.push_back(path + ": hat der Import nicht angelegt");
    }
  }
  return changes;
}

// The record taken back, or refused; filearea.ctl is locked meanwhile.
int Undo(const Invocation& invocation, std::vector<ImportRecord>& records,
         Output* output) {
  const ImportRecord record = records.back();
  std::string control_now;
  int error = dos::kOk;
  const std::vector<std::string> changes = Changes(record, &control_now, &error);
  if (error != dos::kOk) {
    output->err += "caldern-areas: " + record.control_file +
                   " kann nicht gelesen werden (DOS-Fehler " + std::to_string(error) +
                   ").\n";
    return 2;
  }
  if (!changes.empty()) {
    for (const std::string& change : changes)
      output->out += "geändert: "_cp + change + "\n";
    output->err +=
        "caldern-areas: seit dem Import hat sich etwas geändert; nichts "
        "zurückgenommen.\n"_cp;
    return 1;
  }

  const bool dry = invocation.dry_run;
  output->out += (dry ? "würde zurücksetzen: "_cp : "zurückgesetzt: "_cp) +
                 record.control_file + " (" + std::to_string(record.appended.size()) +
                 " Bytes des Imports)\n";
  const std::string removed = dry ? "würde entfernen: "_cp : "entfernt: ";
  for (const fileareas::CopiedList& list : record.lists)
    output->out += removed + list.path + "\n";
  for (auto it = record.directories.rbegin(); it != record.directories.rend(); ++it)
    output->out += removed + *it + "\n";
  if (invocation.dry_run) return 0;

  // Marked first, so that whatever ends the undo from here on, it is
  // carried to its end: by this run's end, or by the next run.
  // Armed before the mark is written, so that a signal inside the write
  // that ends the program once the mark stands still carries it out.
  records.back().state = fileareas::RecordState::kUndoing;
  fileareas::FinishOnEnd(true);
  if (int code = fileareas::WriteImportJournal(records); code != dos::kOk) {
    fileareas::FinishOnEnd(false);
    output->err += "caldern-areas: " + fileareas::ImportJournalPath() +
                   " kann nicht geschrieben werden (DOS-Fehler " + std::to_string(code) +
                   "); nichts zurückgenommen.\n"_cp;
    return 2;
  }
  const fileareas::TidyReport done = fileareas::FinishUnfinishedWork();
  fileareas::FinishOnEnd(false);
  if (!done.finished && !done.control_replaced) {
    // filearea.ctl stands as it was: the record is as before.
    records.back().state = fileareas::RecordState::kDone;
    fileareas::WriteImportJournal(records);
    for (const std::string& line : done.lines)
      output->err += "caldern-areas: " + line + "; nichts zurückgenommen.\n"_cp;
    return 2;
  }
  for (const std::string& line : done.lines)
    if (!done.finished) output->err += "caldern-areas: " + line + "\n";
  return done.finished ? 0 : 2;
}

// The journal's records, at least one: else 0 with the refusal told.
int ReadRecords(std::vector<ImportRecord>* records, Output* output) {
  std::string message;
  if (!fileareas::ReadImportJournal(records, &message)) {
    output->err += "caldern-areas: " + message + ".\n";
    return 2;
  }
  if (records->empty()) {
    output->err += "caldern-areas: kein Import zum Zurücknehmen in "_cp +
                   fileareas::ImportJournalPath() + ".\n";
    return 1;
  }
  return 0;
}

}  // namespace

int RunUndo(const Invocation& invocation, Output* output) {
  std::vector<ImportRecord> records;
  if (int status = ReadRecords(&records, output); status != 0) return status;
  // Under the import's lock from the look to the end, so that no import
  // appends meanwhile; what an earlier run left half done is finished
  // first.
  const std::string control_file = records.back().control_file;
  dos::File locked;
  fileareas::TidyReport tidy;
  for (;;) {
    if (int code = fileareas::LockControlFile(control_file, false, &locked);
        code != dos::kOk) {
      output->err += "caldern-areas: " + control_file +
                     " kann nicht gelesen werden (DOS-Fehler " + std::to_string(code) +
                     ").\n";
      return 2;
    }
    tidy = fileareas::FinishUnfinishedWork();
    for (const std::string& line : tidy.lines)
      (tidy.finished ? output->out : output->err) += line + "\n";
    if (!tidy.finished) return 2;
    if (!tidy.control_replaced) break;
    dos::Close(locked);  // the lock went with the file it replaced
  }
  // An undo cut short is this one's work, now done.
  if (tidy.work == fileareas::RecordState::kUndoing) return 0;
  if (int status = ReadRecords(&records, output); status != 0) return status;
  return Undo(invocation, records, output);
}

}  // namespace areas
