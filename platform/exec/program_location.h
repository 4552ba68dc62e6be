// Where programs are on the host: the directory of the running program, and
// a bare program name looked up on PATH as Linux's execvp does. The launcher
// finds its command interpreter with them when COMSPEC does not name one by
// its path.
#pragma once

#include <string>
#include <string_view>

namespace platform::exec {

// The host directory that holds the running program (after links), from
// /proc/self/exe; false when the system does not tell.
bool OwnDirectory(std::string* host_directory);

// The first directory of PATH (UTF-8 name, no '/') that holds a regular
// file of that name which we may run; an empty entry of PATH is the working
// directory. PATH unset: the system's default, /usr/local/bin:/usr/bin:/bin.
bool FindOnPath(std::string_view name, std::string* host_path);

}  // namespace platform::exec
