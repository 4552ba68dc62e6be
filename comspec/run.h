// caldern-comspec: what COMMAND.COM /C did, for Linux. Takes "/C command",
// finds the program through the drives, the current DOS directory and PATH,
// and runs a Linux program in its place with execv (DOS paths among the
// arguments turned into host paths), or a DOS program in DOSBox. Nothing
// passes through a shell. A program that cannot be found or run gets a
// German message on standard error and status 1.
#pragma once

#include <string>
#include <vector>

namespace comspec {

// The whole program; `arguments` is argv. Returns the exit status unless a
// Linux program has replaced the process.
int Run(const std::vector<std::string>& arguments);

}  // namespace comspec
