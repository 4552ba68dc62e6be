// caldern-areas undo: the last import taken back, when the journal proves
// that nothing of what it added has changed since: filearea.ctl as it was
// before (written to a temporary and renamed over it), the lists and the
// directories it made removed. Otherwise it refuses, names what changed,
// and touches nothing.
#include "areas/undo_command.h"

#include <set>

#include "fileareas/import_journal.h"
#include "fileareas/whole_file.h"
#include "platform/dos/directories.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace areas {
namespace dos = platform::dos;
using namespace platform::literals;
using fileareas::ImportRecord;

namespace {

std::string Folded(std::string_view path) {
  std::string folded(path);
  for (char& c : folded)
    c = static_cast<char>(platform::cp437::FoldCase(static_cast<uint8_t>(c)));
  return folded;
}

size_t LineOf(std::string_view bytes, size_t offset) {
  size_t line = 1;
  for (size_t i = 0; i < offset && i < bytes.size(); ++i)
    if (bytes[i] == '\n' ||
        (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
      ++line;
  return line;
}

// What changed in filearea.ctl since the import; empty when its bytes are
// still the import's.
std::string ControlFileChange(const ImportRecord& record, const std::string& now) {
  const size_t expected = record.kept + record.appended.size();
  const std::string_view tail = now.size() > record.kept
                                    ? std::string_view(now).substr(record.kept)
                                    : std::string_view();
  size_t differs = 0;
  while (differs < tail.size() && differs < record.appended.size() &&
         tail[differs] == record.appended[differs])
    ++differs;
  if (now.size() == expected && differs == record.appended.size()) return "";
  if (differs == record.appended.size() && now.size() > expected)
    return "nach dem Import ist etwas angefügt worden (ab Zeile "_cp +
           std::to_string(LineOf(now, expected)) + ")";
  if (now.size() < record.kept) return "die Datei ist kürzer als vor dem Import"_cp;
  return "Zeile "_cp + std::to_string(LineOf(now, record.kept + differs)) +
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

  std::set<std::string> lists;
  for (const fileareas::CopiedList& list : record.lists) {
    lists.insert(Folded(list.path));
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
      if (lists.count(Folded(path)) == 0)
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

  const std::string before = control_now.substr(0, record.kept) + record.replaced;
  if (int code = dos::ReplaceFile(record.control_file, before); code != dos::kOk) {
    output->err += "caldern-areas: " + record.control_file +
                   " kann nicht geschrieben werden (DOS-Fehler " + std::to_string(code) +
                   "); nichts zurückgenommen.\n"_cp;
    return 2;
  }
  records.pop_back();
  int failed = fileareas::WriteImportJournal(records);
  std::string left;
  for (const fileareas::CopiedList& list : record.lists)
    if (int code = dos::DeleteFile(list.path); code != dos::kOk) {
      left += " " + list.path;
      failed = code;
    }
  for (auto it = record.directories.rbegin(); it != record.directories.rend(); ++it)
    if (int code = dos::RemoveDirectory(*it); code != dos::kOk) {
      left += " " + *it;
      failed = code;
    }
  if (failed != dos::kOk) {
    output->err += "caldern-areas: DOS-Fehler " + std::to_string(failed) +
                   "; nicht entfernt:" + left + "\n";
    return 2;
  }
  return 0;
}

}  // namespace

int RunUndo(const Invocation& invocation, Output* output) {
  std::vector<ImportRecord> records;
  std::string message;
  if (!fileareas::ReadImportJournal(&records, &message)) {
    output->err += "caldern-areas: " + message + ".\n";
    return 2;
  }
  if (records.empty()) {
    output->err += "caldern-areas: kein Import zum Zurücknehmen in "_cp +
                   fileareas::ImportJournalPath() + ".\n";
    return 1;
  }
  const ImportRecord record = records.back();
  // Under the import's lock from the look to the replacement, so that no
  // import appends between them.
  dos::File locked;
  if (dos::OpenForReading(record.control_file, &locked) == dos::kOk)
    dos::LockFile(locked, true);
  const int status = Undo(invocation, records, output);
  if (locked.fd >= 0) dos::Close(locked);
  return status;
}

}  // namespace areas
