#include "platform/console/terminal_tty.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/process/signals.h"
#include "platform/process/write_all.h"

namespace platform::terminal::tty {
namespace {

// The terminal the program entered, with the settings it found there, to
// be put back on every way out.
int terminal_fd = -1;
struct termios found_settings;
bool broken = false;  // the terminal went away: nothing more is written

// Kept ready for the signal handlers, which may not allocate.
volatile sig_atomic_t entered = 0;
char leave_bytes[256];
size_t leave_length = 0;

// How long the restore on the way out by a signal may wait for a terminal
// that takes nothing (nobody reads it, or it is stopped with ^S).
constexpr int kLeaveBudgetMs = 50;

// write() until all is taken; only async-signal-safe calls. A termination
// signal that interrupts a blocked write stops it (false), so that the
// program ends at once instead of when someone reads the terminal.
bool WriteRaw(const char* bytes, size_t length) {
  return WriteAll(terminal_fd, std::string_view(bytes, length),
                  [] { return signals::PendingSignal() != 0; });
}

// The restore's own write, which never waits longer than the budget: what
// the terminal has not yet taken is thrown away first (a frame nobody will
// see now), then a CAN cancels a sequence a cut write left open, and the
// leave sequence goes out without blocking.
void WriteLeave() {
  tcflush(terminal_fd, TCOFLUSH);
  int flags = fcntl(terminal_fd, F_GETFL);
  if (flags >= 0) fcntl(terminal_fd, F_SETFL, flags | O_NONBLOCK);
  static const char kCancel = 0x18;
  const char* bytes = leave_bytes;
  size_t length = leave_length;
  bool cancelled = false;
  for (int waited = 0; length > 0 && waited <= kLeaveBudgetMs;) {
    ssize_t written =
        cancelled ? write(terminal_fd, bytes, length) : write(terminal_fd, &kCancel, 1);
    if (written > 0 && !cancelled) {
      cancelled = true;
    } else if (written > 0) {
      bytes += written;
      length -= static_cast<size_t>(written);
    } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      struct pollfd out {
        terminal_fd, POLLOUT, 0
      };
      poll(&out, 1, 10);
      waited += 10;
    } else {
      break;
    }
  }
  if (flags >= 0) fcntl(terminal_fd, F_SETFL, flags);
}

}  // namespace

bool Open(std::string* error) {
  if (terminal_fd >= 0) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    *error =
        "Kein Terminal: das Programm läuft nur in einem Terminal "
        "(Standardeingabe und -ausgabe sind keines).";
    return false;
  }
  // All drawing and reading goes through the controlling terminal itself, so
  // that both directions are the same device in the same mode.
  int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = "Kein Terminal: das Programm hat kein steuerndes Terminal.";
    return false;
  }
  if (tcgetattr(fd, &found_settings) != 0) {
    *error = std::string("Kein Terminal: die Einstellungen sind nicht lesbar (") +
             std::strerror(errno) + ").";
    close(fd);
    return false;
  }
  terminal_fd = fd;
  return true;
}

void Enter(const std::string& enter, const std::string& leave) {
  if (terminal_fd < 0) return;
  size_t length = std::min(leave.size(), sizeof leave_bytes);
  std::memcpy(leave_bytes, leave.data(), length);
  leave_length = length;

  struct termios raw = found_settings;
  raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_oflag &= ~OPOST;  // LF moves down only; the renderer relies on it
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);  // Ctrl+C is a key
  raw.c_cflag &= ~(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 0;  // read() never waits: poll() does the waiting
  raw.c_cc[VTIME] = 0;
  // TCSANOW: keys typed ahead stay in the input queue.
  tcsetattr(terminal_fd, TCSANOW, &raw);
  entered = 1;
  Write(enter);
}

void Leave() {
  if (terminal_fd < 0) return;
  if (entered && !broken) {
    if (signals::Ending())
      WriteLeave();
    else
      WriteRaw(leave_bytes, leave_length);
  }
  entered = 0;
  // Also when left already: a child killed while it had the terminal may
  // have left its own settings behind.
  tcsetattr(terminal_fd, TCSANOW, &found_settings);
}

void EmergencyRestore() {
  if (terminal_fd < 0 || !entered) return;
  entered = 0;
  WriteLeave();
  tcsetattr(terminal_fd, TCSANOW, &found_settings);
}

void Write(std::string_view bytes) {
  if (terminal_fd < 0 || broken || bytes.empty() || signals::Ending()) return;
  // Cut by a termination signal: the terminal is still there for the restore.
  if (!WriteRaw(bytes.data(), bytes.size()) && signals::PendingSignal() == 0)
    broken = true;
}

bool WindowSize(int* columns, int* rows) {
  struct winsize size {};
  if (terminal_fd < 0 || ioctl(terminal_fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 ||
      size.ws_row == 0)
    return false;
  *columns = size.ws_col;
  *rows = size.ws_row;
  return true;
}

Wait WaitFor(bool input, bool wake, int timeout_ms) {
  struct pollfd fds[2];
  nfds_t count = 0;
  int input_slot = -1, wake_slot = -1;
  if (input && terminal_fd >= 0) {
    input_slot = static_cast<int>(count);
    fds[count++] = {terminal_fd, POLLIN, 0};
  }
  if (wake && signals::WakeDescriptor() >= 0) {
    wake_slot = static_cast<int>(count);
    fds[count++] = {signals::WakeDescriptor(), POLLIN, 0};
  }
  int ready = poll(fds, count, timeout_ms);
  if (ready < 0) return errno == EINTR ? Wait::kWake : Wait::kTimeout;
  if (ready == 0) return Wait::kTimeout;
  if (wake_slot >= 0 && (fds[wake_slot].revents & POLLIN)) return Wait::kWake;
  if (input_slot >= 0) {
    short events = fds[input_slot].revents;
    if (events & POLLIN) return Wait::kInput;
    if (events & (POLLHUP | POLLERR | POLLNVAL)) return Wait::kHangup;
  }
  return Wait::kTimeout;
}

size_t ReadAvailable(std::string* buffer) {
  if (terminal_fd < 0) return 0;
  char bytes[4096];
  ssize_t got;
  do {
    got = read(terminal_fd, bytes, sizeof bytes);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return 0;
  buffer->append(bytes, static_cast<size_t>(got));
  return static_cast<size_t>(got);
}

}  // namespace platform::terminal::tty
