// CALDERN's main menu and the screen it leaves.
#pragma once

namespace shell {

// One loop of passes of the menu until choice 0 (or a typed-ahead key).
void MainMenu();
// Full-screen window, the start colours back, the screen cleared.
void ResetScreen();

}  // namespace shell
