// RunComspec: the one way the program starts another program, as DOS's
// load-and-execute service did for COMMAND.COM /C.
#include "platform/exec/exec.h"

#include <signal.h>

#include "platform/console/backend.h"
#include "platform/dos/dos.h"
#include "platform/exec/spawn.h"
#include "platform/process/signals.h"
#include "platform/text/cp437.h"

namespace platform::exec {
namespace {

// COMSPEC as DOS took it, a full file name: "/..." is a host path; anything
// else is a DOS path through the drives (with or without a drive letter, as
// DOS resolved "\COMMAND.COM" on the current drive).
bool ComspecHostPath(std::string_view comspec, std::string* host_path) {
  if (comspec.empty()) return false;
  if (comspec.front() == '/') {
    *host_path = cp437::ToUtf8(comspec);
    return true;
  }
  return dos::Resolve(comspec, host_path) == dos::kOk;
}

// What system() does around its child: Ctrl+C and Ctrl+\ at the terminal
// are meant for the child, so we ignore them until it has ended.
struct IgnoreInterrupts {
  struct sigaction old_interrupt {
  }, old_quit{};
  IgnoreInterrupts() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &old_interrupt);
    sigaction(SIGQUIT, &ignore, &old_quit);
  }
  ~IgnoreInterrupts() {
    sigaction(SIGINT, &old_interrupt, nullptr);
    sigaction(SIGQUIT, &old_quit, nullptr);
  }
};

}  // namespace

int RunComspec(std::string_view comspec, std::string_view tail) {
  SpawnRequest request;
  if (!ComspecHostPath(comspec, &request.program)) return -1;
  request.arguments = {cp437::ToUtf8(comspec), cp437::ToUtf8(tail)};
  request.working_directory = dos::HostCurrentDirectory();

  IgnoreInterrupts ignoring;
  // SIGTERM and SIGHUP stay blocked from before the terminal is handed over
  // until the child is started and they are passed on to it, so one that
  // comes in between still reaches the child.
  sigset_t termination, previous_mask;
  sigemptyset(&termination);
  sigaddset(&termination, SIGTERM);
  sigaddset(&termination, SIGHUP);
  sigprocmask(SIG_BLOCK, &termination, &previous_mask);

  console::SuspendForChild();
  pid_t child = 0;
  int status = -1;
  const bool started = SpawnPassingOn(request, termination, nullptr, &child) == 0;
  sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  if (started) status = ExitStatusOf(WaitPassingOn(child));

  // A termination signal that came while the child ran was passed on to it;
  // now that it has ended we end too, without taking the screen back.
  if (int pending = signals::PendingSignal(); pending != 0) signals::EndBySignal(pending);
  console::ResumeAfterChild();
  return status;
}

}  // namespace platform::exec
