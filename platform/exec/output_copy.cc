#include "platform/exec/output_copy.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos/host.h"
#include "platform/exec/programs.h"
#include "platform/exec/spawn.h"
#include "platform/process/write_all.h"

namespace platform::programs {
namespace {

// The pseudo-terminal's two ends; the slave's name for the child to open.
struct Pty {
  int master = -1, slave = -1;
  std::string slave_name;
};

bool OpenPty(Pty* pty) {
  pty->master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty->master < 0) return false;
  char name[128];
  if (grantpt(pty->master) != 0 || unlockpt(pty->master) != 0 ||
      ptsname_r(pty->master, name, sizeof name) != 0)
    return false;
  pty->slave_name = name;
  pty->slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (pty->slave < 0) return false;
  // The program lays its lines out for the sysop's window.
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) ioctl(pty->slave, TIOCSWINSZ, &size);
  return true;
}

void ClosePty(Pty& pty) {
  if (pty.slave >= 0) close(pty.slave);
  if (pty.master >= 0) close(pty.master);
  pty = Pty{};
}

// Passes on what the master has: to our output, and into the copy while it
// has room. False at the end (nothing more can come).
bool CopyAvailable(int master, int copy, size_t* copied) {
  char buffer[4096];
  const ssize_t got = read(master, buffer, sizeof buffer);
  if (got < 0 && errno == EINTR) return true;
  if (got <= 0) return false;
  WriteAll(STDOUT_FILENO, std::string_view(buffer, static_cast<size_t>(got)));
  const size_t room = kOutputCopyLimit - *copied;
  const size_t kept = static_cast<size_t>(got) < room ? static_cast<size_t>(got) : room;
  WriteAll(copy, std::string_view(buffer, kept), nullptr, dos::host::Write);
  *copied += kept;
  return true;
}

}  // namespace

int RunCopyingOutput(const std::string& host_path,
                     const std::vector<std::string>& arguments,
                     const std::string& copy_path, int* exit_status) {
  Pty pty;
  const int copy = dos::host::Open(dos::Operation::kCreate, copy_path,
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (copy < 0 || !OpenPty(&pty)) {
    if (copy >= 0) dos::host::Close(copy);
    ClosePty(pty);
    return kNoOutputCopy;
  }
  exec::SpawnRequest request;
  request.program = host_path;
  request.arguments = arguments;
  request.output_file = pty.slave_name;
  pid_t child = 0;
  const int result = StartWatchedChild(request, &child);
  if (result == 0) {
    // Our own end of the slave stays open until the program has ended, so
    // the master never reports the end while the program still starts up;
    // then what is left is drained without waiting.
    size_t copied = 0;
    int wait_status = 0;
    for (;;) {
      const pid_t ended = waitpid(child, &wait_status, WNOHANG);
      if (ended == child || (ended < 0 && errno != EINTR)) break;
      struct pollfd ready {
        pty.master, POLLIN, 0
      };
      if (poll(&ready, 1, 50) > 0 && !CopyAvailable(pty.master, copy, &copied)) {
        wait_status = exec::WaitFor(child);
        break;
      }
    }
    EndWatchedChild();
    fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    while (CopyAvailable(pty.master, copy, &copied)) {
    }
    *exit_status = exec::ExitStatusOf(wait_status);
  }
  ClosePty(pty);
  dos::host::Close(copy);
  return result;
}

}  // namespace platform::programs
