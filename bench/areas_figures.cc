// caldern-areas check over a BBS of 1,000 and of 10,000 areas, each with
// its own directory of ten files and a FILES.BBS listing them:
//   - the time per area on 10,000 beside that on 1,000 (linear: ratio 1.3);
//   - the time on 10,000 beside find listing the same directories plus
//     wc -l over the same lists (ratio 2).
// Each time is the median of five runs. Output: one line per figure,
// tab-separated: name, value, unit, reference, aim, what the reference is.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "areas/run.h"
#include "platform/dos/dos.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

constexpr int kRuns = 5;

std::string MakeBbs(int areas) {
  const char* tmp = getenv("TMPDIR");
  std::string top =
      std::string(tmp != nullptr ? tmp : "/tmp") + "/caldern-areas-bench-XXXXXX";
  if (mkdtemp(top.data()) == nullptr) std::abort();
  fs::create_directories(top + "/MAX/AREAS");
  std::ofstream(top + "/CALDERN.PAR") << "DOS\r\nVI\r\nC:\\MAX\r\nC:\\CDFILES\r\n";
  std::ofstream ctl(top + "/MAX/filearea.ctl", std::ios::binary);
  for (int n = 1; n <= areas; ++n) {
    const std::string name = "A" + std::to_string(n);
    ctl << "FileArea " << n << "\r\n\tACS\tNormal\r\n\tDesc\tBereich " << n
        << "\r\n\tDownload\tAreas\\" << name << "\\\r\n\tUpload\tAreas\\" << name
        << "\\\r\nEnd FileArea\r\n\r\n";
    const std::string dir = top + "/MAX/AREAS/" + name;
    fs::create_directories(dir);
    std::ofstream list(dir + "/FILES.BBS", std::ios::binary);
    for (int f = 0; f < 10; ++f) {
      const std::string file = "FILE" + std::to_string(f) + ".ZIP";
      list << file << "  Datei " << f << "\r\n";
      std::ofstream(dir + "/" + file) << "x";
    }
  }
  return top;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

template <typename Work>
double Seconds(Work work) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return Median(times);
}

double CheckSeconds(const std::string& top) {
  std::string error;
  platform::dos::Reset();
  if (!platform::dos::ConfigureDrives("C=" + top, &error)) std::abort();
  return Seconds([] {
    areas::Output output;
    if (areas::RunOnDrives({"check", "--quiet"}, &output) != 0) std::abort();
  });
}

bool RunShell(const std::string& script, const std::string& argument) {
  std::vector<std::string> arguments = {"sh", "-c", script, "sh", argument};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "sh", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
  const std::string small = MakeBbs(1000);
  const std::string large = MakeBbs(10000);
  const double small_seconds = CheckSeconds(small);
  const double large_seconds = CheckSeconds(large);
  const std::string reference_script =
      "find \"$1\"/MAX/AREAS > /dev/null && wc -l \"$1\"/MAX/AREAS/*/FILES.BBS > "
      "/dev/null";
  bool reference_ran = true;
  const double reference_seconds = Seconds(
      [&] { reference_ran = reference_ran && RunShell(reference_script, large); });

  std::printf(
      "areas check per area (10,000 areas)\t%.3f\tus\t%.3f\tratio <= 1.3\t"
      "the same per area on 1,000 areas\n",
      large_seconds / 10000 * 1e6, small_seconds / 1000 * 1e6);
  if (reference_ran)
    std::printf(
        "areas check (10,000 areas)\t%.1f\tms\t%.1f\tratio <= 2\t"
        "find over the directories and wc -l over the lists\n",
        large_seconds * 1e3, reference_seconds * 1e3);
  else
    std::printf(
        "areas check (10,000 areas)\t%.1f\tms\t\tratio <= 2\tfind or wc not there\n",
        large_seconds * 1e3);
  std::error_code ignored;
  fs::remove_all(small, ignored);
  fs::remove_all(large, ignored);
  return 0;
}
