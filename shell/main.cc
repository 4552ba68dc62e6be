// CALDERN's entry: the shared start (drives, start directory, terminal with
// the mouse), the screen stack in the old program's 8,000 bytes, and the run.
// --help and --version are answered first; other arguments are ignored,
// as the DOS program took none.
#include "platform/exec/program_options.h"
#include "platform/exec/program_start.h"
#include "platform/process/program_end.h"
#include "shell/caldern.h"
#include "toolkit/screen_stack.h"

namespace {

constexpr char kUsage[] =
    "Aufruf: caldern [--help | --version]\n"
    "\n"
    "Der Begleiter des Sysops einer Maximus-Mailbox: Steuerdateien bearbeiten,\n"
    "SILT, FB und MAXIMUS starten, CD-ROMs als Dateibereiche einlesen, Dateien\n"
    "lokal herunter- und hochladen. Im Verzeichnis von CALDERN.PAR starten, mit\n"
    "den Laufwerken aus CALDERN_DRIVES und dem Kommandointerpreter aus COMSPEC.\n";

}  // namespace

int main(int argc, char** argv) {
  platform::HandleProgramOptions(argc, argv, "caldern", kUsage);
  platform::StartProgram("caldern", /*with_mouse=*/true);
  toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
  platform::EndProgram(shell::RunCaldern());
}
