// Signals: SIGINT, SIGTERM, SIGHUP and SIGQUIT end the program with the
// terminal restored, at once wherever it is: a handler only sets a flag and
// wakes the waiting loop through a pipe, and as it is installed without
// SA_RESTART a blocked call (a write to a terminal nobody reads, a wait for
// a lock) returns; the terminal's input wait and presentation and every
// file and directory call of the DOS layer then end the program
// (EndIfPending), so a long scan, import or copy that reads no key ends
// too. While a child program runs, SIGTERM and SIGHUP are passed on to it
// instead, and SIGINT and SIGQUIT are ignored as system() ignores them.
//
// Every other catchable signal whose default ends the process (a crash
// signal, SIGUSR1, SIGALRM, SIGXCPU, the real-time signals ...) restores the
// terminal before the default action. SIGPIPE and SIGXFSZ are ignored: the
// write then fails (a file past the size limit as a full disk) and takes
// the way such a failure takes.
//
// SIGWINCH and SIGCONT are flags for the terminal (repaint); SIGTSTP puts the
// terminal back, stops, and on SIGCONT the terminal is taken again.
#pragma once

#include <sys/types.h>

namespace platform::signals {

// Installs the handlers (once; later calls do nothing).
void InstallHandlers();
// The termination signal that has arrived and not been acted on, or 0.
int PendingSignal();
// A descriptor that becomes readable when a signal arrives (for poll()).
int WakeDescriptor();
// Empties the wake descriptor once its flags have been looked at.
void ClearWake();
// Restores the terminal and ends the process by the signal's default action.
[[noreturn]] void EndBySignal(int signal_number);
// Ends the process by the signal's default action, as if no handler had
// caught it; restores nothing (the caller has). Status 128 + the signal
// when its default does not end a process.
[[noreturn]] void EndByDefaultAction(int signal_number);
// Ends the program (EndBySignal) when a termination signal is pending and
// no child runs (PassedOnTo); else returns.
void EndIfPending();
// True once EndBySignal has begun: the terminal then gets its restore
// within a bounded time, whether or not anyone reads it.
bool Ending();

// True once after each change of the window size (SIGWINCH).
bool TakeResize();
// True once after the process was continued (SIGCONT) after a stop.
bool TakeContinued();

// The terminal's own restore for a crash or a stop: called from a signal
// handler, so it may use only async-signal-safe calls (write, tcsetattr). It
// must do nothing when the terminal is not set up.
using EmergencyRestore = void (*)();
void SetEmergencyRestore(EmergencyRestore restore);

// The child a termination signal is passed on to while it runs: PassOnTo
// names it (with the signals blocked, exec::SpawnPassingOn), EndPassingOn
// forgets it. PassedOnTo is 0 when none runs; async-signal-safe.
void PassOnTo(pid_t child);
void EndPassingOn();
pid_t PassedOnTo();

// For tests: forgets pending signals and flags.
void ResetFlags();

}  // namespace platform::signals
