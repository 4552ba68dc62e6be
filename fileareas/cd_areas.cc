// The second half of the CD-ROM import: the dialogue of the four answers
// that all new areas share, and one area per line of cdfiles.dat.
#include <string>

#include "fileareas/cd_import.h"
#include "fileareas/file_area_files.h"
#include "fileareas/text_fields.h"
#include "fileareas/tools.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/program_end.h"
#include "shell/file_checks.h"
#include "shell/tool_parameters.h"

namespace fileareas {
namespace console = platform::console;
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

constexpr int kHighestArea = 32767;

struct SharedAnswers {
  int16_t first_area;
  std::string info_prefix;  // at most 15, upper case
  std::string access;       // at most 20, "NORMAL" when empty
  std::string upload_path;  // at most 255
};

// The three files the loop holds open, closed before a run-time error ends
// the import, so that nothing is left open behind it.
struct ImportFiles {
  bool has_descriptions = false;
  dos::TextReader descriptions;  // flsearch.ctl of the CD
  dos::TextReader scan_list;     // cdfiles.dat
  dos::File file_area_ctl;
};
ImportFiles files;

void CloseAll() {
  if (files.file_area_ctl.fd >= 0) dos::Close(files.file_area_ctl);
  if (files.scan_list.file.fd >= 0) dos::CloseText(files.scan_list);
  if (files.has_descriptions) dos::CloseText(files.descriptions);
  files = ImportFiles{};
}

[[noreturn]] void Fail(int code, const std::string& place) {
  CloseAll();
  platform::RuntimeError(code, place);
}

std::string ReadField(size_t limit) {
  return Cut(console::ReadLine(), limit);
}

SharedAnswers AskSharedAnswers() {
  SharedAnswers answers;
  console::ClearWindow();
  for (int i = 0; i < 3; ++i) console::NewLine();
  console::Write(" Ab welcher AREA -Nr. soll die CD-Liste beginnen?: ");
  answers.first_area = console::ReadWholeNumber("Read first area number");

  console::NewLine();
  console::NewLine();
  console::Write(" Was soll der FileInfo vorangestellt werden   ?: ");
  answers.info_prefix = platform::cp437::UpperAscii(ReadField(15));

  console::NewLine();
  console::NewLine();
  console::WriteLine(
      " Mögliche Zugriffsformen sind: Sysop,AsstSysop,Clerk,Extra,Favored,Privil"_cp);
  console::WriteLine(
      "                              Worthy,Normal,Limited,Disgrace,Twit       ");
  console::Write(" Wer soll Zugriff haben (ENTER=NORMAL)          ?: ");
  answers.access = ReadField(20);
  if (answers.access.empty()) answers.access = "NORMAL";

  console::NewLine();
  console::NewLine();
  console::Write(" Wie lautet der Upload-Pfad (z.B. C:\\MAX\\ )     ?: ");
  answers.upload_path = ReadField(255);
  console::NewLine();
  console::NewLine();
  return answers;
}

std::string ReadText(dos::TextReader& reader, size_t limit) {
  std::string line;
  if (int code = dos::ReadTextLine(reader, limit, &line); code != dos::kOk)
    Fail(code, platform::dos::PlaceOf("Read", reader.file.path));
  return line;
}

void OpenFiles(const std::string& descriptions_path) {
  const shell::ToolParameterSet& parameters = shell::ToolParameters();
  // flsearch.ctl is optional: a CD without it gives areas without
  // descriptions.
  if (shell::FileExists(descriptions_path)) {
    if (int code = dos::OpenText(descriptions_path, &files.descriptions);
        code != dos::kOk)
      Fail(code, platform::dos::PlaceOf("Open", descriptions_path));
    files.has_descriptions = true;
  }
  const std::string scan_path = parameters.MaxDir + "\\cdfiles.dat";
  if (int code = dos::OpenText(scan_path, &files.scan_list); code != dos::kOk)
    Fail(code, platform::dos::PlaceOf("Open", scan_path));
  const std::string ctl_path = parameters.MaxDir + "\\filearea.ctl";
  if (int code = dos::OpenForAppend(ctl_path, &files.file_area_ctl); code != dos::kOk)
    Fail(code, platform::dos::PlaceOf("Append", ctl_path));
}

// The list directory of an area: made in CdListDir before the area's block
// is written, so that an import ended by a directory that exists already
// (a second import with the same first number) or cannot be made leaves no
// block behind that points at another import's list.
void MakeListDirectory(int number) {
  const std::string& list_dir = shell::ToolParameters().CdListDir;
  if (int code = dos::ChangeDirectory(list_dir); code != dos::kOk)
    Fail(code, platform::dos::PlaceOf("ChDir", list_dir));
  const std::string name = std::to_string(number);
  if (int code = dos::MakeDirectory(name); code != dos::kOk) {
    std::string here = dos::CurrentDirectory();
    if (here.empty() || here.back() != '\\') here += '\\';
    Fail(code, "MkDir " + here + name);
  }
}

void CreateArea(const SharedAnswers& answers, int number, const std::string& cd_directory,
                const std::string* description) {
  const shell::ToolParameterSet& parameters = shell::ToolParameters();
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

  MakeListDirectory(number);
  WriteAreaBlock(files.file_area_ctl, block);
  CopyFile(cd_directory + "FILES.BBS", block.ListPath);
}

}  // namespace

void CreateCdAreas() {
  const SharedAnswers answers = AskSharedAnswers();
  const std::string descriptions_path = std::string(1, SearchDrive()) + ":\\flsearch.ctl";
  OpenFiles(descriptions_path);

  int number = answers.first_area;
  while (!dos::TextAtEnd(files.scan_list)) {
    const std::string cd_directory = ReadText(files.scan_list, 80);
    // The n-th line of flsearch.ctl describes the n-th listed directory; a
    // list shorter than cdfiles.dat gives empty descriptions.
    std::string description;
    if (files.has_descriptions)
      description = ExtractDescription(ReadText(files.descriptions, 80));
    // Area numbers are 16-bit: one more area beyond 32767 would have
    // wrapped to a negative number on the old runtime.
    if (number > kHighestArea)
      Fail(201, "Area number " + std::to_string(number) + " for " + cd_directory);
    CreateArea(answers, number, cd_directory,
               files.has_descriptions ? &description : nullptr);
    ++number;
  }

  const std::string ctl_path = files.file_area_ctl.path;
  const int ctl_closed = dos::Close(files.file_area_ctl);
  files.file_area_ctl = dos::File{};
  if (ctl_closed != dos::kOk) Fail(ctl_closed, platform::dos::PlaceOf("Close", ctl_path));
  CloseAll();
  SetCopyFailed(false);
}

void ResetCdImport() {
  CloseAll();
  ResetCdScan();
}

void ImportCdRom() {
  console::ClearWindow();
  AskSearchDrive();
  StartScanList();
  ScanTree(std::string(1, SearchDrive()) + ":\\", "files.bbs");
  EndScanList();
  CreateCdAreas();
}

}  // namespace fileareas
