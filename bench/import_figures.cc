// The CD-ROM import's areas on a BBS of real size: MakeCdAreas for 1,000
// and for 10,000 new areas, each with its list copied from the CD.
//   - the time per area on 10,000 beside that on 1,000 (linear: ratio 1.3);
//   - the time per area on 10,000 (at most 100 us);
//   - the system calls per area, counted by strace -f -c over an import of
//     2,000 areas less one of 1,000 (at most 15), when strace is there;
//   - beside the time per area, the kernel's own share: a lean loop of the
//     calls no import can do without (mkdir, the block's write, the list's
//     open, read and write, the temporary's create, two closes, the rename)
//     on the same 10,000 areas, so that a machine whose file system alone
//     takes more than the aim shows it.
// Each time is the median of five runs, each into a fresh list directory
// and an empty filearea.ctl. Output: one line per figure, tab-separated:
// name, value, unit, reference, aim, what the reference is.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/reference_tools.h"
#include "fileareas/bbs_layout.h"
#include "fileareas/cd_areas.h"
#include "fileareas/cd_dialogue.h"
#include "fileareas/cd_scan.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "settings/tool_parameters.h"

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
  static std::string MadeTop() { return bench::MadeTemporaryDirectory("import-bench"); }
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

double SecondsPerArea(Scene& scene, int areas) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = std::chrono::steady_clock::now();
    scene.Import(areas);
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return bench::Median(times) / areas;
}

// The kernel's part of an area, without any of the program's checks: the
// same files, the same sizes, each area's list directory new.
double LeanSecondsPerArea(int areas) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const std::string top = bench::MadeTemporaryDirectory("import-lean");
    const std::string list = top + "/FILES.BBS";
    std::ofstream(list, std::ios::binary)
        << "DOOM.ZIP  Spiel\r\nPAC.ZIP   Noch ein Spiel\r\n";
    const int ctl = ::open((top + "/filearea.ctl").c_str(), O_WRONLY | O_CREAT, 0666);
    const std::string block(219, 'x');
    char bytes[4096];
    const auto start = std::chrono::steady_clock::now();
    for (int number = 1; number <= areas; ++number) {
      const std::string directory = top + "/" + std::to_string(number);
      const std::string temporary = directory + "/.FILES.BBS.~1";
      if (::mkdir(directory.c_str(), 0777) != 0 ||
          ::write(ctl, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
        std::abort();
      const int in = ::open(list.c_str(), O_RDONLY);
      const int out = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
      const ssize_t got = ::read(in, bytes, sizeof bytes);
      if (in < 0 || out < 0 || got <= 0 || ::write(out, bytes, got) != got) std::abort();
      ::close(in);
      ::close(out);
      if (::rename(temporary.c_str(), (directory + "/FILES.BBS").c_str()) != 0)
        std::abort();
    }
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    ::close(ctl);
    std::error_code ignored;
    fs::remove_all(top, ignored);
  }
  return bench::Median(times) / areas;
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
  long calls = -1;
  if (bench::RunTool({"strace", "-f", "-c", "-o", summary, self, "--import",
                      std::to_string(areas), top},
                     "/dev/null")) {
    // The summary's last line: "100.00  seconds  usecs/call  calls  errors  total".
    std::ifstream in(summary);
    std::string line, last;
    while (std::getline(in, line))
      if (line.find("total") != std::string::npos) last = line;
    std::istringstream words(last);
    std::string percent, seconds, per_call;
    if (!(words >> percent >> seconds >> per_call >> calls)) calls = -1;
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
  bench::Figure("import per area (10,000 areas)", large * 1e6, "us", small * 1e6,
                "ratio <= 1.3", "the same per area on 1,000 areas");
  const double lean = LeanSecondsPerArea(10000);
  bench::Figure("import per area (10,000 areas) alone", large * 1e6, "us", lean * 1e6,
                "<= 100",
                "the kernel's part alone: a lean loop of the calls each area needs");
  const std::string self = fs::canonical("/proc/self/exe").string();
  const long one = SystemCalls(self, 1000), two = SystemCalls(self, 2000);
  const bool counted = one >= 0 && two >= 0;
  bench::Figure(
      "import system calls per area",
      counted ? std::optional(static_cast<double>(two - one) / 1000) : std::nullopt,
      "calls", std::nullopt, "<= 15",
      counted ? "strace -f -c: 2,000 areas less 1,000" : "strace not installed");
  return 0;
}
