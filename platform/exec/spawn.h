// Starting a child process without a shell: one place that sets up
// posix_spawn the way a DOS program expected its child to start (default
// signal handling, nothing blocked, a working directory of its own).
// Used by the launcher (RunComspec) and by caldern-comspec (DOSBox).
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::exec {

struct SpawnRequest {
  std::string program;  // a host path, or a name looked up in PATH
  bool search_path = false;
  std::vector<std::string> arguments;  // argv, argv[0] included
  std::string working_directory;       // empty: ours
  // Variables set in the child's environment in addition to ours
  // ("NAME=VALUE"; a name already set is replaced).
  std::vector<std::string> extra_environment;
  // Standard output and standard error go to this host file (created or
  // emptied); empty: the child shares ours.
  std::string output_file;
  // Standard input from this descriptor (the read end of a pipe); -1: ours.
  int input_descriptor = -1;
};

// Starts the child with every signal at its default action and an empty
// signal mask, whatever we ignore or block. Gives 0 and the pid, or the
// errno of the failed start (ENOENT for a program that is not there).
int Spawn(const SpawnRequest& request, pid_t* pid);

// Waits for the child, going on after interrupted waits. Gives the raw wait
// status, or -1 when there is no such child.
int WaitFor(pid_t pid);

// The exit status a shell would report for a raw wait status: the exit code,
// or 128 + the signal.
int ExitStatusOf(int wait_status);

// ---- The child that signals are passed on to ------------------------------

// CALDERN while COMSPEC runs and caldern-comspec while its program runs
// pass a termination signal that reaches them on to the child: one child at
// a time, whose pid the signal handlers read (signals::PassedOnTo).

// Starts the child as Spawn does and makes it the one signals::PassedOnTo
// names. The
// signals in `passed_on` stay blocked from before the start until then, so
// that one coming in between is passed on instead of lost; the mask found is
// then put back. With `arrived`, a signal noted there (non-zero) before the
// start means nothing starts: EINTR. Else 0, or the errno of the start.
int SpawnPassingOn(const SpawnRequest& request, const sigset_t& passed_on,
                   const volatile sig_atomic_t* arrived, pid_t* pid);
// Waits for that child (WaitFor) and ends the passing on.
int WaitPassingOn(pid_t pid);

// The DOS error number of a failed start (an errno from Spawn or execv), as
// DOS's EXEC gave it: 2 for a program (or its interpreter) that is not
// there, 3 for a path that leads nowhere, 5 for one that may not be run, 8
// when memory runs out, 11 for a file that is no program.
int DosErrorOfStart(int host_errno);

}  // namespace platform::exec
