/*
 * Finds programs in host directories, runs them in place of this process or as a waited-for child,
 * and does the small file and stream work around that. RunAndWait shares running_child and
 * forwarded with the handler PassOn: it blocks SIGTERM and SIGHUP, starts the child through
 * exec::Spawn, stores the pid and only then lets the signals in. Both variables and the signal
 * actions belong to the whole process, so two calls of RunAndWait must not overlap. Names are
 * compared in CP437, while the paths handed to the host are UTF-8.
 */
#include "platform/exec_programs.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/cp437.h"
#include "platform/environment.h"

namespace platform::programs {
namespace {

std::atomic<pid_t> running_child{0};
volatile sig_atomic_t forwarded{0};

// Runs in the middle of other code, so errno is kept for whatever was interrupted. The signal is
// noted even when no child runs, and the test for a pid above 0 matters because kill with 0 would
// reach our whole process group.
void PassOn(int signal_number) {
  int saved_errno = errno;
  pid_t child = running_child.load();
  if (child > 0) kill(child, signal_number);
  forwarded = signal_number;
  errno = saved_errno;
}

void WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t put = write(fd, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    text.remove_prefix(static_cast<size_t>(put));
  }
}

std::string Folded(std::string_view cp437_name) {
  std::string folded(cp437_name);
  // Through uint8_t because plain char may be signed: the byte 0x81 would otherwise be -127.
  for (char& c : folded) c = static_cast<char>(cp437::FoldCase(static_cast<uint8_t>(c)));
  return folded;
}

}  // namespace

bool IsRegularFile(const std::string& host_path) {
  struct stat info {};
  return stat(host_path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool ReadHead(const std::string& host_path, size_t size, std::string* head) {
  int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  head->assign(size, '\0');
  size_t got = 0;
  while (got < size) {
    ssize_t n = read(fd, head->data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  // Cuts off the zero bytes that were never filled: 512 asked of a 100-byte file leaves a head of
  // 100.
  head->resize(got);
  return true;
}

bool FindInHostDirectory(const std::string& host_directory, std::string_view name,
                         std::string* host_path) {
  if (name.empty()) return false;
  // An empty PATH entry means the working directory, as in every shell.
  std::string directory = host_directory.empty() ? "." : host_directory;
  std::string exact = directory + "/" + cp437::ToUtf8(name);
  struct stat info {};
  // lstat looks at the entry itself, so a symbolic link counts as found even when its target is
  // gone.
  if (lstat(exact.c_str(), &info) == 0) {
    *host_path = exact;
    return true;
  }
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return false;
  std::string wanted = Folded(name);
  std::string best;
  while (dirent* entry = readdir(listing)) {
    std::string cp437_name;
    if (!cp437::FromUtf8(entry->d_name, &cp437_name)) continue;
    if (Folded(cp437_name) != wanted) continue;
    // readdir promises no order, so the smallest name keeps the choice repeatable: of "Edit" and
    // "EDIT" the latter wins, 'D' (0x44) sorting before 'd' (0x64).
    if (best.empty() || std::string_view(entry->d_name) < best) best = entry->d_name;
  }
  closedir(listing);
  if (best.empty()) return false;
  *host_path = directory + "/" + best;
  return true;
}

int ReplaceProcess(const std::string& host_path,
                   const std::vector<std::string>& arguments) {
  std::vector<std::string> owned = arguments;
  std::vector<char*> argv;
  for (std::string& argument : owned) argv.push_back(argument.data());
  argv.push_back(nullptr);
  execv(host_path.c_str(), argv.data());
  return errno;
}

int RunAndWait(const exec::SpawnRequest& request, int* exit_status,
               int* forwarded_signal) {
  struct sigaction ignore {
  }, pass_on{}, old_interrupt{}, old_quit{}, old_term{}, old_hangup{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  pass_on.sa_handler = PassOn;
  sigemptyset(&pass_on.sa_mask);
  // Ignored in this process only: Spawn puts every signal back to its default in the child.
  sigaction(SIGINT, &ignore, &old_interrupt);
  sigaction(SIGQUIT, &ignore, &old_quit);

  // Blocked from before the start until the child is known, so a signal in
  // between is passed on instead of lost.
  sigset_t termination, previous_mask;
  sigemptyset(&termination);
  sigaddset(&termination, SIGTERM);
  sigaddset(&termination, SIGHUP);
  sigprocmask(SIG_BLOCK, &termination, &previous_mask);
  // Cleared while both signals are blocked and before PassOn is installed, so neither an old value
  // is reported nor a new one wiped out.
  forwarded = 0;
  sigaction(SIGTERM, &pass_on, &old_term);
  sigaction(SIGHUP, &pass_on, &old_hangup);

  pid_t child = 0;
  int result = exec::Spawn(request, &child);
  if (result == 0) running_child = child;
  // A signal held back so far is delivered here, which is why the pid has to be stored first.
  // After a failed start PassOn finds 0 and only notes the signal.
  sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
  if (result == 0) {
    *exit_status = exec::ExitStatusOf(exec::WaitFor(child));
    // The child has been waited for and its pid may be reused, so PassOn must no longer send to
    // it.
    running_child = 0;
  }
  sigaction(SIGTERM, &old_term, nullptr);
  sigaction(SIGHUP, &old_hangup, nullptr);
  sigaction(SIGINT, &old_interrupt, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  *forwarded_signal = forwarded;
  return result;
}

void EndBySignal(int signal_number) {
  // Default action first, then unblocking: a handler still in place would catch the raise, and a
  // blocked signal would merely stay pending.
  signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  // Reached only when the default action does not end the process; SIGTERM (15) would give 143, as
  // a shell reports it.
  _exit(128 + signal_number);
}

bool MakeScratchDirectory(std::string* host_path) {
  const std::string base = GetEnvironment("TMPDIR").value_or("");
  std::string pattern =
      (base.empty() ? std::string("/tmp") : base) + "/caldern-comspec-XXXXXX";
  // mkdtemp replaces the six X's in the string itself, so afterwards the pattern is the name of
  // the new directory.
  if (mkdtemp(pattern.data()) == nullptr) return false;
  *host_path = pattern;
  return true;
}

void RemoveTree(const std::string& host_path) {
  // With an error code given, remove_all reports a failure there instead of throwing; what cannot
  // be removed stays behind.
  std::error_code ignored;
  std::filesystem::remove_all(host_path, ignored);
}

bool WriteHostFile(const std::string& host_path, std::string_view bytes) {
  int fd = open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  WriteAll(fd, bytes);
  return close(fd) == 0;
}

bool ReadHostFile(const std::string& host_path, std::string* bytes) {
  struct stat info {};
  if (stat(host_path.c_str(), &info) != 0) return false;
  return ReadHead(host_path, static_cast<size_t>(info.st_size), bytes);
}

void WriteStandardOutput(std::string_view text) {
  WriteAll(STDOUT_FILENO, text);
}
void WriteStandardError(std::string_view text) {
  WriteAll(STDERR_FILENO, text);
}

void WaitForLine() {
  char c = 0;
  for (;;) {
    // One byte at a time, so that input after the end of the line is left for the next reader.
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || c == '\n' || c == '\r') return;
  }
}

bool AtTerminal() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDERR_FILENO) == 1;
}

}  // namespace platform::programs
