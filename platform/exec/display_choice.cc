/*
 * Reduces a DISPLAY value to its number and tries to connect to the socket of that number; a value
 * that does not parse is not probed.
 */
#include "platform/exec/display_choice.h"

#include <string>

#include "platform/exec/programs.h"

namespace platform::programs {

int LocalDisplayNumber(std::string_view display) {
  // Only four characters go, so the colon stays for the next test: "unix:2" becomes ":2".
  if (display.starts_with("unix:")) display.remove_prefix(4);
  if (!display.starts_with(':')) return -1;
  display.remove_prefix(1);
  size_t digits = 0;
  int number = 0;
  // Six digits at most keep the number within int; a seventh is left over and fails the screen
  // test below.
  while (digits < display.size() && digits < 6 && display[digits] >= '0' &&
         display[digits] <= '9')
    number = number * 10 + (display[digits++] - '0');
  if (digits == 0) return -1;
  std::string_view screen = display.substr(digits);
  if (!screen.empty()) {
    if (screen.size() < 2 || screen[0] != '.') return -1;
    for (char c : screen.substr(1))
      if (c < '0' || c > '9') return -1;
  }
  return number;
}

bool DisplayAnswers(std::string_view display) {
  int number = LocalDisplayNumber(display);
  if (number < 0) return false;
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  return UnixSocketAnswers(socket, true) || UnixSocketAnswers(socket, false);
}

}  // namespace platform::programs
