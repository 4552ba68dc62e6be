// Running a Linux program while its output is copied as it comes: to the
// terminal, where the sysop watches it, and into a host file that CALDERN
// reads afterwards. Maximus's compiler and file-base builder exit with 0
// whatever they find in the files; only their output tells.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::programs {

// The environment variable through which CALDERN asks caldern-comspec for a
// Linux program's output to be copied, as it comes, into the host file it
// names (the terminal still gets all of it); unset or empty, the program
// replaces caldern-comspec as usual. DOS programs are not copied.
inline constexpr std::string_view kOutputCopyVariable = "CALDERN_OUTPUT";

// At most so many bytes go into the copy; the terminal gets all of them.
inline constexpr size_t kOutputCopyLimit = 8 * 1024 * 1024;

// Runs the program (a host path and its argv) with standard output and
// standard error on a pseudo-terminal of their own, so that it writes line
// by line as at the terminal; standard input stays ours, so it can still be
// answered. Every byte goes on to our standard output as it comes and, up to
// kOutputCopyLimit, into `copy_path` (created or emptied). It runs within
// the caller's signal watch (StartSignalWatch), which passes the watched
// signals on to the program, as RunAndWait does.
// Nothing was started: no pseudo-terminal or copy file could be had.
inline constexpr int kNoOutputCopy = -2;

// Gives 0 and the exit status, the DOS error number of a failed start
// (kSignalCameFirst when a watched signal came first), or kNoOutputCopy.
int RunCopyingOutput(const std::string& host_path,
                     const std::vector<std::string>& arguments,
                     const std::string& copy_path, int* exit_status);

}  // namespace platform::programs
