/*
 * Runs a program on the slave side of a pseudo-terminal and plays the terminal on the master side.
 * The constructor opens the pair, saves the settings and forks. After that Pump() does all the
 * reading: it moves output into the byte log and the screen, then checks whether the child has
 * ended. The waiting methods repeat Pump() until their condition holds, so screen text and exit
 * state are only as fresh as the last pump. Keys, mouse reports and the screen's own answers to
 * device queries go back through Write().
 */
#include "tests/support/pty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

extern char** environ;

namespace test_support {
namespace {

using Clock = std::chrono::steady_clock;

// The environment of the program: ours, with the options' changes.
std::vector<std::string> EnvironmentOf(const PtyOptions& options) {
  // The order of the steps below decides who wins: the inherited values come first, then the fixed
  // TERM and LC_ALL, then the removals, then the options' own variables. A name listed in both
  // `unset` and `environment` therefore ends up set, and `environment` can override TERM.
  std::map<std::string, std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    // Only the first equals sign separates, so "A=b=c" gives A the value "b=c".
    size_t equals = text.find('=');
    if (equals != std::string::npos)
      variables[text.substr(0, equals)] = text.substr(equals + 1);
  }
  variables["TERM"] = options.term;
  variables["LC_ALL"] = "C.UTF-8";
  // Variables of a terminal multiplexer around the test run say nothing
  // about this terminal.
  variables.erase("TMUX");
  variables.erase("STY");
  for (const std::string& name : options.unset) variables.erase(name);
  for (const auto& [name, value] : options.environment) variables[name] = value;
  std::vector<std::string> result;
  for (const auto& [name, value] : variables) result.push_back(name + "=" + value);
  return result;
}

// What an ISO-8859-1 or -15 terminal shows for the bytes, as UTF-8 for the
// screen, which reads UTF-8 only.
std::string FromLatin(std::string_view bytes, PtyOptions::Encoding encoding) {
  static constexpr std::pair<unsigned char, const char*> kLatin9[] = {
      {0xA4, "€"}, {0xA6, "Š"}, {0xA8, "š"}, {0xB4, "Ž"},
      {0xB8, "ž"}, {0xBC, "Œ"}, {0xBD, "œ"}, {0xBE, "Ÿ"}};
  std::string out;
  for (unsigned char byte : bytes) {
    if (byte < 0x80) {
      out += static_cast<char>(byte);
      continue;
    }
    // The table holds the eight positions where ISO-8859-15 differs from ISO-8859-1; every other
    // byte from 0x80 up has its own value as code point in both sets.
    const auto* change =
        std::find_if(std::begin(kLatin9), std::end(kLatin9),
                     [&](const auto& entry) { return entry.first == byte; });
    if (encoding == PtyOptions::Encoding::kLatin9 && change != std::end(kLatin9)) {
      out += change->second;
      continue;
    }
    // Code points 0x80 to 0xFF take two bytes in UTF-8: the top two bits go into the first and the
    // low six into the second. 0xE4 (ä) becomes 0xC3 0xA4.
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
  }
  return out;
}

// Gives -1 when the headers or the running kernel lack pidfd_open; Pump() and WaitForExitUnread()
// then notice the end by asking at short intervals.
int PidFd(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
}

void DescribeFlags(const char* name, tcflag_t before, tcflag_t after, std::string* out) {
  if (before == after) return;
  char text[96];
  snprintf(text, sizeof text, "%s %#o -> %#o; ", name, static_cast<unsigned>(before),
           static_cast<unsigned>(after));
  *out += text;
}

}  // namespace

PtySession::PtySession(PtyOptions options)
    : screen_(std::make_unique<VtermScreen>(options.columns, options.rows)),
      encoding_(options.encoding) {
  struct winsize size {};
  size.ws_col = static_cast<unsigned short>(options.columns);
  size.ws_row = static_cast<unsigned short>(options.rows);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
    start_error_ = std::string("openpty: ") + std::strerror(errno);
    return;
  }
  // Close-on-exec keeps the session's own descriptors out of the program. The copies dup2 makes on
  // 0, 1 and 2 do not inherit the flag and so survive execve.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Non-blocking reads let Pump() drain the master until nothing is left without hanging on a
  // quiet program.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // Taken before the fork, so the program cannot have changed anything yet; SettingsRestored()
  // compares against this.
  tcgetattr(slave_, &settings_at_start_);

  int stderr_pipe[2] = {-1, -1};
  if (options.separate_stderr && pipe2(stderr_pipe, O_CLOEXEC) != 0) {
    start_error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }

  // Everything the child needs is made before the fork.
  std::vector<std::string> environment = EnvironmentOf(options);
  // The pointers lead into the strings of `environment` and `arguments`, so neither vector may
  // change between here and execve. Both lists end with the null pointer execve requires.
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::vector<std::string> arguments = {options.program};
  arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) {
    start_error_ = std::string("fork: ") + std::strerror(errno);
    return;
  }
  if (pid == 0) {
    // The child: a session of its own with the pty as controlling terminal.
    setsid();
    // Works only after setsid(), because a controlling terminal can be taken only by a session
    // leader that has none. Without it the program would get no SIGWINCH from Resize() and no
    // signals from keys such as Ctrl-C.
    ioctl(slave_, TIOCSCTTY, 0);
    dup2(slave_, STDIN_FILENO);
    dup2(slave_, STDOUT_FILENO);
    dup2(options.separate_stderr ? stderr_pipe[1] : slave_, STDERR_FILENO);
    // Signals a test runner may have blocked or ignored are the program's own.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // execve resets caught signals but passes ignored ones on, hence the explicit default for
    // each. The calls for SIGKILL and SIGSTOP merely fail.
    for (int signal_number = 1; signal_number < NSIG; ++signal_number)
      signal(signal_number, SIG_DFL);
    // Tests end programs by crash signals on purpose: no core files.
    struct rlimit no_core {
      0, 0
    };
    setrlimit(RLIMIT_CORE, &no_core);
    if (options.file_size_limit >= 0) {
      const rlim_t bytes = static_cast<rlim_t>(options.file_size_limit);
      struct rlimit file_size {
        bytes, bytes
      };
      setrlimit(RLIMIT_FSIZE, &file_size);
    }
    // _exit leaves without running the parent's exit handlers or flushing its copied stdio buffers
    // a second time. Started() is true even so: a bad directory shows up as exit status 126, a
    // program that cannot be executed as 127.
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) _exit(126);
    execve(options.program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  pid_ = pid;
  pid_fd_ = PidFd(pid);
  if (options.separate_stderr) {
    // While the parent held this write end, the pipe would never report end of file after the
    // program is gone.
    close(stderr_pipe[1]);
    stderr_fd_ = stderr_pipe[0];
    fcntl(stderr_fd_, F_SETFL, fcntl(stderr_fd_, F_GETFL) | O_NONBLOCK);
  }
  // What the terminal answers (device reports) goes back to the program.
  screen_->SetAnswer([this](std::string_view bytes) { Write(bytes); });
}

PtySession::~PtySession() {
  // A child already reaped by CheckExit() is left alone, since its process number may belong to
  // another process by now. The blocking waitpid after SIGKILL leaves no zombie behind.
  if (pid_ > 0 && !exited_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, &wait_status_, 0);
  }
  for (int fd : {master_, slave_, stderr_fd_, pid_fd_})
    if (fd >= 0) close(fd);
}

void PtySession::CheckExit() {
  if (pid_ <= 0 || exited_) return;
  // WNOHANG makes this a mere question. The call that succeeds also reaps the child, so `exited_`
  // is set once and `wait_status_` keeps its value from then on.
  if (waitpid(pid_, &wait_status_, WNOHANG) == pid_) exited_ = true;
}

void PtySession::Pump(int timeout_ms) {
  struct pollfd fds[3];
  nfds_t count = 0;
  fds[count++] = {master_, POLLIN, 0};
  if (stderr_fd_ >= 0) fds[count++] = {stderr_fd_, POLLIN, 0};
  int pid_slot = -1;
  // The process descriptor is in the set only to wake poll when the program ends; once that has
  // been seen it would stay readable and cut every later wait short.
  if (pid_fd_ >= 0 && !exited_) {
    pid_slot = static_cast<int>(count);
    fds[count++] = {pid_fd_, POLLIN, 0};
  }
  // Without a process descriptor the end is noticed at the next slice.
  int wait = pid_fd_ < 0 && timeout_ms > 10 ? 10 : timeout_ms;
  // A poll interrupted by a signal returns here with nothing taken in; WaitUntil() simply pumps
  // again.
  if (master_ < 0 || poll(fds, count, wait) < 0) return;
  char buffer[65536];
  // Drain all that is there, so that a screen read afterwards is current.
  for (;;) {
    ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) break;
    bytes_written_ += static_cast<size_t>(got);
    const std::string_view bytes(buffer, static_cast<size_t>(got));
    // The log keeps the bytes as the program wrote them; only the screen gets the converted text.
    output_.append(bytes);
    if (encoding_ == PtyOptions::Encoding::kUtf8)
      screen_->Feed(bytes);
    else
      screen_->Feed(FromLatin(bytes, encoding_));
    struct pollfd more {
      master_, POLLIN, 0
    };
    if (poll(&more, 1, 0) <= 0) break;
  }
  if (stderr_fd_ >= 0) {
    struct pollfd error_fd {
      stderr_fd_, POLLIN, 0
    };
    // Once the program has ended and the pipe is empty, poll reports a hang-up without POLLIN,
    // which ends the loop.
    while (poll(&error_fd, 1, 0) > 0 && (error_fd.revents & POLLIN)) {
      ssize_t got = read(stderr_fd_, buffer, sizeof buffer);
      if (got <= 0) break;
      standard_error_.append(buffer, static_cast<size_t>(got));
    }
  }
  (void)pid_slot;
  // Asked last, after the output has been read, so a predicate that sees `exited_` also sees what
  // this round took in.
  CheckExit();
}

bool PtySession::WaitUntil(const std::function<bool()>& predicate,
                           std::chrono::milliseconds deadline) {
  if (master_ < 0) return false;
  Clock::time_point end = Clock::now() + deadline;
  // Takes in what has already arrived, so the first check is not made against an old screen, even
  // with a deadline of zero.
  Pump(0);
  for (;;) {
    if (predicate()) return true;
    // Rounds down to whole milliseconds, so less than one millisecond left counts as expired. With
    // 25 ms left and no output, the waits below are about 10, 10 and 5 ms, and the predicate is
    // asked after each.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left.count() <= 0) return false;
    // A predicate on more than the screen (the tty's input queue, a file)
    // may come true with no output: it is asked again every few
    // milliseconds, not only when output arrives.
    Pump(static_cast<int>(std::min<long>(left.count(), 10)));
  }
}

bool PtySession::WaitForText(std::string_view text, int row,
                             std::chrono::milliseconds deadline) {
  return WaitUntil(
      [&] { return row == 0 ? ScreenContains(text) : RowContains(row, text); }, deadline);
}

bool PtySession::WaitForExit(std::chrono::milliseconds deadline) {
  bool ended = WaitUntil([&] { return exited_; }, deadline);
  if (ended) {
    // The last output may still wait in the pty.
    struct pollfd fd {
      master_, POLLIN, 0
    };
    while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
      // A round that brings no new bytes ends the loop, so it cannot spin on a descriptor that
      // stays readable.
      size_t before = bytes_written_;
      Pump(0);
      if (bytes_written_ == before) break;
    }
  }
  return ended;
}

bool PtySession::ExitedWith(int status) const {
  return exited_ && WIFEXITED(wait_status_) && WEXITSTATUS(wait_status_) == status;
}

bool PtySession::KilledBy(int signal_number) const {
  return exited_ && WIFSIGNALED(wait_status_) && WTERMSIG(wait_status_) == signal_number;
}

bool PtySession::BlockedInWrite() const {
  if (pid_ <= 0 || exited_) return false;
  // The first field of this file is the number of the system call the process is blocked in. For a
  // running process it holds the word "running" instead, so reading a number fails and the answer
  // is false.
  std::ifstream in("/proc/" + std::to_string(pid_) + "/syscall");
  long number = -1;
  return static_cast<bool>(in >> number) && number == SYS_write;
}

bool PtySession::WaitForExitUnread(std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (!exited_ && std::chrono::steady_clock::now() < end) {
    struct pollfd fd {
      pid_fd_, POLLIN, 0
    };
    // poll skips a negative descriptor, so without a process descriptor this is a plain 5 ms pause
    // between two checks. The master is left out on purpose: reading it would make room for a
    // program stuck in a write.
    poll(&fd, 1, 5);
    CheckExit();
  }
  // The end is already known here, so this call just collects the output that was left in the pty.
  return exited_ && WaitForExit();
}

bool PtySession::Stopped() const {
  if (pid_ <= 0 || exited_) return false;
  // The state letter follows the parenthesised command name.
  std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)),
                   std::istreambuf_iterator<char>());
  // Searched from the end because the command name may itself contain parentheses: in "12 (a) b) T
  // 1" the last one precedes the state, which stands two characters on.
  size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'T';
}

void PtySession::Write(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    // The kernel may accept only part of the bytes; the loop then goes on with the rest, and a
    // write interrupted by a signal is repeated.
    ssize_t put = write(master_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

void PtySession::SendKeys(std::string_view bytes) {
  Write(bytes);
}

void PtySession::Mouse(int column, int row, int code, char final_byte) {
  // In the SGR form the final byte tells press from release, M or m, so the button code stays the
  // same for both. A left press at column 5, row 3 is sent as ESC [<0;5;3M.
  Write("\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" +
        std::to_string(row) + final_byte);
}

void PtySession::Click(int column, int row, int button) {
  std::string both = "\x1b[<" + std::to_string(button) + ";" + std::to_string(column) +
                     ";" + std::to_string(row);
  Write(both + "M" + both + "m");
}

void PtySession::MousePress(int column, int row, int button) {
  Mouse(column, row, button, 'M');
}
void PtySession::MouseRelease(int column, int row, int button) {
  Mouse(column, row, button, 'm');
}
void PtySession::MouseDrag(int column, int row, int button) {
  // Adding 32 marks the report as motion: a drag with the left button has code 32, with the right
  // one 34.
  Mouse(column, row, 32 + button, 'M');
}

void PtySession::Resize(int columns, int rows) {
  struct winsize size {};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  // The screen changes size before the kernel is told, so whatever the program redraws on SIGWINCH
  // is read into a screen of the new size.
  screen_->Resize(columns, rows);
  // The kernel sends SIGWINCH to the terminal's foreground process group.
  ioctl(master_, TIOCSWINSZ, &size);
}

void PtySession::Signal(int signal_number) {
  // Nothing is sent once the child has been reaped, as its process number may have been given to
  // another process.
  if (pid_ > 0 && !exited_) kill(pid_, signal_number);
}

bool PtySession::RowContains(int row, std::string_view text) const {
  return Row(row).find(text) != std::string::npos;
}

bool PtySession::ScreenContains(std::string_view text) const {
  // Each row is searched by itself, so text that wraps from one row to the next is not found.
  for (int row = 1; row <= screen_->Rows(); ++row)
    if (RowContains(row, text)) return true;
  return false;
}

bool PtySession::MouseModesOn() const {
  return screen_->MouseOn() || screen_->Mode(1000) || screen_->Mode(1002) ||
         screen_->Mode(1003) || screen_->Mode(1006);
}

struct termios PtySession::SettingsNow() const {
  struct termios now {};
  // Asks through the slave, which the session holds open itself, so this still works after the
  // program has ended.
  tcgetattr(slave_, &now);
  return now;
}

bool PtySession::SettingsRestored(std::string* difference) const {
  struct termios now = SettingsNow();
  std::string out;
  DescribeFlags("c_iflag", settings_at_start_.c_iflag, now.c_iflag, &out);
  DescribeFlags("c_oflag", settings_at_start_.c_oflag, now.c_oflag, &out);
  DescribeFlags("c_cflag", settings_at_start_.c_cflag, now.c_cflag, &out);
  DescribeFlags("c_lflag", settings_at_start_.c_lflag, now.c_lflag, &out);
  // The control characters are compared one by one, and each difference is added with its index
  // and both values, next to the flag words that DescribeFlags() prints in octal.
  for (int i = 0; i < NCCS; ++i) {
    if (settings_at_start_.c_cc[i] != now.c_cc[i])
      out += "c_cc[" + std::to_string(i) + "] " +
             std::to_string(settings_at_start_.c_cc[i]) + " -> " +
             std::to_string(now.c_cc[i]) + "; ";
  }
  if (difference != nullptr) *difference = out;
  return out.empty();
}

}  // namespace test_support
