// The second half of the CD-ROM import: after the dialogue, one area per
// line of cdfiles.dat, then the summary.
#include "fileareas/cd_areas.h"

#include <set>
#include <string>
#include <vector>

#include "fileareas/area_block.h"
#include "fileareas/bbs_layout.h"
#include "fileareas/cd_descriptions.h"
#include "fileareas/cd_dialogue.h"
#include "fileareas/cd_scan.h"
#include "fileareas/cd_summary.h"
#include "fileareas/control_lock.h"
#include "fileareas/copy_file.h"
#include "fileareas/import_journal.h"
#include "fileareas/import_tidy.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "fileareas/whole_file.h"
#include "platform/console/console.h"
#include "platform/dos/directories.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"

namespace fileareas {
namespace console = platform::console;
namespace dos = platform::dos;

namespace {

// CdListDir made current once for the whole import, as the old tools' ChDir
// before the first MkDir: each area's directory is then one name in it,
// not a path looked up again for every area. Its absolute form, with a
// backslash at the end, for the journal and the reports.
std::string EnterListDirectory() {
  const std::string& list_dir = settings::ToolParameters().CdListDir;
  if (int code = dos::ChangeDirectory(list_dir); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("ChDir", list_dir));
  std::string here = dos::CurrentDirectory();
  if (here.empty() || here.back() != '\\') here += '\\';
  return here;
}

// The first planned area directory that is there already, or "": a
// directory the import did not make is never one its journal may remove.
std::string PlannedDirectoryThere(const std::string& here,
                                  const std::vector<AreaBlock>& blocks) {
  std::vector<dos::DirectoryEntry> entries;
  if (dos::FindEntries(here + "*.*", dos::kAnyFile, &entries) != dos::kOk) return "";
  std::set<std::string> names;
  for (const dos::DirectoryEntry& entry : entries)
    names.insert(platform::cp437::UpperAscii(entry.name));
  for (const AreaBlock& block : blocks)
    if (names.count(std::to_string(block.Number)) != 0)
      return here + std::to_string(block.Number);
  return "";
}

// filearea.ctl locked, with what an earlier import or undo left half done
// finished first. False when the sysop left the wait with ESC or the work
// cannot be finished (report->refusal).
bool LockForImport(const std::string& ctl_path, dos::File& file_area_ctl,
                   std::string* here, ImportReport* report) {
  for (;;) {
    const int code = LockControlFile(ctl_path, true, &file_area_ctl);
    if (code == -1) return false;
    if (code != dos::kOk)
      platform::RuntimeError(code, platform::dos::PlaceOf("Append", ctl_path));
    *here = EnterListDirectory();
    TidyReport tidy = FinishUnfinishedWork();
    report->tidied.insert(report->tidied.end(), tidy.lines.begin(), tidy.lines.end());
    if (!tidy.finished) {
      for (const std::string& line : tidy.lines)
        report->refusal += (report->refusal.empty() ? "" : "; ") + line;
      dos::Close(file_area_ctl);
      return false;
    }
    if (!tidy.control_replaced) return true;
    // The lock went with the file it replaced.
    dos::Close(file_area_ctl);
  }
}

// The list directory of an area: made in CdListDir before the area's list
// is copied and its block written.
void MakeListDirectory(const std::string& here, int number) {
  const std::string name = std::to_string(number);
  if (int code = dos::MakeDirectory(name); code != dos::kOk)
    platform::RuntimeError(code, "MkDir " + here + name);
  JournalDirectory(here + name);
}

// Makes the area whole before it counts: its directory, its list copied,
// then its block. False when the list could not be copied (the copy told
// the sysop): then no block is written.
bool CreateArea(dos::File& file_area_ctl, const std::string& here, const AreaBlock& block,
                const std::string& text, const std::string& cd_directory) {
  MakeListDirectory(here, block.Number);
  const CopyReport copy = CopyFile(cd_directory + "FILES.BBS", block.ListPath);
  if (copy.result != CopyResult::kCopied) return false;
  if (copy.bytes_known)
    JournalCopiedList(block.ListPath, copy.size, copy.checksum);
  else
    JournalList(block.ListPath);
  if (int code = dos::AppendBlock(file_area_ctl, text); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Write", file_area_ctl.path));
  return true;
}

}  // namespace

int PrepareImportTarget(dos::File* file_area_ctl, AreaSyntax* syntax) {
  // The blocks go out in the file's own syntax: Maximus 3 knows no word of
  // the older one, and its compiler passes over such a block in silence.
  if (int code = FileAreaSyntaxOf(file_area_ctl->path, syntax); code != dos::kOk)
    return code;
  // The Unix port reads the newer syntax only, and keeps a CR as part of a
  // value: its blocks are LF lines whatever the file holds so far.
  if (ForUnixPort()) {
    *syntax = AreaSyntax::kFileArea;
    file_area_ctl->line_end = "\n";
  }
  return dos::kOk;
}

std::string ImportBlockText(AreaBlock block, AreaSyntax syntax, bool* cleaned) {
  *cleaned = false;
  if (syntax == AreaSyntax::kFileArea) {
    const bool access_cleaned = RemoveCommentMarks(&block.Access);
    *cleaned = RemoveCommentMarks(&block.Info) || access_cleaned;
  }
  // The list is copied to the DOS path; the Unix port reads host paths.
  // The list's directory is named, not the list, so that the path is the
  // same before the directory is made (a dry run) and after.
  block.DownloadPath = BlockPathOf(block.DownloadPath);
  const size_t name_at = block.ListPath.rfind('\\') + 1;
  block.ListPath =
      BlockPathOf(block.ListPath.substr(0, name_at)) + block.ListPath.substr(name_at);
  block.UploadPath = BlockPathOf(block.UploadPath);
  return syntax == AreaSyntax::kFileArea ? FormatFileAreaBlock(block)
                                         : FormatAreaBlock(block);
}

AreaBlock PlannedAreaBlock(const SharedAnswers& answers, int number,
                           const std::string& cd_directory,
                           const std::string* description) {
  const settings::ToolParameterSet& parameters = settings::ToolParameters();
  // The tail drops the drive letter, the colon and the first backslash.
  const std::string tail = cd_directory.size() > 3 ? Cut(cd_directory.substr(3), 80) : "";
  AreaBlock block;
  block.Number = static_cast<int16_t>(number);
  block.Access = answers.access;
  block.Info = answers.info_prefix + "\\" + tail;
  if (description != nullptr) block.Info += ">" + *description;
  block.ListPath =
      Cut(parameters.CdListDir + "\\" + std::to_string(number) + "\\FILES.BBS", 80);
  block.DownloadPath = cd_directory;
  block.UploadPath = answers.upload_path;
  return block;
}

namespace {

// The import's plan: for each area still to be made its CD directory (and
// its place in the scan, which names its description), its block, the
// block's text and the bytes that text appends.
struct Plan {
  std::vector<std::string> directories;
  std::vector<size_t> scan_index;
  std::vector<AreaBlock> blocks;
  std::vector<std::string> texts;
  std::vector<bool> cleaned;
  std::vector<PlannedArea> areas;
};

// Plans the areas from `from` on, numbered on from the first number; the
// areas before stay as planned (and made). The first of all goes where
// AppendBlock puts it (over an end mark); the range was checked when the
// first number was given: every number from it on is free and at most
// 32767.
void PlanFrom(size_t from, const SharedAnswers& answers, const std::string& here,
              AreaSyntax syntax, dos::File& file_area_ctl, int64_t* kept, Plan* plan) {
  plan->blocks.resize(from);
  plan->texts.resize(from);
  plan->cleaned.resize(from);
  plan->areas.resize(from);
  for (size_t index = from; index < plan->directories.size(); ++index) {
    const std::string description =
        CdDescription(plan->scan_index[index], plan->directories[index]);
    plan->blocks.push_back(PlannedAreaBlock(
        answers, answers.first_area + static_cast<int>(index), plan->directories[index],
        HaveCdDescriptions() ? &description : nullptr));
    bool cleaned = false;
    plan->texts.push_back(ImportBlockText(plan->blocks.back(), syntax, &cleaned));
    plan->cleaned.push_back(cleaned);
    std::string bytes;
    if (index == 0) {
      if (int code = dos::PlanAppend(file_area_ctl, plan->texts.back(), kept, &bytes);
          code != dos::kOk)
        platform::RuntimeError(code, platform::dos::PlaceOf("Read", file_area_ctl.path));
    } else {
      bytes = dos::BlockAsAppended(file_area_ctl.line_end, false, plan->texts.back());
    }
    plan->areas.push_back(
        {here + std::to_string(plan->blocks.back().Number), std::move(bytes)});
  }
}

void CountArea(const Plan& plan, size_t index, ImportReport* report) {
  const int number = plan.blocks[index].Number;
  report->areas.push_back(number);
  ++report->summary.areas;
  ++report->summary.lists_copied;
  if (plan.cleaned[index]) {
    report->cleaned_areas.push_back(number);
    report->summary.changed_values.push_back("Filearea " + std::to_string(number) +
                                             ": % und ; aus Desc/ACS entfernt");
  }
  if (ForUnixPort())
    report->summary.lower_case_names += LowerCaseNamesListed(plan.directories[index]);
}

// The planned areas made one after the other, each whole and in the
// journal before the next; from an area whose list cannot be copied on,
// the plan and its record are made anew.
void MakePlannedAreas(dos::File& file_area_ctl, const std::string& here,
                      const SharedAnswers& answers, int64_t* kept, Plan* plan,
                      ImportReport* report) {
  for (size_t index = 0; index < plan->directories.size();) {
    if (CreateArea(file_area_ctl, here, plan->blocks[index], plan->texts[index],
                   plan->directories[index])) {
      CountArea(*plan, index++, report);
      continue;
    }
    // A list that cannot be copied (told by the copy) makes no area: its
    // directory goes, the areas after it take the numbers on.
    const std::string directory = here + std::to_string(plan->blocks[index].Number);
    if (int code = dos::RemoveDirectory(directory); code != dos::kOk)
      platform::RuntimeError(code, "RmDir " + directory);
    plan->directories.erase(plan->directories.begin() + static_cast<ptrdiff_t>(index));
    plan->scan_index.erase(plan->scan_index.begin() + static_cast<ptrdiff_t>(index));
    PlanFrom(index, answers, here, report->syntax, file_area_ctl, kept, plan);
    if (int code = ReplanImportJournal(plan->areas, index); code != dos::kOk)
      platform::RuntimeError(code, platform::dos::PlaceOf("Write", ImportJournalPath()));
  }
}

}  // namespace

ImportReport MakeCdAreas(const std::vector<std::string>& directories,
                         const SharedAnswers& answers) {
  ImportReport report;
  LoadCdDescriptions(std::string(1, SearchDrive()) + ":\\flsearch.ctl");
  const std::string ctl_path = BbsControlFile("filearea.ctl");
  // Locked for the whole import, so that no writer of ours puts a block
  // between the import's, and the journal sees the file as it stays.
  dos::File file_area_ctl;
  std::string here;
  if (!LockForImport(ctl_path, file_area_ctl, &here, &report)) return report;
  if (int code = PrepareImportTarget(&file_area_ctl, &report.syntax); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Read", ctl_path));
  std::string before;
  if (int code = ReadWholeFile(ctl_path, &before); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Read", ctl_path));

  // The plan, as the journal keeps it before the first area.
  report.summary = ImportSummary{SearchDrive(), answers.first_area, 0, 0, {}};
  Plan plan;
  plan.directories = directories;
  for (size_t index = 0; index < directories.size(); ++index)
    plan.scan_index.push_back(index);
  int64_t kept = static_cast<int64_t>(before.size());
  PlanFrom(0, answers, here, report.syntax, file_area_ctl, &kept, &plan);
  if (const std::string there = PlannedDirectoryThere(here, plan.blocks);
      !there.empty()) {
    report.refusal = there + " gibt es schon: keine Area angelegt";
    return report;
  }
  // Armed before the record is written: a signal that ends the program
  // once the record stands, even inside the journal's own calls, finishes
  // it; before that the end finds no open record and does nothing.
  FinishOnEnd(true);
  std::string message;
  if (int code = BeginImportJournal(ctl_path, before, static_cast<uint64_t>(kept),
                                    plan.areas, &message);
      code != dos::kOk) {
    FinishOnEnd(false);
    if (message.empty())
      platform::RuntimeError(code, platform::dos::PlaceOf("Write", ImportJournalPath()));
    report.refusal = message;
    return report;
  }

  // From here on whatever ends the import leaves the areas made whole and
  // in the journal, and nothing of the others.
  MakePlannedAreas(file_area_ctl, here, answers, &kept, &plan, &report);
  if (int code = EndImportJournal(); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Write", ImportJournalPath()));
  FinishOnEnd(false);
  if (int code = dos::Close(file_area_ctl); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Close", ctl_path));
  report.made = true;
  return report;
}

namespace {

// The Unix port's blocks name host paths, which can be longer than the
// DOS paths the scan checked: a value longer than its field would be cut
// and name another directory. The first such path, or "" when all fit.
std::string TooLongForUnixBlocks(const std::vector<std::string>& directories,
                                 int first_area) {
  constexpr size_t kPathField = 80;  // Download and FileList of a block
  if (!ForUnixPort()) return "";
  const std::string lists = BlockPathOf(settings::ToolParameters().CdListDir + "\\");
  int number = first_area;
  for (const std::string& directory : directories) {
    const std::string download = BlockPathOf(directory);
    if (download.size() > kPathField) return download;
    std::string list = lists;
    if (!list.ends_with('/') && !list.ends_with('\\')) list += '/';
    list += std::to_string(number++);
    list += "/FILES.BBS";
    if (list.size() > kPathField) return list;
  }
  return "";
}

}  // namespace

ImportReport CreateCdAreas(const std::vector<std::string>& directories) {
  ImportReport report;
  SharedAnswers answers;
  if (!AskSharedAnswers(static_cast<int>(directories.size()), &answers)) return report;
  if (const std::string path = TooLongForUnixBlocks(directories, answers.first_area);
      !path.empty()) {
    ClearPromptRow();
    ShowAndWaitForEnter("Pfad zu lang (mehr als 80 Zeichen): " + path +
                        " <ENTER> f\x81r weiter...");
    return report;
  }
  return MakeCdAreas(directories, answers);
}

void ResetCdImport() {
  ResetImportJournal();
  FinishOnEnd(false);
  ResetCdScan();
  ResetCdDescriptions();
}

ImportReport ImportCdRom() {
  console::ClearWindow();
  // cdfiles.dat and filearea.ctl of the Unix port stand in etc.
  if (const std::string missing = MissingPrefixDirectory("etc"); !missing.empty()) {
    ShowAndWaitForEnter(missing + " <ENTER> f\x81r weiter...");
    return ImportReport{};
  }
  if (!AskSearchDrive()) return ImportReport{};
  if (!StartScanList()) return ImportReport{};
  const ScanResult scan = ScanTree(std::string(1, SearchDrive()) + ":\\", "files.bbs");
  // cdfiles.dat stays locked until the last area is made, and the areas
  // are the scan's own: a second import waits until this one is done.
  ImportReport report = CreateCdAreas(scan.listed);
  report.skipped = scan.skipped;
  EndScanList();
  if (!report.refusal.empty()) {
    ClearPromptRow();
    ShowAndWaitForEnter(report.refusal + " <ENTER> f\x81r weiter...");
  }
  if (report.made) ShowImportSummary(report.summary, report.skipped);
  return report;
}

}  // namespace fileareas
