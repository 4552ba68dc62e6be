// CALDERN's run once the platform is up: the toolkit's start-up steps, the
// start directory, the parameters, the menu, and the way back.
#pragma once

#include <string>

namespace shell {

// The drive and directory current at start-up.
const std::string& StartDirectory();

// The whole program after the platform is up: toolkit start-up, start
// directory, parameters, menu, end. Returns the exit status (0); a start
// directory gone by the end ends the program with a run-time error report.
int RunCaldern();

}  // namespace shell
