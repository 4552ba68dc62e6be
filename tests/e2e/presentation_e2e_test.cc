// What the sysop sees while work goes on, end to end: CALDERN in a
// pseudo-terminal, every byte it writes kept and replayed into a second
// screen one byte at a time, so that each state the terminal passed
// through is looked at, not only the last one. Order and content are
// checked, never durations.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/console/terminal_modes.h"
#include "tests/support/caldern_session.h"
#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"
#include "tests/support/vterm_screen.h"

namespace {

using test_support::PtySession;
using test_support::VtermScreen;

constexpr int kPromptRow = 22;

// The BBS's files are laid out before CALDERN starts: the session starts
// as its member is made, so the tree is a member made before it.
struct BbsWithOneFileArea {
  BbsWithOneFileArea() {
    tree.WriteFile('C', "MAX/CALDERN.PAR",
                   "DOS\r\nC:\\TOOLS\\EDIT\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
    tree.MakeDirectory('C', "!MAXFILE");
    tree.WriteFile('C', "MAX/FILE/TOOLS/FILES.BBS", "TOOL.ZIP   Ein Werkzeug\r\n");
    tree.WriteFile('C', "MAX/FILE/TOOLS/TOOL.ZIP", std::string(5000, 'z'));
  }
  test_support::DriveTree tree{"CF"};
};

class PresentationE2e : public ::testing::Test {
 protected:
  // The menu is whole when its prompt is on the prompt row with the
  // cursor behind it: the cursor is placed last.
  bool MenuShown() const {
    return session_.RowContains(kPromptRow, "Ihre Eingabe") &&
           session_.Screen().CursorColumn() == 22 && session_.Screen().CursorRow() == 22;
  }

  static std::vector<std::string> Rows(const VtermScreen& screen) {
    std::vector<std::string> rows;
    for (int row = 1; row <= screen.Rows(); ++row) rows.push_back(screen.RowText(row));
    return rows;
  }

  BbsWithOneFileArea bbs_;
  test_support::DriveTree& tree_ = bbs_.tree;
  PtySession session_{test_support::CaldernInMaxDir(tree_)};
};

// Choice B: the questions and the status line stand on the prompt row;
// the rest of the menu stays on the screen throughout. The status line
// reaches the terminal before the copy (nothing is presented while a copy
// runs, so a status line that is not out before it never shows: the menu
// takes the row back at once), and the way back to the menu sends no
// blank window and no whole repaint: no state the terminal passes through
// lacks a row of the menu.
TEST_F(PresentationE2e, ADownloadShowsItsStatusLineAndKeepsTheMenuOnTheScreen) {
  ASSERT_TRUE(session_.Started()) << session_.StartError();
  ASSERT_TRUE(session_.WaitUntil([this] { return MenuShown(); }))
      << session_.ScreenText();
  const std::vector<std::string> menu = Rows(session_.Screen());
  const size_t before = session_.Output().size();

  session_.SendKeys("b");
  const std::pair<const char*, const char*> answers[] = {
      {"Welche AREA", "C:\\MAX\\FILE\\TOOLS"},
      {"Welches File", "TOOL.ZIP"},
      {"Wohin kopieren", "F:"},
  };
  for (const auto& [prompt, answer] : answers) {
    ASSERT_TRUE(session_.WaitForText(prompt, kPromptRow)) << session_.ScreenText();
    session_.SendKeys(std::string(answer) + "\r");
  }
  ASSERT_TRUE(session_.WaitUntil([this] { return MenuShown(); }))
      << session_.ScreenText();
  ASSERT_EQ(tree_.ReadFile('F', "TOOL.ZIP"), std::string(5000, 'z'));

  const std::string status =
      "Kopieren von C:\\MAX\\FILE\\TOOLS\\TOOL.ZIP nach F:\\TOOL.ZIP !";
  const std::string_view output = session_.Output();
  VtermScreen replay(80, 25);
  replay.Feed(output.substr(0, before));
  bool status_shown = false;
  for (size_t at = before; at < output.size(); ++at) {
    replay.Feed(output.substr(at, 1));
    if (replay.RowText(kPromptRow).find(status) != std::string::npos) status_shown = true;
    for (int row = 1; row <= 25; ++row) {
      if (row == kPromptRow || replay.RowText(row) == menu[row - 1]) continue;
      FAIL() << "byte " << at - before << " of the download: row " << row
             << " is not the menu's\n"
             << replay.Text();
    }
  }
  EXPECT_TRUE(status_shown) << "the status line never reached the terminal";
  EXPECT_EQ(replay.RowText(kPromptRow), menu[kPromptRow - 1]);
}

// Choice 0: the alternate screen is left as it stands; nothing is drawn
// into it on the way out.
TEST_F(PresentationE2e, LeavingDrawsNothingMore) {
  ASSERT_TRUE(session_.Started()) << session_.StartError();
  ASSERT_TRUE(session_.WaitUntil([this] { return MenuShown(); }))
      << session_.ScreenText();
  const size_t before = session_.Output().size();
  session_.SendKeys("0");
  ASSERT_TRUE(session_.WaitForExit());
  EXPECT_TRUE(session_.ExitedWith(0));
  EXPECT_EQ(session_.Output().substr(before), platform::terminal::LeaveSequence(true));
}

}  // namespace
