// Running a DOS program that caldern-comspec found: in DOSBox, one program
// in one DOSBox, in a scratch directory of its own that holds the
// configuration, the batch file, the output and the exit code.
#pragma once

#include <string>

#include "comspec/program_search.h"

namespace comspec {

// Runs a DOS program in DOSBox (the program named by CALDERN_DOSBOX, else
// dosbox through PATH): in its own window when DISPLAY names a local X
// server that answers, else headless. Either way a line names the program
// first, its standard output is shown afterwards (a screen at a time when
// long) with a wait for ENTER, and the status is its exit code: 130 after
// Ctrl+C; SIGTERM, SIGHUP and SIGQUIT end us by the same signal once the
// scratch directory is gone. `command` is the command line as typed (CP437).
// A program DOSBox cannot be given, or a DOSBox that cannot be started,
// gets its message (Fail) and status 1.
int RunInDosbox(const FoundProgram& program, const std::string& command);

}  // namespace comspec
