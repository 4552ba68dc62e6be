#include "platform/terminal_modes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using platform::terminal::EnterSequence;
using platform::terminal::ErasesInPenColour;
using platform::terminal::LeaveSequence;
using platform::terminal::TooSmallNotice;
using platform::terminal::WantsMonochrome;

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

TEST(TerminalModes, LeavingUndoesEnteringInReverseOrder) {
  EXPECT_EQ(EnterSequence(true),
            "\x1b[?1049h\x1b[r\x1b[4l\x0f\x1b(B\x1b[?7l\x1b[?2004l\x1b[?1000h\x1b[?"
            "1002h\x1b[?1006h");
  EXPECT_EQ(LeaveSequence(true),
            "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l");
  // Without the mouse (CALDINST) no mouse mode is touched.
  EXPECT_EQ(EnterSequence(false),
            "\x1b[?1049h\x1b[r\x1b[4l\x0f\x1b(B\x1b[?7l\x1b[?2004l");
  EXPECT_EQ(LeaveSequence(false), "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l");
}

TEST(TerminalModes, NoticeFitsTheWindow) {
  EXPECT_EQ(
      TooSmallNotice(60, 20),
      (std::vector<std::string>{"Fenster zu klein: 60 x 20", "Benötigt: 80 x 25 Zeichen.",
                                "Bitte das Fenster vergrößern."}));
  // Cut by characters, not bytes: "ö" is one cell.
  EXPECT_EQ(TooSmallNotice(4, 2), (std::vector<std::string>{"Fens", "Benö"}));
  EXPECT_TRUE(TooSmallNotice(10, 0).empty());
  EXPECT_EQ(TooSmallNotice(0, 3), (std::vector<std::string>{"", "", ""}));
}

}  // namespace
