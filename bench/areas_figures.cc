// caldern-areas check over a BBS of 1,000 and of 10,000 areas, each with
// its own directory of ten files and a FILES.BBS listing them:
//   - the time per area on 10,000 beside that on 1,000 (linear: ratio 1.3);
//   - the time on 10,000 beside find listing the same directories plus
//     wc -l over the same lists, their output into files (ratio 2), with
//     their starts (the same on an empty directory and an empty list) and
//     without them;
//   - the time on 3,000 areas whose filearea.ctl names every directory and
//     list in another case than the disc holds them (AREAS\A1\FILES.BBS
//     beside areas/a1/files.bbs): the cost of the case-insensitive look-up
//     in a batch.
// Each time is the median of five runs. Output: one line per figure,
// tab-separated: name, value, unit, reference, aim, what the reference is.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "areas/run.h"
#include "bench/reference_tools.h"
#include "platform/dos/dos.h"

namespace {
namespace fs = std::filesystem;

constexpr int kRuns = 5;

// `areas` areas; with `other_case` the disc spells the area directories,
// their lists and files in lower case, which filearea.ctl and the lists do
// not.
std::string MakeBbs(int areas, bool other_case = false) {
  const std::string top = bench::MadeTemporaryDirectory("areas-bench");
  const std::string holder = other_case ? "/MAX/areas/" : "/MAX/AREAS/";
  fs::create_directories(top + holder);
  std::ofstream(top + "/CALDERN.PAR") << "DOS\r\nVI\r\nC:\\MAX\r\nC:\\CDFILES\r\n";
  std::ofstream ctl(top + "/MAX/filearea.ctl", std::ios::binary);
  for (int n = 1; n <= areas; ++n) {
    const std::string name = "A" + std::to_string(n);
    ctl << "FileArea " << n << "\r\n\tACS\tNormal\r\n\tDesc\tBereich " << n
        << "\r\n\tDownload\tAreas\\" << name << "\\\r\n\tUpload\tAreas\\" << name
        << "\\\r\nEnd FileArea\r\n\r\n";
    const std::string dir = top + holder + (other_case ? "a" + name.substr(1) : name);
    fs::create_directories(dir);
    std::ofstream list(dir + (other_case ? "/files.bbs" : "/FILES.BBS"),
                       std::ios::binary);
    for (int f = 0; f < 10; ++f) {
      const std::string file = "FILE" + std::to_string(f) + ".ZIP";
      list << file << "  Datei " << f << "\r\n";
      std::ofstream(dir + "/" + (other_case ? "file" + std::to_string(f) + ".zip" : file))
          << "x";
    }
  }
  return top;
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
  return bench::Median(times);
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

// find over the BBS's area directories and wc -l over its lists, their
// output into files in the tree's top; `empty` runs them on an empty
// directory and an empty list instead: their start.
std::vector<std::string> Reference(const std::string& top, bool empty) {
  const std::string script =
      empty ? "find \"$1\"/EMPTY > \"$1\"/find.out && wc -l \"$1\"/EMPTY/LIST > "
              "\"$1\"/wc.out"
            : "find \"$1\"/MAX/AREAS > \"$1\"/find.out && wc -l "
              "\"$1\"/MAX/AREAS/*/FILES.BBS > \"$1\"/wc.out";
  return {"sh", "-c", script, "sh", top};
}

}  // namespace

int main() {
  const std::string small = MakeBbs(1000);
  const std::string large = MakeBbs(10000);
  const std::string other_case = MakeBbs(3000, true);
  bench::Figure("areas check (3,000 areas in another case)",
                CheckSeconds(other_case) * 1e3, "ms", std::nullopt, "report",
                "directories, lists and files in lower case on the disc");
  const double small_seconds = CheckSeconds(small);
  const double large_seconds = CheckSeconds(large);
  fs::create_directories(large + "/EMPTY");
  std::ofstream(large + "/EMPTY/LIST");
  bool reference_ran = true;
  const double reference_seconds = Seconds([&] {
    reference_ran = reference_ran && bench::RunTool(Reference(large, false), "/dev/null");
  });
  const std::optional<double> start =
      bench::StartSeconds(Reference(large, true), "/dev/null");

  bench::Figure("areas check per area (10,000 areas)", large_seconds / 10000 * 1e6, "us",
                small_seconds / 1000 * 1e6, "ratio <= 1.3",
                "the same per area on 1,000 areas");
  const std::string what = "find over the directories and wc -l over the lists > FILE";
  if (reference_ran && start) {
    bench::Figure("areas check (10,000 areas)", large_seconds * 1e3, "ms",
                  reference_seconds * 1e3, "ratio <= 2", what + "; their start included");
    bench::Figure("areas check (10,000 areas) start apart", large_seconds * 1e3, "ms",
                  (reference_seconds - *start) * 1e3, "ratio <= 2",
                  what + "; less their start");
    bench::Figure("process start: sh, find and wc", *start * 1e3, "ms", std::nullopt,
                  "report", "the same on an empty directory and list, median");
  } else {
    bench::Figure("areas check (10,000 areas)", large_seconds * 1e3, "ms", std::nullopt,
                  "ratio <= 2", "find or wc not there");
  }
  std::error_code ignored;
  fs::remove_all(small, ignored);
  fs::remove_all(large, ignored);
  fs::remove_all(other_case, ignored);
  return 0;
}
