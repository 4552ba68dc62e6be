/*
 * Reads the terminal's size and switches its echo and line editing off and back on, with one saved
 * copy of the settings linking the two.
 */
#include "platform/exec/programs_terminal.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace platform::programs {
namespace {

// True from a successful switch until the restore; a failed tcsetattr leaves it false.
bool settings_saved = false;
struct termios saved_settings {};

}  // namespace

bool TerminalSize(int* rows, int* columns) {
  if (isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1) return false;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 ||
      size.ws_col == 0)
    return false;
  *rows = size.ws_row;
  *columns = size.ws_col;
  return true;
}

void HideTypedKeys() {
  // Without this check a second call would save the quiet settings over the real ones.
  if (settings_saved || tcgetattr(STDIN_FILENO, &saved_settings) != 0) return;
  struct termios quiet = saved_settings;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON);
  quiet.c_cc[VMIN] = 1;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &quiet) == 0) settings_saved = true;
}

void RestoreTypedKeys() {
  if (!settings_saved) return;
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_settings);
  settings_saved = false;
}

void DiscardTypedKeys() {
  if (isatty(STDIN_FILENO) == 1) tcflush(STDIN_FILENO, TCIFLUSH);
}

}  // namespace platform::programs
