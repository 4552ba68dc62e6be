// The second half of the CD-ROM import: after the dialogue, one area per
// line of cdfiles.dat, then the summary.
#include "fileareas/cd_areas.h"

#include <string>
#include <vector>

#include "fileareas/area_block.h"
#include "fileareas/bbs_layout.h"
#include "fileareas/cd_descriptions.h"
#include "fileareas/cd_dialogue.h"
#include "fileareas/cd_scan.h"
#include "fileareas/cd_summary.h"
#include "fileareas/copy_file.h"
#include "fileareas/import_journal.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"

namespace fileareas {
namespace console = platform::console;
namespace dos = platform::dos;

namespace {

ImportSummary summary;  // of the import in progress
ImportReport report;

std::string ReadText(dos::TextReader& reader, size_t limit) {
  std::string line;
  if (int code = dos::ReadTextLine(reader, limit, &line); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Read", reader.file.path));
  return line;
}

}  // namespace

// cdfiles.dat whole: the import knows how many areas it makes before the
// first number is asked.
std::vector<std::string> ReadScanList() {
  const std::string scan_path = BbsControlFile("cdfiles.dat");
  dos::TextReader scan_list;
  if (int code = dos::OpenText(scan_path, &scan_list); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Open", scan_path));
  std::vector<std::string> directories;
  while (!dos::TextAtEnd(scan_list)) directories.push_back(ReadText(scan_list, 80));
  if (int code = dos::CloseText(scan_list); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Close", scan_path));
  return directories;
}

namespace {

// Locked for the whole loop, so that no writer of ours puts a block between
// the import's. The wait is the lock's own: a second import of the menu
// already waits at cdfiles.dat, with its line and ESC.
void OpenFileAreaCtl(dos::File& file_area_ctl) {
  const std::string ctl_path = BbsControlFile("filearea.ctl");
  if (int code = dos::OpenForAppend(ctl_path, &file_area_ctl); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Append", ctl_path));
  if (int code = dos::LockFile(file_area_ctl, true); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Lock", ctl_path));
  if (int code = PrepareImportTarget(&file_area_ctl, &report.syntax); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Read", ctl_path));
}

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

// The list directory of an area: made in CdListDir before the area's block
// is written, so that an import ended by a directory that exists already
// (a second import with the same first number) or cannot be made leaves no
// block behind that points at another import's list.
void MakeListDirectory(const std::string& here, int number) {
  const std::string name = std::to_string(number);
  if (int code = dos::MakeDirectory(name); code != dos::kOk)
    platform::RuntimeError(code, "MkDir " + here + name);
  JournalDirectory(here + name);
}

// Makes the area, its block in the file's syntax; true when its list was
// copied.
bool CreateArea(dos::File& file_area_ctl, const std::string& here, const AreaBlock& block,
                const std::string& cd_directory) {
  MakeListDirectory(here, block.Number);
  bool cleaned = false;
  const std::string text = ImportBlockText(block, report.syntax, &cleaned);
  if (cleaned) {
    report.cleaned_areas.push_back(block.Number);
    std::string changed = "Filearea ";
    changed += std::to_string(block.Number);
    changed += ": % und ; aus Desc/ACS entfernt";
    summary.changed_values.push_back(changed);
  }
  if (int code = dos::AppendBlock(file_area_ctl, text); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Write", file_area_ctl.path));
  report.areas.push_back(block.Number);
  const CopyReport copy = CopyFile(cd_directory + "FILES.BBS", block.ListPath);
  if (copy.result != CopyResult::kCopied) return false;
  if (copy.bytes_known)
    JournalCopiedList(block.ListPath, copy.size, copy.checksum);
  else
    JournalList(block.ListPath);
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

void MakeCdAreas(const std::vector<std::string>& directories,
                 const SharedAnswers& answers) {
  LoadCdDescriptions(std::string(1, SearchDrive()) + ":\\flsearch.ctl");
  const std::string ctl_path = BbsControlFile("filearea.ctl");
  // The journal sees filearea.ctl before the first block and after the
  // last, so that the import can be taken back byte for byte; the file is
  // locked by then, so that what it sees stays so.
  dos::File file_area_ctl;
  OpenFileAreaCtl(file_area_ctl);
  BeginImportJournal(ctl_path);

  const std::string here = EnterListDirectory();

  summary = ImportSummary{SearchDrive(), answers.first_area, 0, 0, {}};
  // The range was checked when the first number was given: every number
  // from it on is free and at most 32767.
  int number = answers.first_area;
  for (size_t index = 0; index < directories.size(); ++index, ++number) {
    const std::string& cd_directory = directories[index];
    const std::string description = CdDescription(index, cd_directory);
    const bool copied =
        CreateArea(file_area_ctl, here,
                   PlannedAreaBlock(answers, number, cd_directory,
                                    HaveCdDescriptions() ? &description : nullptr),
                   cd_directory);
    ++summary.areas;
    if (copied) ++summary.lists_copied;
    if (copied && ForUnixPort())
      summary.lower_case_names += LowerCaseNamesListed(cd_directory);
  }

  if (int code = dos::Close(file_area_ctl); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Close", ctl_path));
  if (int code = EndImportJournal(); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Write", ImportJournalPath()));
}

const ImportSummary& LastImportSummary() {
  return summary;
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

bool CreateCdAreas() {
  const std::vector<std::string> directories = ReadScanList();
  SharedAnswers answers;
  if (!AskSharedAnswers(static_cast<int>(directories.size()), &answers)) return false;
  if (const std::string path = TooLongForUnixBlocks(directories, answers.first_area);
      !path.empty()) {
    ClearPromptRow();
    ShowAndWaitForEnter("Pfad zu lang (mehr als 80 Zeichen): " + path +
                        " <ENTER> f\x81r weiter...");
    return false;
  }
  MakeCdAreas(directories, answers);
  return true;
}

const ImportReport& LastImport() {
  return report;
}

void ResetCdImport() {
  ResetImportJournal();
  report = ImportReport{};
  ResetCdScan();
  ResetCdDescriptions();
  summary = ImportSummary{};
}

bool ImportCdRom() {
  report = ImportReport{};
  console::ClearWindow();
  // cdfiles.dat and filearea.ctl of the Unix port stand in etc.
  if (const std::string missing = MissingPrefixDirectory("etc"); !missing.empty()) {
    ShowAndWaitForEnter(missing + " <ENTER> f\x81r weiter...");
    return false;
  }
  if (!AskSearchDrive()) return false;
  if (!StartScanList()) return false;
  ScanTree(std::string(1, SearchDrive()) + ":\\", "files.bbs");
  // cdfiles.dat stays locked until the last area is made: a second import
  // waits until this one is done.
  const bool made = CreateCdAreas();
  EndScanList();
  if (!made) return false;
  ShowImportSummary(summary);
  return true;
}

}  // namespace fileareas
