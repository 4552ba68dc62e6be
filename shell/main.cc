// CALDERN's entry: the drive table and the start directory, checked before
// the screen is taken, then the terminal, the screen stack in the old
// program's 8,000 bytes, and the run. Arguments are ignored, as the DOS
// program took none.
#include <cstdio>
#include <string>

#include "platform/dos.h"
#include "platform/program_end.h"
#include "platform/terminal.h"
#include "shell/main_menu.h"
#include "toolkit/screen_stack.h"

namespace {

// Before the terminal is set up a message goes plainly to standard error
// (stdio, not iostream: the stream library's locale set-up would be most
// of the statically linked program).
int Refuse(const std::string& message, int status) {
  std::fprintf(stderr, "caldern: %s\n", message.c_str());
  return status;
}

}  // namespace

int main() {
  std::string error;
  if (!platform::dos::ConfigureDrivesFromEnvironment(&error)) return Refuse(error, 1);
  // No drive holds the working directory: DOS's "invalid drive".
  if (!platform::dos::StartInHostDirectory(&error))
    return Refuse(error, platform::dos::kInvalidDrive);
  if (!platform::terminal::Start(/*with_mouse=*/true, &error)) return Refuse(error, 1);
  toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
  platform::EndProgram(shell::RunCaldern());
}
