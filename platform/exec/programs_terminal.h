// The sysop's terminal around a program caldern-comspec runs: its size, for
// showing output a screen at a time, and the keys typed meanwhile, which are
// neither echoed over the screen nor taken as an answer afterwards. Every
// operation does nothing where standard input or output is no terminal.
#pragma once

namespace platform::programs {

// Rows and columns of the terminal on standard output; false when standard
// input or output is no terminal (nobody could answer a page's wait).
bool TerminalSize(int* rows, int* columns);

// Echo and line editing off on standard input's terminal (each key is read
// as it is typed, and seen nowhere), the settings before kept; a second call
// keeps the first settings.
void HideTypedKeys();
// The settings from before HideTypedKeys back, if it changed them.
void RestoreTypedKeys();
// Throws away what has been typed and not read yet.
void DiscardTypedKeys();

}  // namespace platform::programs
