// The two options every program of ours takes as its first argument, before
// any terminal check and without a terminal: --help (the usage, in German,
// naming the manual page) and --version (name and version), both to standard
// output with status 0. Any other first argument beginning with "--" gives
// the usage on standard error and status 2. Other arguments are no options:
// the screen programs ignore them, as the DOS programs took none, and
// caldern-comspec's are the command tail ("/C ...").
#pragma once

namespace platform {

// The version all the programs carry.
const char* ProgramVersion();

// Returns when argv[1] is missing or does not begin with "--"; otherwise
// answers the option as above and ends the process. `usage` is the
// program's own lines of the usage, UTF-8, each ended by a line end; the
// options and the manual page follow them.
void HandleProgramOptions(int argc, char** argv, const char* program, const char* usage);

}  // namespace platform
