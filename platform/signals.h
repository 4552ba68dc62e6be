// Signals: SIGINT, SIGTERM and SIGHUP end the program with the terminal
// restored; a crash signal restores the terminal before the default action.
// A handler only sets a flag and wakes the waiting loop through a pipe; the
// loop (the console's input wait) ends the program. While a child program
// runs, SIGTERM and SIGHUP are passed on to it instead.
#pragma once

#include <sys/types.h>

namespace platform::signals {

// Installs the handlers (once; later calls do nothing).
void InstallHandlers();
// The termination signal that has arrived and not been acted on, or 0.
int PendingSignal();
// A descriptor that becomes readable when a signal arrives (for poll()).
int WakeDescriptor();
// While a child runs: SIGTERM and SIGHUP are sent on to it and remembered.
// 0 ends the forwarding.
void ForwardTo(pid_t child);
// Restores the terminal and ends the process by the signal's default action.
[[noreturn]] void EndBySignal(int signal_number);

}  // namespace platform::signals
