// The four settings and the parameter file "CALDERN.PAR": loading at
// start-up, the main program's set-up, the writer and the directory steps.
//
// The file is four lines, each written ended by CR LF and read ended by
// CR LF, CR or LF. A file of fewer lines leaves
// the settings of the missing lines empty; lines after the fourth carry no
// setting and are not read (ReadParameterFile).
#include "settings/tool_parameters.h"

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "settings/file_checks.h"
#include "settings/setup_screen.h"
#include "settings/tool_parameters_read.h"
#include "toolkit/text_output.h"

namespace settings {
namespace {

namespace dos = platform::dos;
using namespace platform::literals;

constexpr std::string_view kParameterFile = "CALDERN.PAR";
constexpr size_t kFileNameLimit = 255;

ToolParameterSet parameters;

}  // namespace

bool IsKnownPlatform(std::string_view platform) {
  return platform == "DOS" || platform == "OS2" || platform == "UNX";
}

ToolParameterSet& ToolParameters() {
  return parameters;
}

void ResetToolParameters() {
  parameters = ToolParameterSet{};
}

void LoadToolParameters() {
  if (FileExists(kParameterFile)) {
    ReadParameterFile(kParameterFile);
    return;
  }
  // A "CALDERN.PAR" that is there but cannot be read (locked, no read
  // permission, a directory) counts as missing, yet it is no missing file:
  // on DOS the set-up's creating it would have failed with error 5 after
  // the screen was answered. On Linux the rename would replace it and lose
  // the sysop's settings, so the report comes before the screen.
  const int error = ReadParameterFileIfReadable(kParameterFile);
  if (error == dos::kOk) return;  // readable after all: a look that failed once
  if (error != dos::kFileNotFound && error != dos::kPathNotFound)
    platform::RuntimeError(error, dos::PlaceOf("Open", kParameterFile));
  RunSetupDialog();
}

int ReadParameterFileIfReadable(std::string_view file_name) {
  // Opened once to learn the error, so that a missing or locked file is
  // told by the caller instead of ending the program.
  dos::File probe;
  if (int error = dos::OpenForReading(file_name, &probe); error != dos::kOk) return error;
  dos::Close(probe);
  ReadParameterFile(file_name);
  return dos::kOk;
}

void RunSetupDialog() {
  if (!AskToolParameters() || !ConfirmParameterSave()) platform::EndProgram(0);
  WriteParameterFile(kParameterFile);
  PrepareMaxDirectories();
}

void TrustMaxDirDrive() {
  // An empty MaxDir is the current directory, on the current drive.
  std::string absolute;
  dos::TrustDrive(dos::Normalise(parameters.MaxDir, &absolute) ? absolute[0] : 0);
}

void WriteParameterFile(std::string_view file_name) {
  TrustMaxDirDrive();
  file_name = file_name.substr(0, kFileNameLimit);
  std::string contents;
  for (const std::string* value : {&parameters.Platform, &parameters.EditorPath,
                                   &parameters.MaxDir, &parameters.CdListDir}) {
    contents += *value;
    contents += "\r\n";
  }
  // Under a temporary name and renamed: a failure leaves the old file whole.
  if (int error = dos::ReplaceFile(file_name, contents); error != dos::kOk)
    platform::RuntimeError(error, dos::PlaceOf("Write", file_name));
}

void PrepareMaxDirectories() {
  TrustMaxDirDrive();
  // An empty MaxDir leaves the current directory as it is.
  if (!parameters.MaxDir.empty()) {
    if (int error = dos::ChangeDirectory(parameters.MaxDir); error != dos::kOk)
      platform::RuntimeError(error, dos::PlaceOf("ChDir", parameters.MaxDir));
  }
  // Whatever the cause (it exists, its parent is missing, the name is not
  // valid), a failed creation is answered with the same message.
  const std::string& list_dir = parameters.CdListDir;
  if (list_dir.empty() || dos::MakeDirectory(list_dir) != dos::kOk) {
    toolkit::WriteAt(
        3, 21, "Directory \"" + list_dir + "\" gibt es bereits! ENTER für weiter ..."_cp);
    platform::console::WaitForEnter();
  }
}

}  // namespace settings
