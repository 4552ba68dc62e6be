// CALDERN's entry: the shared start (drives, start directory, terminal with
// the mouse), the screen stack in the old program's 8,000 bytes, and the run.
// Arguments are ignored, as the DOS program took none.
#include "platform/program_end.h"
#include "platform/program_start.h"
#include "shell/main_menu.h"
#include "toolkit/screen_stack.h"

int main() {
  platform::StartProgram("caldern", /*with_mouse=*/true);
  toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
  platform::EndProgram(shell::RunCaldern());
}
