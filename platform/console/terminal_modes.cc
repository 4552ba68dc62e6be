/*
 * Decides what the terminal backend sends and assumes, from its arguments alone: no I/O and no
 * state. Start passes the environment's values to the three TERM tests and keeps the answers as
 * the renderer's capabilities. The enter and leave strings go to the tty layer as a pair, so both
 * must be built with the same with_mouse. The notice is made anew at each measurement that finds
 * the window too small.
 */
#include "platform/console/terminal_modes.h"

#include <algorithm>
#include <string_view>

namespace platform::terminal {

std::string EnterSequence(bool with_mouse) {
  // After the alternate screen: whatever a child program may have left set
  // that would move our drawing goes back to its default (scroll margins,
  // insert mode, a graphics character set).
  std::string sequence = "\x1b[?1049h\x1b[r\x1b[4l\x0f\x1b(B\x1b[?7l\x1b[?2004l";
  if (with_mouse) sequence += "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
  return sequence;
}

std::string LeaveSequence(bool with_mouse) {
  std::string sequence;
  // Modes go back in reverse order, the alternate screen last.
  if (with_mouse) sequence += "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  sequence += "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
  return sequence;
}

bool WantsMonochrome(const std::optional<std::string>& no_color,
                     const std::optional<std::string>& term,
                     const std::optional<std::string>& colorterm) {
  // The order is the precedence: NO_COLOR beats COLORTERM, which beats anything TERM says.
  if (no_color && !no_color->empty()) return true;
  if (colorterm && !colorterm->empty()) return false;
  if (!term || term->empty() || *term == "dumb") return true;
  const std::string& name = *term;
  // The digit keeps "vte" out: "vt100" is monochrome, "vte-256color" is not.
  if (name.size() >= 3 && name.compare(0, 2, "vt") == 0 && name[2] >= '0' &&
      name[2] <= '9')
    return true;
  if (name.find("-mono") != std::string::npos) return true;
  if (name.size() >= 2 && name.compare(name.size() - 2, 2, "-m") == 0) return true;
  if (name.find("-m-") != std::string::npos) return true;
  return false;
}

bool ErasesInPenColour(const std::optional<std::string>& term) {
  if (!term) return false;
  static constexpr std::string_view kFamilies[] = {"xterm",     "linux",   "rxvt",  "vte",
                                                   "gnome",     "konsole", "putty", "st",
                                                   "alacritty", "foot"};
  const std::string_view name = *term;
  // "xterm-256color" gives "xterm"; a name without a dash is compared whole. An unlisted family
  // only costs bytes, as blanks are then written out.
  const std::string_view family = name.substr(0, name.find('-'));
  for (std::string_view known : kFamilies)
    if (family == known) return true;
  return false;
}

bool HasLineDrawing(const std::optional<std::string>& term) {
  if (!term) return false;
  static constexpr std::string_view kFamilies[] = {
      "xterm", "linux", "rxvt",      "vte",   "gnome",  "konsole",
      "putty", "st",    "alacritty", "foot",  "screen", "tmux",
      "vt100", "vt102", "vt220",     "vt320", "vt420",  "vt520"};
  const std::string_view name = *term;
  // Cut at a dot too, so that "screen.xterm-256color" counts as "screen".
  const std::string_view family = name.substr(0, name.find_first_of("-."));
  for (std::string_view known : kFamilies)
    if (family == known) return true;
  return false;
}

namespace {

// The first `width` characters of a UTF-8 line.
std::string CutToWidth(const std::string& line, int width) {
  std::string cut;
  int characters = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    // UTF-8 continuation bytes are 10xxxxxx and don't count: "Benötigt" cut to 4 keeps both bytes
    // of the ö, 5 bytes in all.
    bool starts_character = (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    if (starts_character && characters++ == width) break;
    cut.push_back(line[i]);
  }
  return cut;
}

}  // namespace

std::vector<std::string> TooSmallNotice(int columns, int rows) {
  std::vector<std::string> lines = {
      "Fenster zu klein: " + std::to_string(columns) + " x " + std::to_string(rows),
      "Benötigt: 80 x 25 Zeichen.",
      "Bitte das Fenster vergrößern.",
  };
  // A negative count would turn into a huge size_t and keep all lines, hence the clamp.
  lines.resize(std::min<size_t>(lines.size(), std::max(rows, 0)));
  for (std::string& line : lines) line = CutToWidth(line, std::max(columns, 0));
  return lines;
}

}  // namespace platform::terminal
