// caldern-comspec: what COMMAND.COM /C did, for Linux. Takes "/C command",
// finds the program through the drives, the current DOS directory and PATH,
// and runs a Linux program in its place with execv (DOS paths among the
// arguments turned into host paths), or a DOS program in DOSBox. Nothing
// passes through a shell. A program that cannot be found or run gets a
// German message on standard error and status 1.
#pragma once

#include <string>
#include <vector>

#include "comspec/program_search.h"

namespace comspec {

// The whole program; `arguments` is argv. Returns the exit status unless a
// Linux program has replaced the process.
int Run(const std::vector<std::string>& arguments);

// Runs a DOS program in DOSBox (the program named by CALDERN_DOSBOX, else
// dosbox through PATH): in its own window with a display (DISPLAY or
// WAYLAND_DISPLAY), else headless with its output shown afterwards and a wait
// for ENTER. `command` is the command line as typed (CP437).
int RunInDosbox(const FoundProgram& program, const std::string& command);

}  // namespace comspec
