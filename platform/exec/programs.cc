#include "platform/exec/programs.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <iterator>

#include "platform/exec/programs_terminal.h"
#include "platform/process/signals.h"
#include "platform/process/write_all.h"

namespace platform::programs {
namespace {

constexpr int kWatched[] = {SIGINT, SIGQUIT, SIGTERM, SIGHUP};

volatile sig_atomic_t watched{0};
struct sigaction saved_actions[std::size(kWatched)];

void Remember(int signal_number) {
  int saved_errno = errno;
  if (pid_t child = signals::PassedOnTo(); child > 0) kill(child, signal_number);
  // Any other signal outranks Ctrl+C: it ends us, Ctrl+C only the program.
  if (watched == 0 || watched == SIGINT) watched = signal_number;
  errno = saved_errno;
}

sigset_t WatchedSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kWatched) sigaddset(&set, signal_number);
  return set;
}

// The watched signals stay blocked until the child is known, so that one
// coming in between is passed on instead of lost; one that came before
// starts nothing.
int StartWatched(const exec::SpawnRequest& request, pid_t* child) {
  const int result = exec::SpawnPassingOn(request, WatchedSet(), &watched, child);
  if (result == 0) return 0;
  return result == EINTR ? kSignalCameFirst : exec::DosErrorOfStart(result);
}

int WaitWatched(pid_t child) {
  return exec::ExitStatusOf(exec::WaitPassingOn(child));
}

}  // namespace

int ReplaceProcess(const std::string& host_path,
                   const std::vector<std::string>& arguments) {
  std::vector<std::string> owned = arguments;
  std::vector<char*> argv;
  for (std::string& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(host_path.c_str(), argv.data());
  return exec::DosErrorOfStart(errno);
}

void StartSignalWatch() {
  struct sigaction remember {};
  remember.sa_handler = Remember;
  sigemptyset(&remember.sa_mask);
  remember.sa_flags = 0;  // no SA_RESTART: a wait for a key ends at once
  watched = 0;
  for (size_t i = 0; i < std::size(kWatched); ++i)
    sigaction(kWatched[i], &remember, &saved_actions[i]);
}

void EndSignalWatch() {
  for (size_t i = 0; i < std::size(kWatched); ++i)
    sigaction(kWatched[i], &saved_actions[i], nullptr);
}

int WatchedSignal() {
  return watched;
}

int RunAndWait(const exec::SpawnRequest& request, int* exit_status) {
  pid_t child = 0;
  int result = StartWatched(request, &child);
  if (result == 0) *exit_status = WaitWatched(child);
  return result;
}

int StartWatchedChild(const exec::SpawnRequest& request, pid_t* child) {
  return StartWatched(request, child);
}

void EndWatchedChild() {
  signals::EndPassingOn();
}

void RunPager(const std::string& command, std::string_view text) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return;
  exec::SpawnRequest request;
  request.program = "/bin/sh";
  request.arguments = {"sh", "-c", command};
  request.input_descriptor = ends[0];
  const int before = watched;
  // A pager that quits early closes the pipe: the write fails with EPIPE
  // instead of ending us.
  struct sigaction ignore {
  }, old_pipe{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old_pipe);
  pid_t child = 0;
  int result = StartWatched(request, &child);
  close(ends[0]);
  if (result == 0) WriteAll(ends[1], text);
  close(ends[1]);
  if (result == 0) WaitWatched(child);
  sigaction(SIGPIPE, &old_pipe, nullptr);
  // Ctrl+C in the pager was the pager's, as system() leaves it to its child.
  if (before == 0 && watched == SIGINT) watched = 0;
}

void EndBySignal(int signal_number) {
  RestoreTypedKeys();
  signals::EndByDefaultAction(signal_number);
}

bool UnixSocketAnswers(const std::string& name, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  size_t offset = abstract ? 1 : 0;  // an abstract name begins with a NUL
  if (name.empty() || name.size() + offset >= sizeof address.sun_path) return false;
  name.copy(address.sun_path + offset, name.size());
  socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                            name.size() + (abstract ? 0 : 1));
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), length);
  // A listener with a full backlog still answers: it is there.
  bool answers = result == 0 || errno == EAGAIN || errno == EINPROGRESS;
  close(fd);
  return answers;
}

namespace {
bool standard_output_lost = false;
}  // namespace

void WriteStandardOutput(std::string_view text) {
  if (!WriteAll(STDOUT_FILENO, text)) standard_output_lost = true;
}
bool StandardOutputLost() {
  return standard_output_lost;
}
void WriteStandardError(std::string_view text) {
  WriteAll(STDERR_FILENO, text);
}

bool WaitForLine(bool* quit) {
  if (quit != nullptr) *quit = false;
  // The watched signals stay blocked but while ppoll waits, so one that
  // comes just before the wait still ends it.
  sigset_t set = WatchedSet(), previous;
  sigprocmask(SIG_BLOCK, &set, &previous);
  bool line_ended = true;
  for (char c = 0;;) {
    if (watched != 0) {
      line_ended = false;
      break;
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (ppoll(&input, 1, nullptr, &previous) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n' || c == '\r') break;
    if (quit != nullptr && (c == 'q' || c == 'Q')) {
      *quit = true;
      break;
    }
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return line_ended;
}

bool AtTerminal() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1;
}

bool StandardOutputIsTerminal() {
  return isatty(STDOUT_FILENO) == 1;
}

}  // namespace platform::programs
