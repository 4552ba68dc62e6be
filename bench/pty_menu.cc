/*
 * Prepares a menu measurement: a temporary directory that serves as drive C, the options to start
 * a program in a pseudo-terminal, and the screen tests that tell when its menu is complete. A Tree
 * has to outlive the sessions started from it, because the options carry paths into the directory
 * its destructor deletes. The other functions find tools, read memory from /proc and wait for
 * marks; they report failure through their result.
 */
#include "bench/pty_menu.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace bench {
namespace fs = std::filesystem;

namespace {

// The menu's fifteen choices as whiptail and dialog take them: tag, item.
const std::vector<std::string> kEntries = {
    "1", "Menus ändern",     "2", "MSG-Area ändern",     "3", "Filearea ändern",
    "4", "Protokoll ändern", "5", "LanguageFile ändern", "6", "Colours ändern",
    "7", "Reader ändern",    "8", "MAX.CTL ändern",      "9", "SILT-Compiler aufrufen",
    "0", "ABBRUCH",          "A", "CD-ROM einlesen",     "B", "Lokaler Download",
    "C", "Lokaler Upload",   "D", "MAXIMUS starten",     "E", "FB aufrufen"};

}  // namespace

Tree::Tree() {
  const char* tmp = getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr ? tmp : "/tmp") + "/caldern-menu-bench-XXXXXX";
  // mkdtemp replaces the six X in place, so afterwards pattern holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  top = pattern;
  fs::create_directories(top + "/MAX");
  fs::create_directories(top + "/CDLIST");
  std::ofstream(top + "/MAX/CALDERN.PAR", std::ios::binary)
      << "DOS\r\nC:\\EDIT\r\nC:\\MAX\r\nC:\\CDLIST\r\n";
}

Tree::~Tree() {
  // With an error_code remove_all reports failure without throwing, which from a destructor would
  // end the program.
  std::error_code ignored;
  fs::remove_all(top, ignored);
}

test_support::PtyOptions CaldernOptions(const std::string& program, const Tree& tree) {
  test_support::PtyOptions options;
  options.program = program;
  // Drive C is the tree's top, so C:\MAX in CALDERN.PAR means top/MAX, the directory the program
  // starts in.
  options.environment = {{"CALDERN_DRIVES", "C=" + tree.top}, {"COMSPEC", "/bin/true"}};
  options.unset = {"NO_COLOR", "COLORTERM"};
  options.directory = tree.top + "/MAX";
  return options;
}

test_support::PtyOptions ToolOptions(const std::string& program) {
  test_support::PtyOptions options;
  options.program = program;
  // Height 25, width 80 and 15 list rows, one for each tag and item pair in kEntries.
  options.arguments = {"--title", "Caldern", "--menu", "Ihre Eingabe", "25", "80", "15"};
  options.arguments.insert(options.arguments.end(), kEntries.begin(), kEntries.end());
  options.unset = {"NO_COLOR", "COLORTERM"};
  return options;
}

bool CaldernComplete(const test_support::PtySession& session) {
  return session.RowContains(22, "Ihre Eingabe") &&
         session.Screen().CursorColumn() == 22 && session.Screen().CursorRow() == 22;
}

bool ToolComplete(const test_support::PtySession& session) {
  return session.ScreenContains("FB aufrufen") && session.ScreenContains("Cancel") &&
         session.ScreenContains("┘");
}

std::string Installed(const std::string& name) {
  const char* path = getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    // An empty PATH entry means the current directory: "/bin::/usr/bin" gives "/bin", "." and
    // "/usr/bin" in turn.
    const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

std::optional<double> PeakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  // From "VmHWM:    5120 kB" substr(6) drops the label; stod skips the blanks and stops at the
  // unit, giving 5120. If the process is gone the file does not open and the result is nothing.
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  return std::nullopt;
}

std::optional<double> ProportionalSetKb(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  // The colon belongs to the match, since it keeps lines such as "Pss_Dirty:" out.
  while (std::getline(rollup, line))
    if (line.rfind("Pss:", 0) == 0) return std::stod(line.substr(4));
  return std::nullopt;
}

bool WaitForLines(test_support::PtySession& session, const std::string& file,
                  size_t lines) {
  using Clock = std::chrono::steady_clock;
  // Valgrind runs the probe some fifty times slower.
  const Clock::time_point end = Clock::now() + std::chrono::seconds(120);
  for (;;) {
    // Opened afresh on each pass to see lines appended since; a file not yet created counts as
    // zero lines.
    std::ifstream in(file);
    const auto count = std::count(std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>(), '\n');
    // Tested before the exit and the deadline, so lines already there count even when the session
    // has ended.
    if (static_cast<size_t>(count) >= lines) return true;
    if (Clock::now() >= end || session.Exited()) return false;
    session.Pump(20);  // the file tells the terminal nothing: look between slices
  }
}

std::optional<double> Reference(bool installed, bool shown, double figure,
                                const std::string& name, std::string* note) {
  *note = !installed ? name + " not installed" : !shown ? name + " showed no menu" : name;
  // The note is set by now, so it gives the reason even when the figure is withheld.
  if (!installed || !shown) return std::nullopt;
  return figure;
}

}  // namespace bench
