// The upload's look-up (FindAreaDirectory) over filearea.ctl of 1,000,
// 10,000, 100,000 and 1,000,000 areas, the area sought once at the end and
// once in the middle, beside grep finding the same line:
//   grep -c -m 1 -x -F 'Area N<CR>' filearea.ctl > FILE
// Its count goes into a file: with the output on /dev/null GNU grep may stop
// at the first match of anything, which would flatter it. Both stop at the
// area's own line, so the key in the middle costs both the same half.
// grep's start (an empty run right after each run) is measured apart; each
// ratio is given with grep's start in the reference and without it (none
// where grep's work is lost in the noise of its start). The series shows
// whether the look-up stays linear where grep does. Then the four syntaxes of
// filearea.ctl (Area or FileArea, CR LF or LF) on 30,000 areas, key at the
// end.
//
// Each time is the median of runs taking turns with grep's, so that a busy
// moment of the machine falls on both. Output: one figure line each
// (bench/run-bench reads it).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/reference_tools.h"
#include "fileareas/area_block.h"
#include "fileareas/area_lookup.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "settings/tool_parameters.h"

namespace {
namespace fs = std::filesystem;
namespace dos = platform::dos;

// Area numbers are 16 bits: the other blocks take every number but the key's.
constexpr int16_t kKey = 32000;

struct Syntax {
  bool file_area;  // Maximus 3's FileArea blocks, else the older Area
  bool crlf;       // CR LF, else LF
  const char* name;
};
constexpr Syntax kAreaCrLf{false, true, "Area CR LF"};
constexpr Syntax kSyntaxes[] = {
    kAreaCrLf,
    {false, false, "Area LF"},
    {true, true, "FileArea CR LF"},
    {true, false, "FileArea LF"},
};

// 1000000 as 1,000,000.
std::string WithCommas(int number) {
  std::string text = std::to_string(number);
  for (int at = static_cast<int>(text.size()) - 3; at > 0; at -= 3) text.insert(at, ",");
  return text;
}

std::string Block(int16_t number, const Syntax& syntax) {
  const fileareas::AreaBlock block{
      number,
      "NORMAL",
      "CD1\\D\\S\\L" + std::to_string(number) + "\\",
      "C:\\!MAXFILE\\" + std::to_string(number) + "\\FILES.BBS",
      "F:\\D\\S\\L\\",
      "C:\\MAX\\UPLOAD\\"};
  std::string text = syntax.file_area ? fileareas::FormatFileAreaBlock(block)
                                      : fileareas::FormatAreaBlock(block);
  if (!syntax.crlf) std::erase(text, '\r');
  return text;
}

// filearea.ctl of `areas` blocks in C:\<dir>, the key's block at `key_at`.
void WriteFileAreaCtl(const std::string& dir, int areas, int key_at,
                      const Syntax& syntax) {
  fs::create_directories(dir);
  std::ofstream out(dir + "/filearea.ctl", std::ios::binary);
  for (int n = 0; n < areas; ++n)
    out << Block(n == key_at ? kKey : static_cast<int16_t>(n % 30000 + 1), syntax);
}

struct Times {
  double ours = 0, grep = 0;
  // grep's run less its start, run by run (an empty run right after each):
  // a busy moment weighs on both alike.
  double grep_work = 0;
  bool grep_ran = true;
};

// A process start varies by some tens of microseconds: a difference below
// this tells nothing.
constexpr double kStartNoiseSeconds = 50e-6;

Times Measure(const std::string& top, const std::string& max_dir, const Syntax& syntax,
              int runs, const std::vector<std::string>& empty_grep) {
  settings::ToolParameters().MaxDir = "C:\\" + max_dir;
  const std::string line = (syntax.file_area ? "FileArea " : "Area ") +
                           std::to_string(kKey) + (syntax.crlf ? "\r" : "");
  const std::vector<std::string> grep = {
      "grep", "-c", "-m", "1", "-x", "-F", line, top + "/c/" + max_dir + "/filearea.ctl"};
  std::vector<double> ours, theirs, work;
  Times times;
  for (int i = 0; i < runs; ++i) {
    fileareas::AreaPlace place;
    const auto start = std::chrono::steady_clock::now();
    if (fileareas::FindAreaDirectory(kKey, &place) != fileareas::AreaLookup::kFound)
      std::abort();
    ours.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    const std::optional<double> time = bench::TimeTool(grep, top + "/grep-count");
    const std::optional<double> empty = bench::TimeTool(empty_grep, top + "/grep-count");
    if (!time || !empty) times.grep_ran = false;
    if (!times.grep_ran) break;
    theirs.push_back(*time);
    work.push_back(*time - *empty);
  }
  times.ours = bench::Median(ours);
  times.grep = bench::Median(theirs);
  times.grep_work = bench::Median(work);
  return times;
}

// Three lines per case: our time (beside grep's whole run), the same beside
// grep less its start, and grep's start is one figure of its own.
void Report(const std::string& name, const Times& times, const std::string& what) {
  if (!times.grep_ran) {
    bench::Figure(name, times.ours * 1e3, "ms", std::nullopt, "ratio <= 1.5",
                  "grep not installed");
    return;
  }
  bench::Figure(name, times.ours * 1e3, "ms", times.grep * 1e3, "ratio <= 1.5",
                what + ", its start included");
  const bool work_seen = times.grep_work >= kStartNoiseSeconds;
  bench::Figure(name + " start apart", times.ours * 1e3, "ms",
                work_seen ? std::optional(times.grep_work * 1e3) : std::nullopt,
                "ratio <= 1.5",
                work_seen ? what + ", less its start"
                          : "none: grep's work is within the noise of its start");
}

}  // namespace

int main() {
  const std::string top = bench::MadeTemporaryDirectory("lookup-bench");
  fs::create_directories(top + "/c/MAX");
  std::string error;
  dos::Reset();
  if (!dos::ConfigureDrives("C=" + top + "/c", &error)) std::abort();
  platform::headless::Start();

  std::ofstream(top + "/empty");
  const std::vector<std::string> empty_grep = {"grep", "-c", "-m",     "1",
                                               "-x",   "-F", "Area 1", top + "/empty"};
  const std::optional<double> start =
      bench::StartSeconds(empty_grep, top + "/grep-count");
  bench::Figure("process start: grep", start ? std::optional(*start * 1e3) : std::nullopt,
                "ms", std::nullopt, "report",
                start ? "grep -c on an empty file > FILE, median" : "grep not installed");

  const std::string what = "grep -c -m 1 -x -F LINE filearea.ctl > FILE";
  std::vector<double> per_area;  // key at the end, by size
  for (int areas : {1000, 10000, 100000, 1000000}) {
    const int runs = areas >= 1000000 ? 5 : areas >= 100000 ? 9 : 21;
    for (bool middle : {false, true}) {
      const std::string dir = "S" + std::to_string(areas) + (middle ? "M" : "E");
      WriteFileAreaCtl(top + "/c/" + dir, areas, middle ? areas / 2 : areas - 1,
                       kAreaCrLf);
      const Times times = Measure(top, dir, kAreaCrLf, runs, empty_grep);
      const std::string name = "lookup " + WithCommas(areas) + " areas, key " +
                               (middle ? "in the middle" : "at the end");
      Report(name, times, what);
      if (!middle) per_area.push_back(times.ours / areas);
      fs::remove_all(top + "/c/" + dir);
    }
  }
  // Linear: the time per area on a million beside that on a thousand.
  bench::Figure("lookup per area, 1,000,000 / 1,000 areas", per_area.back() * 1e9, "ns",
                per_area.front() * 1e9, "ratio <= 1.3", "the same per area on 1,000");

  for (const Syntax& syntax : kSyntaxes) {
    const std::string dir = "SYN";
    WriteFileAreaCtl(top + "/c/" + dir, 30000, 29999, syntax);
    const Times times = Measure(top, dir, syntax, 21, empty_grep);
    Report(std::string("lookup 30,000 areas (") + syntax.name + ")", times, what);
    fs::remove_all(top + "/c/" + dir);
  }
  std::error_code ignored;
  fs::remove_all(top, ignored);
  return 0;
}
