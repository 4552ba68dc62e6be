// CALDERN as the end-to-end tests start it: in a pseudo-terminal over a
// temporary drive tree, in C:\MAX, with caldern-comspec as COMSPEC and
// nothing of the tester's desktop or DOSBox in its environment.
#pragma once

#include <string>

#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace test_support {

inline PtyOptions CaldernInMaxDir(const DriveTree& tree) {
  PtyOptions options;
  options.program = std::string(CALDERN_BIN_DIR) + "/caldern";
  options.environment = {{"CALDERN_DRIVES", tree.DrivesSpec()},
                         {"COMSPEC", std::string(CALDERN_BIN_DIR) + "/caldern-comspec"}};
  options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "CALDERN_DOSBOX", "NO_COLOR"};
  options.directory = tree.HostPath('C', "MAX");
  return options;
}

}  // namespace test_support
