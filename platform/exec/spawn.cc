/*
 * Starts child processes through posix_spawn, waits for them, and turns the results into
 * shell-style statuses or DOS error numbers. Spawn and WaitFor do the bare work; SpawnPassingOn
 * and WaitPassingOn wrap them and share the child's pid with the signal handlers through the
 * signals module. A successful SpawnPassingOn is to be followed by WaitPassingOn, which clears
 * that pid.
 */
#include "platform/exec/spawn.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/process/signals.h"

extern char** environ;

namespace platform::exec {
namespace {

// Our environment with the request's variables put in, as owned strings.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
  std::vector<std::string> result;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view line(*entry);
    bool replaced = false;
    for (const std::string& variable : extra) {
      size_t name_end = variable.find('=');
      // The comparison takes in the '=', so that one name cannot match a longer one: for
      // "TERM=dumb" name_end is 4 and five characters are compared, which drops "TERM=xterm" but
      // keeps "TERMINFO=x".
      if (line.substr(0, name_end + 1) ==
          std::string_view(variable).substr(0, name_end + 1))
        replaced = true;
    }
    if (!replaced) result.emplace_back(line);
  }
  result.insert(result.end(), extra.begin(), extra.end());
  return result;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  // These point into the strings themselves, so the vector must stay alive and unchanged until the
  // spawn call returns.
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

int Spawn(const SpawnRequest& request, pid_t* pid) {
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_init(&actions);

  // A handler of ours is reset by exec anyway, but an ignored signal would
  // stay ignored in the child: SIGINT and SIGQUIT are ignored while we wait,
  // and the child must still end on Ctrl+C. So every signal starts at its
  // default, with nothing blocked.
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // The child carries out these actions in the order added, so a relative output_file is opened
  // from the new directory.
  if (!request.working_directory.empty())
    posix_spawn_file_actions_addchdir_np(&actions, request.working_directory.c_str());
  if (request.input_descriptor >= 0)
    posix_spawn_file_actions_adddup2(&actions, request.input_descriptor, STDIN_FILENO);
  if (!request.output_file.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, request.output_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Duplicating the descriptor just opened makes both streams share one file position; two
    // separate opens would overwrite each other's text.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }

  std::vector<std::string> arguments = request.arguments;
  std::vector<std::string> environment = ChildEnvironment(request.extra_environment);
  std::vector<char*> argv = Pointers(arguments);
  std::vector<char*> envp = Pointers(environment);

  int result = request.search_path ? posix_spawnp(pid, request.program.c_str(), &actions,
                                                  &attributes, argv.data(), envp.data())
                                   : posix_spawn(pid, request.program.c_str(), &actions,
                                                 &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return result;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

int ExitStatusOf(int wait_status) {
  if (wait_status < 0) return -1;
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  // A child ended by SIGTERM (15) gives 143, while one that exits with 3 gives 3.
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

int SpawnPassingOn(const SpawnRequest& request, const sigset_t& passed_on,
                   const volatile sig_atomic_t* arrived, pid_t* pid) {
  sigset_t previous;
  sigprocmask(SIG_BLOCK, &passed_on, &previous);
  // The flag is read with the signals already blocked, so none can arrive unseen between this
  // check and PassOnTo. Spawn gives the child an empty mask, so it does not inherit the block.
  const int result = arrived != nullptr && *arrived != 0 ? EINTR : Spawn(request, pid);
  if (result == 0) signals::PassOnTo(*pid);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

int WaitPassingOn(pid_t pid) {
  const int status = WaitFor(pid);
  signals::EndPassingOn();
  return status;
}

int DosErrorOfStart(int host_errno) {
  switch (host_errno) {
    case ENOEXEC:
      return dos::kBadFormat;
    case ENOMEM:
    // Arguments and environment too large for the system count as a lack of memory too.
    case E2BIG:
      return dos::kNotEnoughMemory;
    default:
      // Not there, a path that leads nowhere, not allowed: as for opening it.
      return dos::DosErrorOf(dos::Operation::kOpen, host_errno);
  }
}

}  // namespace platform::exec
