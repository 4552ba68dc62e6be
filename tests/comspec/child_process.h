// Runs a built program as a child for the command interpreter's tests: its
// working directory, extra environment variables and standard input given,
// its standard output, standard error and exit status collected.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace comspec_test {

struct ChildRun {
  int status = -1;  // exit status, or 128 + the signal
  std::string out, err;
};

struct ChildLaunch {
  std::vector<std::string> arguments;  // argv; [0] is the program's path
  std::string working_directory;
  std::vector<std::pair<std::string, std::string>> set;  // NAME, VALUE
  std::vector<std::string> unset;
  std::string input;
};

inline std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// A child started and not yet waited for. It leads a process group of its
// own, as a terminal's foreground job does, so that a test can send it what
// Ctrl+C sends.
struct RunningChild {
  pid_t pid = -1;
  std::string scratch;
};

inline RunningChild StartChild(const ChildLaunch& launch) {
  RunningChild child;
  child.scratch = std::filesystem::temp_directory_path() / "comspec-child-XXXXXX";
  if (mkdtemp(child.scratch.data()) == nullptr) return child;
  std::string in_path = child.scratch + "/in", out_path = child.scratch + "/out",
              err_path = child.scratch + "/err";
  std::ofstream(in_path, std::ios::binary) << launch.input;

  child.pid = fork();
  if (child.pid == 0) {
    setpgid(0, 0);
    int in = open(in_path.c_str(), O_RDONLY);
    int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    if (!launch.working_directory.empty() && chdir(launch.working_directory.c_str()) != 0)
      _exit(126);
    for (const auto& [name, value] : launch.set) setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& name : launch.unset) unsetenv(name.c_str());
    std::vector<char*> argv;
    for (const std::string& argument : launch.arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  setpgid(child.pid, child.pid);
  return child;
}

inline ChildRun FinishChild(RunningChild& child) {
  ChildRun run;
  if (child.pid <= 0) return run;
  int raw = 0;
  waitpid(child.pid, &raw, 0);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  run.out = Slurp(child.scratch + "/out");
  run.err = Slurp(child.scratch + "/err");
  std::error_code ignored;
  std::filesystem::remove_all(child.scratch, ignored);
  return run;
}

inline ChildRun RunChild(const ChildLaunch& launch) {
  RunningChild child = StartChild(launch);
  return FinishChild(child);
}

inline std::string ComspecPath() {
  return std::string(CALDERN_BIN_DIR) + "/caldern-comspec";
}

// Whether DOSBox can be started here; the DOSBox tests are skipped without it.
inline bool DosboxInstalled() {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');)
    if (access((directory + "/dosbox").c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace comspec_test
