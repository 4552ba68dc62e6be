// What the menu benchmarks share: a BBS directory to start CALDERN in, the
// menu tools a sysop would use instead (whiptail and dialog with the same
// fifteen entries), when a menu counts as drawn whole, and the figure lines
// that bench/run-bench reads.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "tests/support/pty_session.h"

namespace bench {

// A temporary MaxDir with CALDERN.PAR, removed at the end.
struct Tree {
  std::string top;
  Tree();
  ~Tree();
  Tree(const Tree&) = delete;
  Tree& operator=(const Tree&) = delete;
};

// CALDERN (or the probe built from it) started in the tree's MaxDir on
// xterm-256color with colours; COMSPEC is /bin/true, so that an action's
// programs end at once without a word.
test_support::PtyOptions CaldernOptions(const std::string& program, const Tree& tree);
// whiptail or dialog with --menu and the fifteen choices, 80x25.
test_support::PtyOptions ToolOptions(const std::string& program);

// Our menu is whole when the prompt is on row 22 and the cursor behind it:
// the frame is written in one go, the cursor last.
bool CaldernComplete(const test_support::PtySession& session);
// Theirs when the last entry, the buttons and the box's corner are drawn.
bool ToolComplete(const test_support::PtySession& session);

// The program's path along PATH; empty when it is not installed.
std::string Installed(const std::string& name);
// VmHWM of a running process in kB.
std::optional<double> PeakResidentKb(pid_t pid);

// Waits in slices of the session's output until `file` holds `lines` lines.
bool WaitForLines(test_support::PtySession& session, const std::string& file,
                  size_t lines);

// One figure line: name, value, unit, reference, aim, what the reference
// is (or why there is none). Values may be missing.
void Figure(const std::string& name, std::optional<double> value, const std::string& unit,
            std::optional<double> reference, const std::string& aim,
            const std::string& reference_name);

// A reference tool's result: the figure when the tool ran, else nothing,
// with *note saying "<name>", "<name> not installed" or "<name> showed no
// menu".
std::optional<double> Reference(bool installed, bool shown, double figure,
                                const std::string& name, std::string* note);

}  // namespace bench
