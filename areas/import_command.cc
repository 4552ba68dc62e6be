// caldern-areas import: the menu's CD-ROM import without its dialogue. The
// same scan, the same check of the area range before anything but
// cdfiles.dat is written, the same blocks, lists, journal and summary; SILT
// and FB are not started, the closing line names their commands. With
// --dry-run nothing at all is written: the blocks are shown as a unified
// diff of filearea.ctl, with the directories and lists the import would
// make and copy.
#include "areas/import_command.h"

#include <optional>

#include "areas/control_file_load.h"
#include "areas/file_diff.h"
#include "fileareas/bbs_layout.h"
#include "fileareas/cd_areas.h"
#include "fileareas/cd_descriptions.h"
#include "fileareas/cd_range.h"
#include "fileareas/cd_scan.h"
#include "fileareas/maximus_commands.h"
#include "fileareas/text_fields.h"
#include "fileareas/whole_file.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "platform/text/whole_number.h"

namespace areas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

// The answers as the dialogue keeps them: the prefix at most 15 characters
// and upper-cased, the access at most 20 (NORMAL when empty), the upload
// path at most 255.
bool Answers(const Invocation& invocation, fileareas::SharedAnswers* answers,
             std::string* message) {
  // The whole argument is the number: blanks around it are no part of one.
  int first = 0;
  if (invocation.first->find_first_of(" \t") != std::string::npos ||
      platform::ParseWholeNumber(*invocation.first, &first) !=
          platform::WholeNumber::kNumber) {
    *message =
        "--first " + *invocation.first + " ist keine Area-Nummer von -32768 bis 32767.";
    return false;
  }
  std::string info, access, upload;
  if (!platform::cp437::FromUtf8(*invocation.info, &info) ||
      !platform::cp437::FromUtf8(*invocation.access, &access) ||
      !platform::cp437::FromUtf8(*invocation.upload, &upload)) {
    *message = "Ein Wert enthält Zeichen, die es in Codepage 437 nicht gibt."_cp;
    return false;
  }
  answers->first_area = static_cast<int16_t>(first);
  answers->info_prefix = platform::cp437::UpperAscii(fileareas::Cut(info, 15));
  answers->access = fileareas::Cut(access, 20);
  if (answers->access.empty()) answers->access = "NORMAL";
  answers->upload_path = fileareas::Cut(upload, 255);
  // What the dialogue asks again is refused here, before anything is read.
  for (const auto& [option, value] : {std::pair{"--info", answers->info_prefix},
                                      std::pair{"--access", *invocation.access}}) {
    if (std::string problem = fileareas::CutCharacterProblem(value); !problem.empty()) {
      *message = std::string(option) + ": " + problem +
                 " Der Compiler des BBS schneidet den Wert dort ab.";
      return false;
    }
  }
  if (std::string problem = fileareas::UploadPathProblem(answers->upload_path, 255);
      !problem.empty()) {
    *message = "--upload: " + problem;
    return false;
  }
  return true;
}

// A command as the sysop would type it: without the DOS programs' closing
// blank.
std::string Command(const fileareas::MaximusCommand& command) {
  std::string line = command.Line();
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string ClosingLine(int first, int count) {
  std::vector<int> numbers;
  for (int i = 0; i < count; ++i) numbers.push_back(first + i);
  // The very runs the menu would start after this import.
  const std::optional<fileareas::MaximusCommand> silt = fileareas::SiltCommand();
  if (!silt) return "";
  std::string line =
      "SILT und FB werden nicht gestartet. Die neuen Areas bauen: " + Command(*silt);
  for (const fileareas::MaximusCommand& fb : fileareas::FbCommands(numbers))
    line += ", dann " + Command(fb);
  return line + "\n";
}

void PrintSkipped(const std::vector<fileareas::SkippedDirectory>& skipped,
                  Output* output) {
  for (const fileareas::SkippedDirectory& entry : skipped) {
    std::string path = entry.path;
    for (char& c : path)
      if (static_cast<unsigned char>(c) < 0x20) c = '?';
    output->out += "übersprungen: "_cp + path + " - " +
                   fileareas::SkipReasonText(entry.reason) + "\n";
  }
}

int DryRun(const fileareas::ScanResult& scan, const fileareas::SharedAnswers& answers,
           Output* output) {
  const std::vector<std::string>& directories = scan.listed;
  fileareas::LoadCdDescriptions(std::string(1, fileareas::SearchDrive()) +
                                ":\\flsearch.ctl");
  std::vector<fileareas::AreaBlock> planned;
  std::vector<int> cleaned_areas;
  for (size_t index = 0; index < directories.size(); ++index) {
    const std::string description = fileareas::CdDescription(index, directories[index]);
    planned.push_back(fileareas::PlannedAreaBlock(
        answers, answers.first_area + static_cast<int>(index), directories[index],
        fileareas::HaveCdDescriptions() ? &description : nullptr));
  }
  const std::string ctl_path = ControlFilePath();
  std::string before;
  dos::File ctl;
  int64_t position = 0;
  std::string appended;
  // Under the import's lock, so that the file seen is whole.
  int error = dos::OpenForAppend(ctl_path, &ctl);
  if (error == dos::kOk) {
    fileareas::AreaSyntax syntax = fileareas::AreaSyntax::kArea;
    error = dos::LockFile(ctl, true);
    if (error == dos::kOk) error = fileareas::PrepareImportTarget(&ctl, &syntax);
    if (error == dos::kOk) error = fileareas::ReadWholeFile(ctl_path, &before);
    std::string blocks;
    for (const fileareas::AreaBlock& block : planned) {
      bool cleaned = false;
      blocks += fileareas::ImportBlockText(block, syntax, &cleaned);
      if (cleaned) cleaned_areas.push_back(block.Number);
    }
    if (error == dos::kOk) error = dos::PlanAppend(ctl, blocks, &position, &appended);
    dos::Close(ctl);
  }
  if (error != dos::kOk) {
    output->err += "caldern-areas: " + ctl_path +
                   " kann nicht fortgeschrieben werden (DOS-Fehler " +
                   std::to_string(error) + ").\n";
    return 2;
  }
  if (!planned.empty()) {
    const std::string after = before.substr(0, static_cast<size_t>(position)) + appended;
    output->diff = UnifiedDiff(ctl_path, before, after);
  }
  for (const fileareas::AreaBlock& block : planned) {
    const std::string list_directory =
        block.ListPath.substr(0, block.ListPath.rfind('\\'));
    output->out += "Verzeichnis anlegen: " + list_directory + "\n";
    output->out +=
        "Liste kopieren: " + block.DownloadPath + "FILES.BBS -> " + block.ListPath + "\n";
  }
  for (int number : cleaned_areas)
    output->out +=
        "Filearea " + std::to_string(number) + ": % und ; aus Desc/ACS entfernt\n";
  PrintSkipped(scan.skipped, output);
  output->out += ClosingLine(answers.first_area, static_cast<int>(planned.size()));
  return 0;
}

}  // namespace

int RunImport(const Invocation& invocation, Output* output) {
  const char drive = invocation.drive;
  if (!dos::DriveExists(drive)) {
    output->err += "caldern-areas: Laufwerk " + std::string(1, drive) +
                   ": gibt es nicht (CALDERN_DRIVES).\n";
    return 2;
  }
  fileareas::SharedAnswers answers;
  std::string message;
  if (!Answers(invocation, &answers, &message)) {
    output->err += "caldern-areas: " + message + "\n";
    return 2;
  }

  fileareas::ResetCdImport();
  fileareas::SetSearchDrive(drive);
  // A dry run scans without cdfiles.dat; the import writes it as the
  // menu's does, and keeps it locked to its last area, so that a second
  // import waits for this one's areas before it scans.
  if (!invocation.dry_run) fileareas::StartScanList();
  const fileareas::ScanResult scan =
      fileareas::ScanTree(std::string(1, drive) + ":\\", "files.bbs");
  const std::vector<std::string>& directories = scan.listed;

  const std::string conflict = fileareas::AreaRangeConflict(
      answers.first_area, static_cast<int>(directories.size()));
  if (!conflict.empty()) {
    fileareas::EndScanList();
    output->err += "caldern-areas: " + conflict + "\n";
    return 1;
  }
  if (invocation.dry_run) return DryRun(scan, answers, output);

  // The import leaves CdListDir current, as the menu's does; the command
  // ends where it began.
  const std::string here = dos::CurrentDirectory();
  const fileareas::ImportReport report = fileareas::MakeCdAreas(directories, answers);
  fileareas::EndScanList();
  dos::ChangeDirectory(here);
  for (const std::string& line : report.tidied) output->out += line + "\n";
  if (!report.made) {
    output->err += "caldern-areas: " + report.refusal + "\n";
    return 2;
  }
  for (const std::string& line :
       fileareas::ImportSummaryText(report.summary, scan.skipped))
    output->out += line + "\n";
  output->out += ClosingLine(answers.first_area, static_cast<int>(directories.size()));
  return 0;
}

}  // namespace areas
