// What the menu benchmarks share: a BBS directory to start CALDERN in, the
// menu tools a sysop would use instead (whiptail and dialog with the same
// fifteen entries), when a menu counts as drawn whole, and a process's
// memory.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "bench/reference_tools.h"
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
// VmHWM of a running process in kB: its peak resident pages, shared or not.
std::optional<double> PeakResidentKb(pid_t pid);
// Its Pss in kB (smaps_rollup): each page shared with other processes
// counted by its share, so that a dynamic program's libraries, resident
// once for all their users, weigh as little as they cost.
std::optional<double> ProportionalSetKb(pid_t pid);

// Waits in slices of the session's output until `file` holds `lines` lines.
bool WaitForLines(test_support::PtySession& session, const std::string& file,
                  size_t lines);

// A reference tool's result: the figure when the tool ran, else nothing,
// with *note saying "<name>", "<name> not installed" or "<name> showed no
// menu".
std::optional<double> Reference(bool installed, bool shown, double figure,
                                const std::string& name, std::string* note);

}  // namespace bench
