// The four settings and the parameter file "CALDERN.PAR": loading at
// start-up, the main program's set-up, the writer and the directory steps.
//
// The file is four lines, each ended by CR LF. A file of fewer lines leaves
// the settings of the missing lines empty; lines after the fourth carry no
// setting and are not read (ReadParameterFile).
#include "shell/tool_parameters.h"

#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/program_end.h"
#include "shell/file_checks.h"
#include "toolkit/text_output.h"

namespace shell {
namespace {

namespace dos = platform::dos;
using namespace platform::literals;

constexpr std::string_view kParameterFile = "CALDERN.PAR";
constexpr size_t kFileNameLimit = 255;

ToolParameterSet parameters;

}  // namespace

ToolParameterSet& ToolParameters() {
  return parameters;
}

void ResetToolParameters() {
  parameters = ToolParameterSet{};
}

void LoadToolParameters() {
  if (!FileExists(kParameterFile)) {
    RunSetupDialog();
    return;
  }
  ReadParameterFile(kParameterFile);
}

void RunSetupDialog() {
  AskToolParameters();
  toolkit::WriteAt(
      2, 12,
      " Daten werden in Datei CALDERN.PAR abgespeichert. <ENTER> für weiter..."_cp);
  platform::console::ReadLine();  // whatever is typed before ENTER is not used
  WriteParameterFile(kParameterFile);
  PrepareMaxDirectories();
}

void WriteParameterFile(std::string_view file_name) {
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
    platform::console::ReadLine();
  }
}

}  // namespace shell
