/*
 * Checks what is decided from environment values, and the strings sent when a program takes over
 * the terminal and hands it back. Three tables of TERM names, for colour also with NO_COLOR and
 * COLORTERM, keep an unset variable (nullopt) apart from an empty one. The enter and leave
 * sequences are parsed into private modes and compared as a pair, so a changed mode in one needs
 * its counterpart in the other. The last test cuts a notice to the window's size.
 */
#include "platform/console/terminal_modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

using platform::terminal::EnterSequence;
using platform::terminal::ErasesInPenColour;
using platform::terminal::HasLineDrawing;
using platform::terminal::LeaveSequence;
using platform::terminal::TooSmallNotice;
using platform::terminal::WantsMonochrome;

// The rows fix an order: a non-empty NO_COLOR settles it, then COLORTERM=truecolor outranks TERM,
// so that even vt100 counts as coloured, and only then does TERM's name decide.
TEST(TerminalModes, MonochromeFromTheEnvironment) {
  struct Row {
    std::optional<std::string> no_color, term, colorterm;
    bool monochrome;
    const char* what;
  };
  const Row rows[] = {
      {std::nullopt, "xterm-256color", std::nullopt, false, "a colour terminal"},
      {std::nullopt, "linux", std::nullopt, false, "the Linux console"},
      {std::nullopt, "screen", std::nullopt, false, "screen"},
      {"1", "xterm-256color", std::nullopt, true, "NO_COLOR set"},
      {"", "xterm-256color", std::nullopt, false, "NO_COLOR empty counts as unset"},
      {"yes", "xterm", "truecolor", true, "NO_COLOR wins over COLORTERM"},
      {std::nullopt, std::nullopt, std::nullopt, true, "no TERM"},
      {std::nullopt, "", std::nullopt, true, "an empty TERM"},
      {std::nullopt, "dumb", std::nullopt, true, "a dumb terminal"},
      {std::nullopt, "vt100", std::nullopt, true, "a VT100"},
      {std::nullopt, "vt220", std::nullopt, true, "a VT220"},
      {std::nullopt, "xterm-mono", std::nullopt, true, "xterm's monochrome entry"},
      {std::nullopt, "linux-m", std::nullopt, true, "the console without colours"},
      {std::nullopt, "vt100", "truecolor", false, "COLORTERM says it has colours"},
      {std::nullopt, "vte", std::nullopt, false, "vt without a digit is no VT"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(WantsMonochrome(row.no_color, row.term, row.colorterm), row.monochrome)
        << row.what;
}

// A family matches as the whole name or before a hyphen: xterm and xterm-kitty count, stterm is no
// st, and screen.xterm-256color goes by screen. A wrong true would leave erased cells in the
// terminal's default background.
TEST(TerminalModes, ErasingInThePenColourByTerminalFamily) {
  struct Row {
    std::optional<std::string> term;
    bool erases;
    const char* what;
  };
  const Row rows[] = {
      {"xterm-256color", true, "xterm"},
      {"xterm", true, "plain xterm"},
      {"xterm-kitty", true, "an xterm imitator"},
      {"linux", true, "the Linux console"},
      {"rxvt-unicode-256color", true, "rxvt"},
      {"vte-256color", true, "VTE"},
      {"st-256color", true, "st"},
      {"screen-256color", false, "screen describes itself without it"},
      {"tmux-256color", false, "tmux likewise"},
      {"screen.xterm-256color", false, "a screen entry named after xterm"},
      {"vt100", false, "a VT100 erases in the default colours"},
      {"dumb", false, "a dumb terminal"},
      {"", false, "an empty TERM"},
      {std::nullopt, false, "no TERM"},
      {"stterm", false, "only the family's own name counts"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(ErasesInPenColour(row.term), row.erases) << row.what;
}

// screen and tmux draw lines though they don't erase in the pen's colour, so the two answers need
// separate lists. An unknown name such as xtermish means no line drawing.
TEST(TerminalModes, LineDrawingByTheTerminalsFamily) {
  struct Row {
    std::optional<std::string> term;
    bool line_drawing;
  } rows[] = {
      {"xterm-256color", true}, {"linux", true},     {"screen.xterm-256color", true},
      {"tmux-256color", true},  {"vt100", true},     {"rxvt-unicode", true},
      {"dumb", false},          {"", false},         {std::nullopt, false},
      {"sun-color", false},     {"xtermish", false},
  };
  for (const Row& row : rows)
    EXPECT_EQ(HasLineDrawing(row.term), row.line_drawing) << row.term.value_or("(unset)");
}

// The DEC private modes a sequence sets, in its order: mode and 'h' or 'l'.
using Modes = std::vector<std::pair<int, char>>;
// Matches one mode number per sequence: ESC [ ? 1049 h and ESC [ ? 7 l give {1049, h}, {7, l}.
// Modes joined by semicolons would not match, so each needs a sequence of its own.
Modes PrivateModes(const std::string& sequence) {
  static const std::regex kMode("\x1b\\[\\?(\\d+)([hl])");
  Modes modes;
  for (std::sregex_iterator it(sequence.begin(), sequence.end(), kMode), end; it != end;
       ++it)
    modes.emplace_back(std::stoi((*it)[1]), (*it)[2].str()[0]);
  return modes;
}

TEST(TerminalModes, LeavingUndoesEnteringInReverseOrder) {
  // A terminal's own settings: the main screen, auto-wrap, the cursor shown,
  // no mouse reports, no bracketed paste.
  const std::map<int, char> kDefault = {{1049, 'l'}, {7, 'h'},    {25, 'h'},  {1000, 'l'},
                                        {1002, 'l'}, {1006, 'l'}, {2004, 'l'}};
  for (bool mouse : {true, false}) {
    const Modes entered = PrivateModes(EnterSequence(mouse));
    const Modes left = PrivateModes(LeaveSequence(mouse));
    // What entering moves away from the terminal's settings, undone last
    // first.
    Modes undo;
    // Inserting at the front reverses the order: entering with 1049 h, then 7 l makes undo {7, h},
    // {1049, l}. A mode entered at its default adds nothing, and one without an entry in kDefault
    // stops the test.
    for (const auto& [mode, value] : entered) {
      ASSERT_TRUE(kDefault.contains(mode)) << "mode " << mode;
      if (value != kDefault.at(mode))
        undo.insert(undo.begin(), {mode, kDefault.at(mode)});
    }
    Modes undone;
    // Leaving may also set modes that entering never touched, provided they go to their defaults;
    // those stay out of undone.
    for (const auto& [mode, value] : left) {
      ASSERT_TRUE(kDefault.contains(mode)) << "mode " << mode;
      EXPECT_EQ(value, kDefault.at(mode)) << "leaving sets mode " << mode << value;
      if (std::any_of(entered.begin(), entered.end(),
                      [&](const auto& set) { return set.first == mode; }))
        undone.emplace_back(mode, value);
    }
    EXPECT_EQ(undone, undo) << "with mouse " << mouse;
    EXPECT_FALSE(undo.empty());
    EXPECT_EQ(undo.back(), (std::pair<int, char>{1049, 'l'}))
        << "the main screen comes back last";
    // Mouse reports only for the program that reads the mouse.
    const bool reports = std::any_of(entered.begin(), entered.end(),
                                     [](const auto& set) { return set.first == 1000; });
    // The lookup goes by number alone, so without the mouse even a 1000 l on entering would fail.
    EXPECT_EQ(reports, mouse);
  }
  // On the alternate screen, whatever a child program left is set back: no
  // scroll margins, no insert mode, the ASCII character set in G0 and shifted in.
  const std::string entering = EnterSequence(true);
  for (const char* reset : {"\x1b[r", "\x1b[4l", "\x0f", "\x1b(B"})
    EXPECT_GT(entering.find(reset), entering.find("\x1b[?1049h")) << reset;
  // The pen goes back to the terminal's colours before the main screen.
  const std::string leaving = LeaveSequence(true);
  EXPECT_LT(leaving.find("\x1b[0m"), leaving.find("\x1b[?1049l"));
}

// Height limits the number of lines, width the characters in each. At 4 x 2 two of the three lines
// remain, and Benö is four cells but five bytes in UTF-8, so a cut after four bytes would split
// the ö.
TEST(TerminalModes, NoticeFitsTheWindow) {
  EXPECT_EQ(
      TooSmallNotice(60, 20),
      (std::vector<std::string>{"Fenster zu klein: 60 x 20", "Benötigt: 80 x 25 Zeichen.",
                                "Bitte das Fenster vergrößern."}));
  // Cut by characters, not bytes: "ö" is one cell.
  EXPECT_EQ(TooSmallNotice(4, 2), (std::vector<std::string>{"Fens", "Benö"}));
  // No rows means no lines at all, while no columns still gives one empty string per line.
  EXPECT_TRUE(TooSmallNotice(10, 0).empty());
  EXPECT_EQ(TooSmallNotice(0, 3), (std::vector<std::string>{"", "", ""}));
}

}  // namespace
