#include "platform/process/signals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/process/program_end.h"

namespace platform::signals {
namespace {

// Written by the handlers, read by the program's loop: a handler can leave
// its news nowhere else.
volatile sig_atomic_t pending = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t ending = 0;
volatile sig_atomic_t passed_on_to = 0;
EmergencyRestore volatile emergency = nullptr;
int wake_pipe[2] = {-1, -1};
bool installed = false;

constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// Every other catchable signal that ends the process by default, the
// real-time signals aside (added at installation).
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,   SIGABRT, SIGTRAP,
                                 SIGSYS,  SIGXCPU, SIGUSR1, SIGUSR2,  SIGALRM, SIGVTALRM,
                                 SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
// Ignored: the write that raised them fails instead.
constexpr int kIgnoredSignals[] = {SIGPIPE, SIGXFSZ};

// A crash by stack overflow leaves no stack for the handler; it runs here.
alignas(16) char alternate_stack[64 * 1024];

void Wake() {
  if (wake_pipe[1] < 0) return;
  char byte = 0;
  ssize_t ignored = write(wake_pipe[1], &byte, 1);  // a full pipe is awake already
  (void)ignored;
}

void OnTermination(int signal_number) {
  int saved_errno = errno;
  pid_t child = PassedOnTo();
  if (child > 0) {
    // As system() does: the child alone answers an interrupt or quit.
    if (signal_number == SIGINT || signal_number == SIGQUIT) {
      errno = saved_errno;
      return;
    }
    kill(child, signal_number);
  }
  if (pending == 0) pending = signal_number;
  Wake();
  errno = saved_errno;
}

void OnCrash(int signal_number) {
  EmergencyRestore restore = emergency;
  if (restore != nullptr) restore();
  // SA_RESETHAND has put the default action back and SA_NODEFER lets the
  // signal through at once: this ends the process as the crash would have.
  raise(signal_number);
}

void OnResize(int) {
  int saved_errno = errno;
  resized = 1;
  Wake();
  errno = saved_errno;
}

void OnStop(int) {
  int saved_errno = errno;
  EmergencyRestore restore = emergency;
  if (restore != nullptr) restore();
  kill(getpid(), SIGSTOP);
  // Here again after SIGCONT: the loop takes the terminal back.
  continued = 1;
  Wake();
  errno = saved_errno;
}

void OnContinue(int) {
  int saved_errno = errno;
  continued = 1;
  Wake();
  errno = saved_errno;
}

void MakeWakePipe() {
  if (wake_pipe[0] >= 0) return;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;
}

void Handle(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

bool IgnoredAtStart(int signal_number) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  return current.sa_handler == SIG_IGN;
}

}  // namespace

void InstallHandlers() {
  if (installed) return;
  installed = true;
  MakeWakePipe();

  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);

  // A signal ignored when we were started (nohup, a background job of a
  // shell without job control) stays ignored, as shells expect. No
  // SA_RESTART: a blocked call returns, so that the signal is acted on at
  // once.
  for (int signal_number : kTerminationSignals)
    if (!IgnoredAtStart(signal_number)) Handle(signal_number, OnTermination, 0);
  Handle(SIGWINCH, OnResize, SA_RESTART);
  Handle(SIGCONT, OnContinue, SA_RESTART);
  Handle(SIGTSTP, OnStop, SA_RESTART);
  const int fatal_flags = SA_RESETHAND | SA_NODEFER | SA_ONSTACK;
  for (int signal_number : kFatalSignals)
    if (!IgnoredAtStart(signal_number)) Handle(signal_number, OnCrash, fatal_flags);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
    if (!IgnoredAtStart(signal_number)) Handle(signal_number, OnCrash, fatal_flags);
  for (int signal_number : kIgnoredSignals) Handle(signal_number, SIG_IGN, 0);
}

int PendingSignal() {
  return pending;
}

int WakeDescriptor() {
  MakeWakePipe();
  return wake_pipe[0];
}

void ClearWake() {
  if (wake_pipe[0] < 0) return;
  char buffer[64];
  while (read(wake_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

void EndBySignal(int signal_number) {
  // No further termination signal may interrupt the restore; the one being
  // acted on is no longer pending, so that the presentation inside the
  // shutdown does not act on it again.
  sigset_t termination;
  sigemptyset(&termination);
  for (int each : kTerminationSignals) sigaddset(&termination, each);
  sigprocmask(SIG_BLOCK, &termination, nullptr);
  pending = 0;
  EndPassingOn();
  ending = 1;

  RunEndSteps();

  EndByDefaultAction(signal_number);
}

void EndByDefaultAction(int signal_number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // a signal whose default is not to end
}

void EndIfPending() {
  if (int signal_number = pending; signal_number != 0 && PassedOnTo() == 0)
    EndBySignal(signal_number);
}

bool Ending() {
  return ending != 0;
}

bool TakeResize() {
  if (!resized) return false;
  resized = 0;
  return true;
}

bool TakeContinued() {
  if (!continued) return false;
  continued = 0;
  return true;
}

void SetEmergencyRestore(EmergencyRestore restore) {
  emergency = restore;
}

void PassOnTo(pid_t child) {
  passed_on_to = child;
}

void EndPassingOn() {
  passed_on_to = 0;
}

pid_t PassedOnTo() {
  return passed_on_to;
}

void ResetFlags() {
  pending = 0;
  resized = 0;
  continued = 0;
  EndPassingOn();
  ending = 0;
  ClearWake();
}

}  // namespace platform::signals
