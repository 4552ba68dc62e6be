// CALDERN's start-up, main menu and end.
#pragma once

#include <string>

namespace shell {

// The drive and directory current at start-up.
const std::string& StartDirectory();

// One loop of passes of the menu until choice 0 (or a typed-ahead key).
void MainMenu();
// Full-screen window, the start colours back, the screen cleared.
void ResetScreen();
// The whole program after the platform is up: toolkit start-up, start
// directory, parameters, menu, end. Returns the exit status (0).
int RunCaldern();

}  // namespace shell
