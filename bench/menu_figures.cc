// CALDERN's main menu in an 80x25 pseudo-terminal beside the tools a sysop
// would otherwise build such a menu with, `whiptail --menu` and
// `dialog --menu` with the same fifteen entries, measured in the same run:
//   - the time from the start to the first complete menu frame, the median
//     of several starts, the programs taking turns so that a busy moment of
//     the machine falls on all of them alike;
//   - the time each program needs to start and end doing nothing
//     (`--version`, run right after each start), and the first frame's time
//     beside whiptail's, each less its own start;
//   - the memory with the menu on the screen, for every program both as its
//     peak resident pages (VmHWM) and as its proportional share (Pss): a
//     static program such as ours has no shared library to share, so VmHWM
//     alone would compare it unfairly with dynamic ones;
// and, under callgrind, the CPU instructions of one key that is no choice
// (bench/menu_key_probe.cc marks them off).
//
// Output: one line per figure, tab-separated: name, value, unit, reference,
// aim, what the reference is (bench/run-bench reads it).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/pty_menu.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kStarts = 21;
constexpr int kCountedKeys = 3;  // the last one's count is given

struct Program {
  Program(std::string program, test_support::PtyOptions start,
          bool (*drawn)(const test_support::PtySession&))
      : path(std::move(program)), options(std::move(start)), complete(drawn) {}

  std::string path;
  test_support::PtyOptions options;
  bool (*complete)(const test_support::PtySession&);
  bool shown = false;
  double peak_kb = 0, pss_kb = 0;
  std::vector<double> milliseconds;  // to the first frame, per start
  std::vector<double> empty_ms;      // an empty run, `PROGRAM --version`, per start

  // One start until the menu is drawn whole, its empty run's output into
  // `version`.
  void StartOnce(const std::string& version) {
    if (path.empty()) return;
    options.program = path;
    const Clock::time_point begin = Clock::now();
    test_support::PtySession session(options);
    if (!session.WaitUntil([&] { return complete(session); })) {
      std::fprintf(stderr, "menu_figures: %s showed no complete menu:\n%s\n",
                   path.c_str(), session.ScreenText().c_str());
      return;
    }
    milliseconds.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    // Its empty run right after, so that a busy moment weighs on both.
    if (const std::optional<double> empty = bench::TimeTool({path, "--version"}, version))
      empty_ms.push_back(*empty * 1e3);
    peak_kb = std::max(peak_kb, bench::PeakResidentKb(session.Pid()).value_or(0));
    pss_kb = std::max(pss_kb, bench::ProportionalSetKb(session.Pid()).value_or(0));
    shown = true;
  }
  double Median() const { return bench::Median(milliseconds); }
  bool EmptyRuns() const {
    return !empty_ms.empty() && empty_ms.size() == milliseconds.size();
  }
  // The first frame less the start, start by start: what drawing the menu
  // costs.
  double DrawingMedian() const {
    std::vector<double> drawing;
    for (size_t i = 0; i < milliseconds.size() && i < empty_ms.size(); ++i)
      drawing.push_back(milliseconds[i] - empty_ms[i]);
    return bench::Median(drawing);
  }
};

// The instructions of one key that is no choice, from the probe's dumps.
std::optional<double> KeyInstructions(const bench::Tree& tree, std::string* note) {
  const std::string valgrind = bench::Installed("valgrind");
  if (valgrind.empty()) {
    *note = "valgrind not installed";
    return std::nullopt;
  }
  const std::string out = tree.top + "/callgrind.out";
  const std::string marks = tree.top + "/counted";
  test_support::PtyOptions options = bench::CaldernOptions(valgrind, tree);
  options.arguments = {"--tool=callgrind", "-q", "--callgrind-out-file=" + out,
                       MENU_KEY_PROBE};
  options.environment.push_back({"CALDERN_PROBE_MARKS", marks});
  test_support::PtySession session(options);
  if (!session.WaitUntil([&] { return bench::CaldernComplete(session); },
                         std::chrono::seconds(120))) {
    *note = "the probe showed no menu under valgrind";
    return std::nullopt;
  }
  for (int key = 1; key <= kCountedKeys; ++key) {
    session.SendKeys("f");
    if (!bench::WaitForLines(session, marks, key)) {
      *note = "the probe did not handle the key under valgrind";
      return std::nullopt;
    }
  }
  session.SendKeys("0");
  session.WaitForExit(std::chrono::seconds(120));
  std::ifstream dump(out + "." + std::to_string(kCountedKeys));
  std::string line;
  while (std::getline(dump, line))
    if (line.rfind("summary:", 0) == 0) {
      *note = "callgrind, the last of " + std::to_string(kCountedKeys) + " keys";
      return std::stod(line.substr(8));
    }
  *note = "callgrind wrote no count";
  return std::nullopt;
}

}  // namespace

int main() {
  bench::Tree tree;
  Program caldern(CALDERN_PROGRAM, bench::CaldernOptions("", tree),
                  bench::CaldernComplete);
  Program whiptail(bench::Installed("whiptail"), bench::ToolOptions(""),
                   bench::ToolComplete);
  Program dialog(bench::Installed("dialog"), bench::ToolOptions(""), bench::ToolComplete);
  for (int i = 0; i < kStarts; ++i)
    for (Program* program : {&caldern, &whiptail, &dialog})
      program->StartOnce(tree.top + "/version");
  if (!caldern.shown) return 1;

  std::string note;
  std::optional<double> reference =
      bench::Reference(!whiptail.path.empty(), whiptail.shown, whiptail.Median(),
                       "whiptail --menu, median of starts", &note);
  bench::Figure("menu_start_to_first_frame", caldern.Median(), "ms", reference,
                "<= reference", note);
  // Both starts taken out: what drawing the menu costs each.
  reference = bench::Reference(!whiptail.path.empty() && whiptail.EmptyRuns(),
                               whiptail.shown, whiptail.DrawingMedian(),
                               "whiptail --menu, less its start", &note);
  bench::Figure(
      "menu_start_to_first_frame start apart",
      caldern.EmptyRuns() ? std::optional(caldern.DrawingMedian()) : std::nullopt, "ms",
      reference, "<= reference", note + "; ours less ours");
  for (const Program* program : {&caldern, &whiptail, &dialog}) {
    const std::string name = program == &caldern    ? "caldern"
                             : program == &whiptail ? "whiptail"
                                                    : "dialog";
    bench::Figure("process start: " + name,
                  program->EmptyRuns() ? std::optional(bench::Median(program->empty_ms))
                                       : std::nullopt,
                  "ms", std::nullopt, "report",
                  program->path.empty() ? name + " not installed"
                                        : name + " --version > FILE, median");
  }

  // Memory beside each of the others, by both measures.
  struct Measure {
    const char* name;
    double Program::*kb;
  };
  for (const Measure measure : {Measure{"menu_peak_resident", &Program::peak_kb},
                                Measure{"menu_pss", &Program::pss_kb}})
    for (const Program* other : {&dialog, &whiptail}) {
      const std::string tool = other == &dialog ? "dialog" : "whiptail";
      reference = bench::Reference(!other->path.empty(), other->shown, other->*measure.kb,
                                   tool + " --menu", &note);
      bench::Figure(
          std::string(measure.name) + (other == &dialog ? "" : "_beside_whiptail"),
          caldern.*measure.kb, "kB", reference, "<= 1536", note);
    }

  const std::optional<double> instructions = KeyInstructions(tree, &note);
  bench::Figure("menu_key_no_choice_instructions", instructions, "instr", std::nullopt,
                "report", note);
  return 0;
}
