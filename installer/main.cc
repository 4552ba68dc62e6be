// CALDINST's entry: the shared start without the mouse, a screen stack with
// room for all 25 screens, and the run. Arguments are ignored, as the DOS
// program took none. The program ends in MaxDir; on the host that is only the
// DOS side's current directory, the shell's stays where it was.
#include "installer/caldinst.h"
#include "platform/program_end.h"
#include "platform/program_start.h"
#include "toolkit/screen_stack.h"

int main() {
  platform::StartProgram("caldinst", /*with_mouse=*/false);
  toolkit::ResetScreenStack(toolkit::kScreenStackLimit * toolkit::kScreenBytes);
  installer::RunCaldinst();
  platform::EndProgram(0);
}
