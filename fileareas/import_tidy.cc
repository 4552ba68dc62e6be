/*
 * Brings the journal's last record to an end when it is not marked done. FinishUnfinishedWork
 * reads the journal and filearea.ctl and hands both to FinishImport or FinishUndo. Each first
 * compares the bytes after the record's `kept` with those the record holds and gives up on a
 * mismatch. Then filearea.ctl is written, the directories are removed and the journal is
 * rewritten, in that order: until that last step the record stays as it was, so a run that stops
 * halfway can be repeated. One TidyReport passes through all of it and gathers the messages.
 */
#include "fileareas/import_tidy.h"

#include <algorithm>

#include "fileareas/import_journal.h"
#include "fileareas/whole_file.h"
#include "platform/dos/directories.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"

namespace fileareas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

// The absolute DOS form of a path, as a report names it.
std::string Absolute(std::string_view path) {
  const std::string place = dos::PlaceOf("-", path);
  return place.size() > 2 ? place.substr(2) : std::string(path);
}

std::string ListOf(const std::string& directory) {
  return directory + "\\FILES.BBS";
}

// What is already missing counts as removed, so a repeated run gets past the directories an
// earlier one deleted.
bool Gone(int code) {
  return code == dos::kOk || code == dos::kFileNotFound || code == dos::kPathNotFound;
}

// The lists and directories of areas that do not stand removed; a
// directory that holds something else stays, and is named.
void RemoveAreas(const std::vector<std::string>& directories, TidyReport* report) {
  // Last made, first removed. A failure does not stop the loop, so one run names every directory
  // that stays.
  for (auto it = directories.rbegin(); it != directories.rend(); ++it) {
    // The list goes first, since DOS removes only an empty directory.
    const int list = dos::DeleteFile(ListOf(*it));
    const int directory = dos::RemoveDirectory(*it);
    if (!Gone(list) || !Gone(directory)) {
      report->finished = false;
      report->lines.push_back(*it + " kann nicht entfernt werden (DOS-Fehler " +
                              std::to_string(Gone(list) ? directory : list) + ")");
    }
  }
}

// Writes only when the bytes differ, so control_replaced stays false when an earlier run already
// brought the file to its wanted state.
int Replace(const std::string& path, const std::string& now, const std::string& wanted,
            TidyReport* report) {
  if (now == wanted) return dos::kOk;
  const int code = dos::ReplaceFile(path, wanted);
  if (code == dos::kOk) report->control_replaced = true;
  return code;
}

void CannotFinish(const std::string& why, TidyReport* report) {
  report->finished = false;
  report->lines.push_back(why);
}

// An import cut short: the blocks that stand whole are those its plan put
// first; a block cut in the middle (a power cut) and every area after
// them go.
void FinishImport(std::vector<ImportRecord> records, const std::string& now,
                  TidyReport* report) {
  // A copy, because pop_back destroys the element. What is left in `records` are the earlier
  // imports, which go back into the journal unchanged.
  const ImportRecord plan = records.back();
  records.pop_back();
  // substr throws when its start lies past the end, so a file shorter than `kept` gets an empty
  // tail here and is refused below.
  const std::string_view tail = now.size() >= plan.kept
                                    ? std::string_view(now).substr(plan.kept)
                                    : std::string_view();
  const bool untouched = now.size() >= plan.kept && tail == plan.replaced;
  // Besides the untouched file, only a tail that is a leading part of the planned bytes is
  // accepted. With kept 1000 and 300 bytes planned, a file of 1180 bytes must end in exactly the
  // first 180 of them.
  if (now.size() < plan.kept ||
      (!untouched && (tail.size() > plan.appended.size() ||
                      plan.appended.compare(0, tail.size(), tail) != 0)))
    return CannotFinish(plan.control_file +
                            ": seit dem abgebrochenen Import geändert; nichts "
                            "aufgeräumt"_cp,
                        report);
  // Counts the blocks that lie wholly within the tail. Sizes 100, 150 and 50 with a tail of 180:
  // 100 fits, 250 does not, so standing is 1 and end is 100. `standing` also indexes the
  // directories, so both lists must run in the same order.
  size_t standing = 0;
  uint64_t end = 0;
  while (!untouched && standing < plan.block_sizes.size() &&
         end + plan.block_sizes[standing] <= tail.size())
    end += plan.block_sizes[standing++];
  // With no whole block the replaced bytes come back; otherwise the file is cut after the last
  // whole one.
  const std::string wanted = untouched       ? now
                             : standing == 0 ? now.substr(0, plan.kept) + plan.replaced
                                             : now.substr(0, plan.kept + end);
  // Before the directories go, so that filearea.ctl does not name an area whose directory is
  // already removed.
  if (int code = Replace(plan.control_file, now, wanted, report); code != dos::kOk)
    return CannotFinish(plan.control_file +
                            " kann nicht geschrieben werden (DOS-Fehler " +
                            std::to_string(code) + ")",
                        report);
  // A directory that cannot go keeps the plan, so that the next run
  // tries again, and names it.
  RemoveAreas(std::vector<std::string>(plan.directories.begin() + standing,
                                       plan.directories.end()),
              report);
  if (!report->finished) return;

  ImportRecord done;
  done.control_file = plan.control_file;
  done.kept = plan.kept;
  done.replaced = plan.replaced;
  // Only the bytes that stand: an undo compares the file's tail with the whole of `appended`.
  done.appended = plan.appended.substr(0, end);
  for (size_t i = 0; i < standing; ++i) {
    done.directories.push_back(plan.directories[i]);
    // A list that could not be copied was told then; its area stands
    // without one.
    std::string bytes;
    if (ReadWholeFile(ListOf(plan.directories[i]), &bytes) == dos::kOk)
      done.lists.push_back({ListOf(plan.directories[i]), bytes.size(), Checksum(bytes)});
  }
  // With no area left there is nothing to take back, so the plan just drops out of the journal.
  if (standing > 0) records.push_back(done);
  if (int code = WriteImportJournal(records); code != dos::kOk)
    return CannotFinish(ImportJournalPath() +
                            " kann nicht geschrieben werden (DOS-Fehler " +
                            std::to_string(code) + ")",
                        report);
  report->lines.push_back(
      "abgebrochener Import aufgeräumt: "_cp + std::to_string(standing) +
      " ganze Area(s) bleiben und stehen im Journal, " +
      std::to_string(plan.directories.size() - standing) + " geplante entfallen");
}

// An undo cut short: carried to its end.
void FinishUndo(std::vector<ImportRecord> records, const std::string& now,
                TidyReport* report) {
  const ImportRecord record = records.back();
  records.pop_back();
  const std::string_view tail = now.size() >= record.kept
                                    ? std::string_view(now).substr(record.kept)
                                    : std::string_view();
  // Stricter than for an import: the tail must be the whole of `appended` (file not yet changed)
  // or `replaced` (already taken back), not a part of either.
  if (now.size() < record.kept || (tail != record.appended && tail != record.replaced))
    return CannotFinish(record.control_file +
                            ": weder wie vor noch wie nach dem Zurücknehmen; nichts "
                            "aufgeräumt"_cp,
                        report);
  const std::string before = now.substr(0, record.kept) + record.replaced;
  if (int code = Replace(record.control_file, now, before, report); code != dos::kOk)
    return CannotFinish(record.control_file +
                            " kann nicht geschrieben werden (DOS-Fehler " +
                            std::to_string(code) + ")",
                        report);
  for (const CopiedList& list : record.lists) dos::DeleteFile(list.path);
  RemoveAreas(record.directories, report);
  // The journal still holds the undo record at this point, so the next run tries the directories
  // again.
  if (!report->finished) return;
  if (int code = WriteImportJournal(records); code != dos::kOk)
    return CannotFinish(ImportJournalPath() +
                            " kann nicht geschrieben werden (DOS-Fehler " +
                            std::to_string(code) + ")",
                        report);
  report->lines.push_back("abgebrochenes Zurücknehmen zu Ende geführt: "_cp +
                          std::to_string(record.directories.size()) +
                          " Area(s) entfernt");
}

// Whether the program's end finishes the journal's record (FinishOnEnd).
bool finish_on_end = false;

void FinishAtEnd() {
  // Off before it runs: a failure inside it ends the program again
  // without running it twice.
  if (!finish_on_end) return;
  // The report is dropped; after a failure the record is still in the journal for a later call.
  finish_on_end = false;
  FinishUnfinishedWork();
}

}  // namespace

bool InListDirectory(const std::string& dos_path) {
  std::string lists =
      platform::cp437::FoldCase(Absolute(settings::ToolParameters().CdListDir));
  // The closing backslash keeps a neighbour out: with C:\CDFILES, C:\CDFILESX\10 must not match.
  if (!lists.ends_with('\\')) lists += '\\';
  const std::string path = platform::cp437::FoldCase(dos_path);
  if (!path.starts_with(lists)) return false;
  std::string_view name = std::string_view(path).substr(lists.size());
  if (name.starts_with('-')) name.remove_prefix(1);
  // Digits only also shuts out anything deeper: 10 and -3 pass, 10\SUB fails on its backslash, and
  // a lone minus leaves an empty name.
  return !name.empty() && name.size() <= 5 &&
         std::all_of(name.begin(), name.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

TidyReport FinishUnfinishedWork() {
  TidyReport report;
  // What a killed writer of these files left beside them.
  dos::RemoveStaleReplacements(ImportJournalPath());
  dos::RemoveStaleReplacements(BeforeImportPath());
  std::vector<ImportRecord> records;
  std::string message;
  if (!ReadImportJournal(&records, &message)) {
    CannotFinish(message, &report);
    return report;
  }
  // Only the last record is looked at; earlier ones are not checked for their state.
  if (records.empty() || records.back().state == RecordState::kDone) return report;
  const ImportRecord& last = records.back();
  // All directories are checked before the first change, so one bad path leaves the whole record
  // alone.
  for (const std::string& directory : last.directories)
    if (!InListDirectory(directory)) {
      CannotFinish(ImportJournalPath() + ": " + directory +
                       " liegt nicht in CdListDir; nichts aufgeräumt",
                   &report);
      return report;
    }
  dos::RemoveStaleReplacements(last.control_file);
  std::string now;
  if (int code = ReadWholeFile(last.control_file, &now); code != dos::kOk) {
    CannotFinish(last.control_file + " kann nicht gelesen werden (DOS-Fehler " +
                     std::to_string(code) + ")",
                 &report);
    return report;
  }
  // Set only after the checks above, so a refusal there reports finished false with work still
  // kDone.
  report.work = last.state;
  // `last` points into `records` and must not be used once they are moved.
  if (last.state == RecordState::kImporting)
    FinishImport(std::move(records), now, &report);
  else
    FinishUndo(std::move(records), now, &report);
  return report;
}

// Disarming only clears the flag; the step stays registered and then returns at once. Arming
// repeatedly does no harm, as the first run clears the flag for the others.
void FinishOnEnd(bool armed) {
  finish_on_end = armed;
  if (armed) platform::AddEndStep(&FinishAtEnd);
}

}  // namespace fileareas
