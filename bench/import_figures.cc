// The CD-ROM import's areas on a BBS of real size: MakeCdAreas for 1,000
// and for 10,000 new areas, each with its list copied from the CD.
//   - the time per area on 10,000 beside that on 1,000 (linear: ratio 1.3);
//   - the time per area on 10,000 (at most 100 us);
//   - the system calls per area, counted by strace -f -c over an import of
//     2,000 areas less one of 1,000 (at most 15), when strace is there.
// Each time is the median of five runs, each into a fresh list directory
// and an empty filearea.ctl. Output: one line per figure, tab-separated:
// name, value, unit, reference, aim, what the reference is.
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fileareas/bbs_layout.h"
#include "fileareas/cd_dialogue.h"
#include "fileareas/cd_import.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "settings/tool_parameters.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;
namespace dos = platform::dos;

constexpr int kRuns = 5;

// C is the BBS, F a CD of one directory whose list every area copies: the
// cost measured is the area's, not the CD's.
struct Scene {
  std::string top;
  bool keep;      // the tree is removed by whoever made its top
  int lists = 0;  // list directories made so far, one per import
  explicit Scene(std::string given = "") : top(std::move(given)), keep(!top.empty()) {
    if (top.empty()) top = MadeTop();
    fs::create_directories(top + "/c/MAX/etc");
    fs::create_directories(top + "/f/CD/GAMES");
    std::ofstream(top + "/f/CD/GAMES/FILES.BBS", std::ios::binary)
        << "DOOM.ZIP  Spiel\r\nPAC.ZIP   Noch ein Spiel\r\n";
    std::string error;
    dos::Reset();
    if (!dos::ConfigureDrives("C=" + top + "/c;F=" + top + "/f", &error)) std::abort();
    platform::headless::Start();
    settings::ToolParameters().MaxDir = "C:\\MAX";
    settings::TrustMaxDirDrive();  // as the program does once it has MaxDir
    platform::headless::Line("F");
    if (!fileareas::AskSearchDrive()) std::abort();
  }
  ~Scene() {
    std::error_code ignored;
    if (!keep) fs::remove_all(top, ignored);
  }
  static std::string MadeTop() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/caldern-import-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }
  // One import of `areas` areas into a fresh list directory.
  void Import(int areas) {
    const std::string lists_name = "L" + std::to_string(++lists);
    fs::create_directories(top + "/c/" + lists_name);
    settings::ToolParameters().CdListDir = "C:\\" + lists_name;
    if (dos::ReplaceFile(fileareas::BbsControlFile("filearea.ctl"), "") != dos::kOk)
      std::abort();
    const std::vector<std::string> directories(areas, "F:\\CD\\GAMES\\");
    fileareas::SharedAnswers answers{1, "CD1", "NORMAL", "C:\\MAX\\UPLOAD\\"};
    fileareas::MakeCdAreas(directories, answers);
  }
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double SecondsPerArea(Scene& scene, int areas) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    scene.Import(areas);
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return Median(times) / areas;
}

// The calls strace counts over this program run as `--import AREAS TOP`;
// -1 when strace cannot be run. The tree is removed here, outside the
// count.
long SystemCalls(const std::string& self, int areas) {
  const std::string top = Scene::MadeTop();
  char summary[] = "/tmp/caldern-strace-XXXXXX";
  const int fd = mkstemp(summary);
  if (fd < 0) return -1;
  close(fd);
  std::vector<std::string> arguments = {
      "strace", "-f", "-c", "-o", summary, self, "--import", std::to_string(areas), top};
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const bool started =
      posix_spawnp(&pid, "strace", &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  long calls = -1;
  if (started && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
      WEXITSTATUS(status) == 0) {
    // The summary's last line: "100.00  seconds  usecs/call  calls  errors  total".
    std::ifstream in(summary);
    std::string line, last;
    while (std::getline(in, line))
      if (line.find("total") != std::string::npos) last = line;
    std::istringstream words(last);
    std::string percent, seconds, per_call;
    if (words >> percent >> seconds >> per_call >> calls) {
    } else {
      calls = -1;
    }
  }
  unlink(summary);
  std::error_code ignored;
  fs::remove_all(top, ignored);
  return calls;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--import") == 0) {
    Scene scene(argv[3]);
    scene.Import(std::atoi(argv[2]));
    return 0;
  }
  double small = 0, large = 0;
  {
    Scene scene;
    small = SecondsPerArea(scene, 1000);
    large = SecondsPerArea(scene, 10000);
  }
  std::printf(
      "import per area (10,000 areas)\t%.2f\tus\t%.2f\tratio <= 1.3\t"
      "the same per area on 1,000 areas\n",
      large * 1e6, small * 1e6);
  std::printf("import per area (10,000 areas) alone\t%.2f\tus\t\t<= 100\t\n",
              large * 1e6);
  const std::string self = fs::canonical("/proc/self/exe").string();
  const long one = SystemCalls(self, 1000), two = SystemCalls(self, 2000);
  if (one >= 0 && two >= 0)
    std::printf("import system calls per area\t%.1f\tcalls\t\t<= 15\t\n",
                static_cast<double>(two - one) / 1000);
  else
    std::printf("import system calls per area\t\tcalls\t\t<= 15\tstrace not installed\n");
  return 0;
}
