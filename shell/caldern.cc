// CALDERN's run once the platform is up: the toolkit's start-up steps, the
// start directory, the parameters, the menu, and the way back.
#include "shell/caldern.h"

#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"
#include "shell/main_menu.h"
#include "toolkit/start.h"

namespace shell {
namespace {

std::string start_directory;

}  // namespace

const std::string& StartDirectory() {
  return start_directory;
}

int RunCaldern() {
  toolkit::Start();
  // "C:\" or "C:\MAX": with the drive letter, changing back also selects the
  // start drive again.
  start_directory = platform::dos::CurrentDirectory();
  settings::LoadToolParameters();
  MainMenu();
  // The actions leave MaxDir or CdListDir current; the start directory may
  // have gone meanwhile, which the old runtime reported as a run-time error.
  if (int error = platform::dos::ChangeDirectory(start_directory); error != 0)
    platform::RuntimeError(error, "ChDir " + start_directory);
  ResetScreen();
  return 0;
}

}  // namespace shell
