// platform/exec/ owns the process: the program's start and end (options,
// the run-time error report, its location), its signals and environment,
// and the programs it starts: the command interpreter for CALDERN, and for
// caldern-comspec the program it runs, its output copy and the terminal
// around it.
//
// Starting the command interpreter, the one way the program starts another
// program.
#pragma once

#include <string>
#include <string_view>

namespace platform::exec {

// Starts the program that a COMSPEC value names and waits for it:
// a value beginning with a drive letter and a colon is a DOS path resolved
// through the drives, one beginning with '/' a host path. The program gets
// exactly two arguments, argv[0] the COMSPEC value and argv[1] the tail (the
// caller has cut it to 126 characters), our environment, and the host
// directory of the current DOS drive and directory as working directory.
//
// The console hands the terminal over and takes it back with a full repaint.
// The child starts with default signal handling; SIGINT and SIGQUIT are
// ignored meanwhile, as system() does; SIGTERM or SIGHUP reaching us is
// passed on to the child, and once it has ended we restore the terminal and
// end as well. Gives the child's exit status, or -1 when it could not start;
// callers do not look at it.
//
// Both texts are CP437, as the program keeps them; the child receives them
// in UTF-8, as Linux programs read their arguments. Any COMSPEC value that
// does not begin with '/' is a DOS path, also without a drive letter
// ("\COMMAND.COM" on the current drive), as DOS took it.
int RunComspec(std::string_view comspec, std::string_view tail);

}  // namespace platform::exec
