// What caldern-comspec needs from the host to run a program: exec without a
// shell, a waited-for child with signals passed on, and its standard
// streams. Its file work (PATH look-ups, file heads, the scratch directory)
// goes through the DOS layer (platform/dos/dos.h). The logic (which name,
// which program, which arguments) lives in comspec/. A failed start gives
// the DOS error number of DOS's EXEC (exec::DosErrorOfStart).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/exec/spawn.h"

namespace platform::programs {

// Replaces this process by the program with these arguments (no shell, no
// PATH search, our environment). Returns only on failure, with its DOS
// error number.
int ReplaceProcess(const std::string& host_path,
                   const std::vector<std::string>& arguments);

// From StartSignalWatch to EndSignalWatch, SIGINT, SIGQUIT, SIGTERM and
// SIGHUP do not end the process at once: each is remembered (WatchedSignal
// gives the first, or the first other than SIGINT), passed on to the child
// that RunAndWait or RunPager waits for, and interrupts WaitForLine. So the
// scratch directory is removed and the terminal restored before the process
// ends by it.
void StartSignalWatch();
void EndSignalWatch();
int WatchedSignal();

// Nothing was started: a watched signal had already come.
inline constexpr int kSignalCameFirst = -1;

// Runs a child and waits for it, without a shell, within the signal watch.
// Gives 0, the DOS error number of a failed start, or kSignalCameFirst.
int RunAndWait(const exec::SpawnRequest& request, int* exit_status);
// The same start for a caller that does more than wait for the child (one
// that copies its output meanwhile): watched signals are passed on to it
// from its start until EndWatchedChild, once the caller has waited for it.
int StartWatchedChild(const exec::SpawnRequest& request, pid_t* child);
void EndWatchedChild();
// `sh -c COMMAND` (a pager the sysop named) with `text` on its standard
// input; waits for it. Ctrl+C meanwhile is the pager's, as system() leaves
// it to its child. A pager that quits before reading all of it ends the text
// there.
void RunPager(const std::string& command, std::string_view text);
// Ends the process by a signal's default action, the terminal's settings
// restored first.
[[noreturn]] void EndBySignal(int signal_number);

// Whether a Unix stream socket takes a connection: a server listens there.
// `abstract` names Linux's abstract namespace (no file) instead of a path.
bool UnixSocketAnswers(const std::string& name, bool abstract);

void WriteStandardOutput(std::string_view text);
void WriteStandardError(std::string_view text);
// Whether a write to standard output failed (a full disk, a closed pipe):
// the program's own output was lost, which its status must tell.
bool StandardOutputLost();
// Reads standard input up to the end of a line, or its end. False when a
// watched signal came first. With `quit`, a q or Q ends the wait too and
// sets *quit (false otherwise): on a terminal whose typed keys are hidden
// (HideTypedKeys) it comes at once, without ENTER.
bool WaitForLine(bool* quit = nullptr);
// Whether standard input and standard error are both a terminal: a sysop
// sits there and can answer.
bool AtTerminal();
// Whether standard output is a terminal (not a file or a pipe).
bool StandardOutputIsTerminal();

}  // namespace platform::programs
