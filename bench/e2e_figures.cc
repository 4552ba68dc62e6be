// CALDERN as the sysop uses it, in an 80x25 pseudo-terminal on
// xterm-256color, the answers typed as each prompt appears:
//   - the CD-ROM import (choice A) of a disc of 2,500 lists: the time from
//     the last answer (the upload path) to the summary, per area and whole;
//   - the local download (choice B) of a 200 MB file: the time from the last
//     answer (the target) to the status line "Kopieren von ... nach ... !"
//     on the screen, and what the terminal gets once the copy is done until
//     the menu waits again: its bytes, read from the pty, and the number of
//     write() calls it took, counted by strace in a run of its own.
// Each time is the median of several runs, each on a fresh BBS tree.
//
//   bench_e2e_figures [PROGRAM]
//
// PROGRAM (default: the caldern of this build) lets the same figures be
// taken of another build. Output: one figure line each (bench/run-bench
// reads it).
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "bench/pty_menu.h"
#include "bench/reference_tools.h"
#include "tests/support/caldern_session.h"
#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test_support::DriveTree;
using test_support::PtyOptions;
using test_support::PtySession;

constexpr int kImportAreas = 2500;
constexpr int kImportRuns = 3;
constexpr int kDownloadRuns = 5;
constexpr size_t kDownloadBytes = 200u << 20;  // a copy of many frame intervals

std::string program;  // the caldern measured

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// C holds the BBS (CALDERN.PAR, an empty filearea.ctl, the list directory),
// F the disc or the download's target.
void WriteBbs(const DriveTree& tree) {
  tree.WriteFile('C', "MAX/CALDERN.PAR", "DOS\r\nC:\\EDIT\r\nC:\\MAX\r\nC:\\CDL\r\n");
  tree.WriteFile('C', "MAX/filearea.ctl", "");
  tree.MakeDirectory('C', "CDL");
  // The upload path the import is answered with: one that does not exist
  // is refused and asked again.
  tree.MakeDirectory('C', "MAX/UPLOAD");
}

PtyOptions Options(const DriveTree& tree) {
  PtyOptions options;
  options.program = program;
  // COMSPEC ends at once: SILT and FB after the import are not measured.
  options.environment = {{"CALDERN_DRIVES", tree.DrivesSpec()}, {"COMSPEC", "/bin/true"}};
  options.unset = {"NO_COLOR", "COLORTERM", "DISPLAY", "WAYLAND_DISPLAY",
                   "CALDERN_DOSBOX"};
  options.directory = tree.HostPath('C', "MAX");
  return options;
}

// The answers go through the end-to-end tests' own helpers, whose missing
// prompt is a failure with the screen printed; here it ends the run.
bool AnswersTaken() {
  return !::testing::Test::HasFatalFailure();
}

// Takes in output until none has come for `quiet_ms`: the menu has drawn
// all it will draw while it waits (its frames go out within 33 ms).
void PumpUntilQuiet(PtySession& session, int quiet_ms = 300) {
  for (;;) {
    const size_t before = session.BytesWritten();
    session.Pump(quiet_ms);
    if (session.BytesWritten() == before) return;
  }
}

// ---- The import ----

// One import of the disc on F through the menu; the milliseconds from the
// last answer to the summary, or nothing when it did not come.
std::optional<double> ImportOnce(const DriveTree& disc) {
  DriveTree tree("C");
  WriteBbs(tree);
  PtyOptions options = Options(tree);
  options.environment[0].second = tree.DrivesSpec() + ";F=" + disc.Root('F');
  PtySession session(options);
  if (!session.WaitUntil([&] { return bench::CaldernComplete(session); })) return {};
  session.SendKeys("a");
  test_support::AnswerImport(session, "f", "1");
  const Clock::time_point answered = Clock::now();  // the upload path's ENTER
  if (!AnswersTaken()) return {};
  if (!session.WaitForText("<ENTER> für weiter...", 22, std::chrono::seconds(300))) {
    std::fprintf(stderr, "e2e_figures: no summary after the import:\n%s\n",
                 session.ScreenText().c_str());
    return {};
  }
  const double milliseconds = MillisecondsSince(answered);
  const std::string expected =
      "Neue Areas     : 1 bis " + std::to_string(kImportAreas) + " (";
  if (!session.ScreenContains(expected)) {
    std::fprintf(stderr, "e2e_figures: the summary is not of %d areas:\n%s\n",
                 kImportAreas, session.ScreenText().c_str());
    return {};
  }
  return milliseconds;
}

void ImportFigures() {
  DriveTree disc("F");
  for (int list = 0; list < kImportAreas; ++list)
    disc.WriteFile('F', "CD/P" + std::to_string(list) + "/FILES.BBS",
                   "PROG" + std::to_string(list) + ".ZIP  Ein Programm\r\n");
  std::vector<double> times;
  for (int run = 0; run < kImportRuns; ++run)
    if (const std::optional<double> time = ImportOnce(disc)) times.push_back(*time);
  std::optional<double> total;
  if (times.size() == kImportRuns) total = bench::Median(times);
  const std::string note = total ? "" : "the import through the menu did not end";
  bench::Figure("e2e import 2,500 areas, last answer to summary", total, "ms",
                std::nullopt, "<= 250", note);
  bench::Figure("e2e import per area",
                total ? std::optional(*total / kImportAreas) : total, "ms", std::nullopt,
                "<= 0.1", note);
}

// ---- The download ----

struct DownloadScene {
  DriveTree tree{"CF"};
  DownloadScene() {
    WriteBbs(tree);
    tree.WriteFile('C', "MAX/FILE/TOOLS/BIG.ZIP", std::string(kDownloadBytes, 'z'));
  }
};

// Choice B up to the target's answer, which is typed last.
bool AskDownload(PtySession& session) {
  if (!session.WaitUntil([&] { return bench::CaldernComplete(session); })) return false;
  session.SendKeys("b");
  test_support::Answer(session, "Welche AREA", "C:\\MAX\\FILE\\TOOLS");
  test_support::Answer(session, "Welches File", "BIG.ZIP");
  return AnswersTaken() && session.WaitForText("Wohin kopieren");
}

struct Download {
  // Last answer to the status line on the screen; nothing when the menu
  // came back without it ever showing.
  std::optional<double> status_ms;
  // What the terminal got after the status line (else after the answer)
  // until the menu waits again.
  double redraw_bytes = 0;
};

std::optional<Download> DownloadOnce(DownloadScene& scene) {
  fs::remove(scene.tree.HostPath('F', "BIG.ZIP"));
  PtySession session(Options(scene.tree));
  if (!AskDownload(session)) return {};
  session.ResetByteCount();
  session.SendKeys("F:\r");
  const Clock::time_point answered = Clock::now();
  auto menu_back = [&] {
    return scene.tree.Exists('F', "BIG.ZIP") && !session.ScreenContains("Kopieren von") &&
           bench::CaldernComplete(session);
  };
  if (!session.WaitUntil(
          [&] { return session.ScreenContains("Kopieren von") || menu_back(); }))
    return {};
  Download download;
  if (session.ScreenContains("Kopieren von")) {
    download.status_ms = MillisecondsSince(answered);
    session.ResetByteCount();  // the copy writes nothing to the terminal
  }
  if (!session.WaitUntil(menu_back)) {
    std::fprintf(stderr, "e2e_figures: the download did not end:\n%s\n",
                 session.ScreenText().c_str());
    return {};
  }
  PumpUntilQuiet(session);
  download.redraw_bytes = static_cast<double>(session.BytesWritten());
  return download;
}

// The write() calls to the terminal after the copy's last step on the file
// (its last copy, write or rename not to a terminal) until the next key is
// read, from strace -y's log: a terminal's descriptor shows as
// <"/dev/pts/N"> or <"/dev/tty">. Nothing when strace is not there.
std::optional<double> RedrawWrites(DownloadScene& scene, std::string* note) {
  const std::string strace = bench::Installed("strace");
  if (strace.empty()) {
    *note = "strace not installed";
    return std::nullopt;
  }
  fs::remove(scene.tree.HostPath('F', "BIG.ZIP"));
  const std::string log = scene.tree.Top() + "/strace.log";
  PtyOptions options = Options(scene.tree);
  options.program = strace;
  options.arguments = {"-f",
                       "-y",
                       "-s",
                       "0",
                       "-o",
                       log,
                       "-e",
                       "trace=read,write,writev,pwrite64,copy_file_range,sendfile,"
                       "rename,renameat,renameat2",
                       program};
  PtySession session(options);
  if (!AskDownload(session)) {
    *note = "the download did not run under strace";
    return std::nullopt;
  }
  session.SendKeys("F:\r");
  if (!session.WaitUntil([&] {
        return scene.tree.Exists('F', "BIG.ZIP") && bench::CaldernComplete(session);
      })) {
    *note = "the download did not end under strace";
    return std::nullopt;
  }
  PumpUntilQuiet(session);
  session.SendKeys("0");
  session.WaitForExit();

  std::ifstream in(log);
  const std::regex call(R"(^(?:\d+ +)?(\w+)\((?:(\d+)(<[^>]*>)?)?.*= (-?\d+))");
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The copy's last step, then the terminal's writes up to the next key.
  long writes = -1;
  for (const std::string& line : lines) {
    std::smatch match;
    if (!std::regex_search(line, match, call)) continue;
    const std::string name = match[1], fd_path = match[3];
    const bool terminal = fd_path.find("/dev/pts/") != std::string::npos ||
                          fd_path.find("/dev/tty") != std::string::npos;
    const long result = std::stol(match[4]);
    if (name == "read") {
      if (terminal && result > 0 && writes >= 0) break;  // the "0" that leaves
      continue;
    }
    if (!terminal) {
      writes = 0;  // a later step of the copy: count from here
      continue;
    }
    if (writes >= 0 && result > 0) ++writes;
  }
  if (writes < 0) {
    *note = "strace showed no copy";
    return std::nullopt;
  }
  *note = "write() calls to the terminal, strace -y";
  return static_cast<double>(writes);
}

void DownloadFigures() {
  DownloadScene scene;
  std::vector<double> status, bytes;
  int ran = 0;
  for (int run = 0; run < kDownloadRuns; ++run)
    if (const std::optional<Download> download = DownloadOnce(scene)) {
      ++ran;
      if (download->status_ms) status.push_back(*download->status_ms);
      bytes.push_back(download->redraw_bytes);
    }
  const bool shown = ran == kDownloadRuns && status.size() == kDownloadRuns;
  const std::string note = ran < kDownloadRuns
                               ? "the download through the menu did not end"
                           : !shown ? "the status line did not show every time"
                                    : "";
  bench::Figure("e2e download, last answer to the status line",
                shown ? std::optional(bench::Median(status)) : std::nullopt, "ms",
                std::nullopt, "<= 33", note);
  bench::Figure("e2e download, redraw after the copy",
                ran == kDownloadRuns ? std::optional(bench::Median(bytes)) : std::nullopt,
                "bytes", std::nullopt, "<= 100",
                shown ? "" : "counted from the last answer: " + note);
  std::string writes_note;
  const std::optional<double> writes = RedrawWrites(scene, &writes_note);
  bench::Figure("e2e download, writes of the redraw after the copy", writes, "writes",
                std::nullopt, "<= 1", writes_note);
}

}  // namespace

int main(int argc, char** argv) {
  program = argc > 1 ? argv[1] : CALDERN_PROGRAM;
  DownloadFigures();
  ImportFigures();
  return 0;
}
