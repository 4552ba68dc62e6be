// The built caldern-areas (or caldern) started as a child of the test on a
// drive tree, its output kept in files, so that a test can end it by a
// signal at a moment of its choice and look at what it left.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_support {

struct StartedChild {
  pid_t pid = -1;
  std::string out_path;
  std::string err_path;
};

// Starts `program` with the arguments in `directory`, with CALDERN_DRIVES
// and standard output and error into the two files (stdin /dev/null).
inline StartedChild StartChild(const std::string& program,
                               const std::vector<std::string>& arguments,
                               const std::string& directory, const std::string& drives,
                               const std::string& out_path, const std::string& err_path) {
  StartedChild started{-1, out_path, err_path};
  started.pid = fork();
  if (started.pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || chdir(directory.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    setenv("CALDERN_DRIVES", drives.c_str(), 1);
    // The signals the test sends reach the program's own handlers.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return started;
}

// The child's status: its exit status, or 128 + the signal that ended it.
inline int WaitForChild(const StartedChild& child) {
  int status = 0;
  if (waitpid(child.pid, &status, 0) != child.pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace test_support
