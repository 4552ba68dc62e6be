/*
 * Runs outside tools with their output in a file, times them and prints the results as
 * tab-separated lines. StartSeconds repeats TimeTool, which puts a clock around RunTool; a failed
 * run passes up through both as an empty value, not as a time.
 */
#include "bench/reference_tools.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

extern char** environ;

namespace bench {

std::string MadeTemporaryDirectory(const std::string& name) {
  const char* tmp = getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr ? tmp : "/tmp") + "/caldern-" + name + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  return pattern;
}

bool RunTool(const std::vector<std::string>& arguments, const std::string& output) {
  std::vector<char*> argv;
  // The pointers borrow from arguments, which must hold at least the program's name, as argv[0] is
  // what posix_spawnp looks up along PATH.
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const bool started =
      posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status;
  // The order matters: status is set only once waitpid has succeeded. An exit code of 1 still
  // counts as a run, while death by a signal does not.
  return started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) != 127;
}

std::optional<double> TimeTool(const std::vector<std::string>& arguments,
                               const std::string& output) {
  const auto start = std::chrono::steady_clock::now();
  if (!RunTool(arguments, output)) return std::nullopt;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::optional<double> StartSeconds(const std::vector<std::string>& arguments,
                                   const std::string& output, int runs) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const std::optional<double> time = TimeTool(arguments, output);
    // One failed run discards the times gathered so far.
    if (!time) return std::nullopt;
    times.push_back(*time);
  }
  return Median(times);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // Of 21 values this takes index 10, the middle one; of 4 it takes index 2, the upper of the
  // middle two.
  return values[values.size() / 2];
}

void Figure(const std::string& name, std::optional<double> value, const std::string& unit,
            std::optional<double> reference, const std::string& aim,
            const std::string& reference_name) {
  // Enough digits for microseconds and for millions of bytes alike.
  auto text = [](std::optional<double> v) {
    // A missing value leaves its field empty but keeps the tabs, so the columns stay in place.
    if (!v) return std::string();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4g", *v);
    // %.4g would turn 20000 into "2e+04"; from 10000 upwards the number is written out whole.
    if (*v >= 10000) std::snprintf(buffer, sizeof buffer, "%.0f", *v);
    return std::string(buffer);
  };
  std::printf("%s\t%s\t%s\t%s\t%s\t%s\n", name.c_str(), text(value).c_str(), unit.c_str(),
              text(reference).c_str(), aim.c_str(), reference_name.c_str());
  // Output to a pipe is buffered in blocks; flushing passes each line on at once and keeps it if
  // the program aborts later.
  std::fflush(stdout);
}

}  // namespace bench
