// caldern-comspec, the command interpreter CALDERN starts its programs
// through (COMSPEC).
#include <string>
#include <vector>

#include "comspec/run.h"
#include "platform/exec/program_options.h"
#include "platform/exec/programs.h"

namespace {

constexpr char kUsage[] =
    "Aufruf: caldern-comspec /C BEFEHL [ARGUMENTE]\n"
    "       caldern-comspec --help | --version\n"
    "\n"
    "Der Kommandointerpreter, durch den caldern (COMSPEC) seine Programme startet:\n"
    "sucht BEFEHL (ein DOS-Pfad auf den Laufwerken aus CALDERN_DRIVES oder ein\n"
    "Name im aktuellen Verzeichnis und auf PATH) und startet ihn ohne Shell,\n"
    "DOS-Programme in DOSBox.\n";

}  // namespace

// Only a first argument beginning with "--" is an option; any other is the
// command tail.
int main(int argc, char** argv) {
  platform::HandleProgramOptions(argc, argv, "caldern-comspec", kUsage);
  const int status = comspec::Run(std::vector<std::string>(argv, argv + argc));
  // Output of ours that was lost (a DOS program's screen) is a failure.
  if (!platform::programs::StandardOutputLost()) return status;
  platform::programs::WriteStandardError(
      "caldern-comspec: die Ausgabe kann nicht geschrieben werden.\n");
  return 2;
}
