// CALDINST's entry: the shared start without the mouse, a screen stack with
// room for all 25 screens, and the run. --help and --version are answered
// first; other arguments are ignored, as the DOS program took none. The
// program ends in MaxDir; on the host that is only the DOS side's current
// directory, the shell's stays where it was.
#include "installer/caldinst.h"
#include "platform/exec/program_options.h"
#include "platform/exec/program_start.h"
#include "platform/process/program_end.h"
#include "toolkit/screen_stack.h"

namespace {

constexpr char kUsage[] =
    "Aufruf: caldinst [--help | --version]\n"
    "\n"
    "Das Installationsprogramm von Caldern: fragt die vier Einstellungen, schreibt\n"
    "CALDERN.PAR in das Maximus-Verzeichnis, kopiert caldern dorthin und legt das\n"
    "Verzeichnis der CD-Listen an. Im Verzeichnis der gelieferten Dateien starten,\n"
    "mit den Laufwerken aus CALDERN_DRIVES.\n";

}  // namespace

int main(int argc, char** argv) {
  platform::HandleProgramOptions(argc, argv, "caldinst", kUsage);
  platform::StartProgram("caldinst", /*with_mouse=*/false);
  toolkit::ResetScreenStack(toolkit::kScreenStackLimit * toolkit::kScreenBytes);
  platform::EndProgram(installer::RunCaldinst() ? 0 : 1);
}
