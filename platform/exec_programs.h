// What caldern-comspec needs from the host to find and run a program: file
// heads, host directory look-ups, exec without a shell, a waited-for child
// with signals passed on, and a scratch directory. The logic (which name,
// which program, which arguments) lives in comspec/.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/exec_spawn.h"

namespace platform::programs {

// Whether a host path names a regular file (symbolic links followed).
bool IsRegularFile(const std::string& host_path);
// The first `size` bytes of a host file (fewer when it is shorter); false
// when it cannot be read.
bool ReadHead(const std::string& host_path, size_t size, std::string* head);

// Looks a CP437 name up in a host directory as DOS would: the exact name
// first, else a name that differs only in case (ASCII and the CP437 letters),
// the byte-wise smallest of several. Host names that CP437 cannot show are
// skipped. Gives the host path of the entry.
bool FindInHostDirectory(const std::string& host_directory, std::string_view name,
                         std::string* host_path);

// Replaces this process by the program with these arguments (no shell, no
// PATH search, our environment). Returns only on failure, with the errno.
int ReplaceProcess(const std::string& host_path,
                   const std::vector<std::string>& arguments);

// Runs a child and waits for it, as system() would but without a shell:
// SIGINT and SIGQUIT are ignored meanwhile (Ctrl+C is for the child), and
// SIGTERM or SIGHUP that reaches us is passed on to the child and reported
// in *forwarded_signal. Gives 0 or the errno of a failed start.
int RunAndWait(const exec::SpawnRequest& request, int* exit_status,
               int* forwarded_signal);
// Ends the process by a signal's default action.
[[noreturn]] void EndBySignal(int signal_number);

// A new empty directory under TMPDIR (else /tmp), and its removal with all
// it holds.
bool MakeScratchDirectory(std::string* host_path);
void RemoveTree(const std::string& host_path);
bool WriteHostFile(const std::string& host_path, std::string_view bytes);
bool ReadHostFile(const std::string& host_path, std::string* bytes);

void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);
// Reads standard input up to the end of a line, or its end.
void WaitForLine();
// Whether standard input and standard error are both a terminal: a sysop
// sits there and can answer.
bool AtTerminal();

}  // namespace platform::programs
