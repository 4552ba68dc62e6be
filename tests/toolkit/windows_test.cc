// Windows and window slots: the active window, OpenWindow's frame, titles,
// colours and refusals, and the window state the error box keeps.
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/windows.h"

namespace toolkit {
// Found by argument lookup, so that failures show the corners.
std::ostream& operator<<(std::ostream& out, const WindowRect& r) {
  return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
             << ")";
}
// EXPECT_EQ compares inside a gtest template, which finds this operator through the namespace of
// WindowRect, so it has to stay in that namespace.
bool operator==(const WindowRect& a, const WindowRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace toolkit

namespace toolkit_test {
namespace {

namespace console = platform::console;
using toolkit::CurrentWindow;
using toolkit::OpenWindow;
using toolkit::WindowRect;

using WindowsTest = ToolkitTest;

TEST_F(WindowsTest, SetWindowTakesOnlyCornersOnTheScreenInOrder) {
  const WindowRect before = {3, 4, 40, 20};
  struct Case {
    WindowRect asked;
    bool taken;
    const char* why;
  } cases[] = {
      {{5, 5, 5, 5}, true, "one cell"},
      {{1, 1, 80, 25}, true, "the whole screen"},
      {{0, 1, 80, 25}, false, "left of column 1"},
      {{1, 1, 81, 25}, false, "right of column 80"},
      {{1, 0, 80, 25}, false, "above row 1"},
      {{1, 1, 80, 26}, false, "below row 25"},
      {{10, 5, 9, 20}, false, "left beyond right"},
      {{10, 21, 20, 20}, false, "top beyond bottom"},
  };
  for (const Case& c : cases) {
    // Each case starts from the same window, with the cursor moved off its top-left cell to column
    // 4, row 5 of the screen. Without that move a refused call could not be told from one that
    // only homes the cursor.
    toolkit::SetWindow(before.left, before.top, before.right, before.bottom);
    console::GoTo(2, 2);
    toolkit::SetWindow(c.asked.left, c.asked.top, c.asked.right, c.asked.bottom);
    const WindowRect expected = c.taken ? c.asked : before;
    EXPECT_EQ(CurrentWindow(), expected) << c.why;
    // The toolkit and the console each report the active window, and a refused call must leave
    // both answers unchanged.
    const console::Rect shown = console::Window();
    EXPECT_EQ((WindowRect{shown.left, shown.top, shown.right, shown.bottom}), expected)
        << c.why;
    // A window taken puts the cursor on its top-left cell; a refused one
    // leaves it where it was.
    const Position cursor = c.taken ? Position{c.asked.left, c.asked.top}
                                    : Position{before.left + 1, before.top + 1};
    EXPECT_EQ(AbsoluteCursor(), cursor) << c.why;
  }
}

// The last row spans the whole 16-bit integer range, and the row with -5 and -1 shows that the
// limits may both be negative.
TEST_F(WindowsTest, InRangeIncludesBothEnds) {
  struct Case {
    int low, high, value;
    bool in;
  } cases[] = {
      {1, 25, 0, false},  {1, 25, 1, true},   {1, 25, 25, true},
      {1, 25, 26, false}, {-5, -1, -3, true}, {-32768, 32767, -32768, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toolkit::InRange(c.low, c.high, c.value), c.in)
        << c.low << ".." << c.high << " holds " << c.value;
}

TEST_F(WindowsTest, TheMainMenusWindowIsADoubleFrameOnBlueWithItsInsideActive) {
  toolkit::Start();
  OpenWindow(1, 1, 1, 80, 24, 2, 15, 1, "", "");
  // The CP437 double-line corners; 205 and 186 below are the matching horizontal and vertical
  // lines.
  EXPECT_EQ(headless::CharAt(1, 1), 201);
  EXPECT_EQ(headless::CharAt(80, 1), 187);
  EXPECT_EQ(headless::CharAt(1, 24), 200);
  EXPECT_EQ(headless::CharAt(80, 24), 188);
  EXPECT_EQ(headless::RowText(1, 2, 79), std::string(78, static_cast<char>(205)));
  EXPECT_EQ(headless::RowText(24, 2, 79), std::string(78, static_cast<char>(205)));
  for (int row = 2; row <= 23; ++row) {
    EXPECT_EQ(headless::CharAt(1, row), 186) << "row " << row;
    EXPECT_EQ(headless::CharAt(80, row), 186) << "row " << row;
    EXPECT_EQ(headless::RowText(row, 2, 79), std::string(78, ' ')) << "row " << row;
  }
  // An attribute is the background times 16 plus the foreground, here 1 * 16 + 15 = 0x1F, and the
  // frame's own cells carry it too.
  for (int row = 1; row <= 24; ++row)
    EXPECT_EQ(AttributeRun(row, 1, 80), Repeated(0x1F, 80)) << "row " << row;
  // Row 25 keeps what InitColours left: blanks, white on black.
  EXPECT_EQ(AttributeRun(25, 1, 80), Repeated(0x0F, 80));

  // The active window lies one cell inside the frame on all four sides, so text written later
  // cannot overwrite the lines. The cursor starts on its first cell.
  EXPECT_EQ(CurrentWindow(), (WindowRect{2, 2, 79, 23}));
  EXPECT_EQ(AbsoluteCursor(), (Position{2, 2}));
  EXPECT_EQ(console::Attribute(), 0x1F);
  const toolkit::WindowSlot& slot = toolkit::WindowSlotAt(1);
  EXPECT_TRUE(slot.in_use);
  EXPECT_EQ(slot.frame_style, 2);
  EXPECT_EQ(slot.foreground, 15);
  EXPECT_EQ(slot.background, 1);
}

// The state set up here differs from what the calls ask for: 0x3E against 14 on 4, which would be
// 0x4E. A call that changed colours or window before it refused would therefore show. The cursor
// at column 4, row 3 of a window starting at (5, 5) is screen position (8, 7).
TEST_F(WindowsTest, RefusedCallsLeaveScreenColoursAndWindowAlone) {
  toolkit::Start();
  toolkit::SetWindow(5, 5, 30, 10);
  console::SetAttribute(0x3E);
  console::GoTo(4, 3);
  struct Case {
    int slot, left, top, right, bottom;
    const char* why;
  } cases[] = {
      {0, 1, 1, 80, 24, "slot 0"},
      {26, 1, 1, 80, 24, "slot 26"},
      // Corners the old unit left to its callers: refused like a bad slot.
      {2, 0, 1, 80, 24, "left of the screen"},
      {2, 1, 1, 81, 24, "right of the screen"},
      {2, 1, 1, 80, 26, "below the screen"},
      {2, 30, 5, 10, 20, "left beyond right"},
      {2, 10, 5, 10, 20, "no room for a frame"},
  };
  // One copy of the screen serves all cases, since none may change a cell. Nothing is set up again
  // between cases, so a change made by one case also fails those after it.
  const console::VideoBuffer screen = console::Video();
  for (const Case& c : cases) {
    OpenWindow(c.slot, c.left, c.top, c.right, c.bottom, 1, 14, 4, "Titel", "");
    EXPECT_TRUE(console::Video() == screen) << c.why;
    EXPECT_EQ(console::Attribute(), 0x3E) << c.why;
    EXPECT_EQ(CurrentWindow(), (WindowRect{5, 5, 30, 10})) << c.why;
    EXPECT_EQ(AbsoluteCursor(), (Position{8, 7})) << c.why;
  }
  // The cases with bad corners name the valid slot 2, so this also shows that a slot is not marked
  // as used before the corners have been checked.
  for (int slot = 1; slot <= toolkit::kWindowSlots; ++slot)
    EXPECT_FALSE(toolkit::WindowSlotAt(slot).in_use) << "slot " << slot;
}

TEST_F(WindowsTest, FrameStyleOutOfRangeDrawsNoLinesAndCentresTheTitles) {
  toolkit::Start();
  OpenWindow(3, 10, 5, 30, 12, 3, 14, 2, "Oben", "Unten");
  // Centred between columns 11 and 29: 11 + (18 - 4) / 2 and 11 + (18 - 5) / 2.
  EXPECT_EQ(headless::RowText(5, 10, 30),
            std::string(8, ' ') + "Oben" + std::string(9, ' '));
  // The odd remainder is dropped: (18 - 5) / 2 = 6 puts the title at column 17, seven blanks after
  // column 10, and leaves nine blanks behind it.
  EXPECT_EQ(headless::RowText(12, 10, 30),
            std::string(7, ' ') + "Unten" + std::string(9, ' '));
  // Without lines the titles keep the window's own pair, 2 * 16 + 14 = 0x2E, unlike the white
  // title on a single-line frame in the next test.
  EXPECT_EQ(AttributeRun(5, 10, 30), Repeated(0x2E, 21));
  for (int row = 6; row <= 11; ++row)
    EXPECT_EQ(headless::RowText(row, 10, 30), std::string(21, ' ')) << "row " << row;
  // The slot records style 0 in place of the 3 asked for. The inside still shrinks by one cell on
  // each side, although no lines are drawn.
  EXPECT_EQ(toolkit::WindowSlotAt(3).frame_style, 0);
  EXPECT_EQ(CurrentWindow(), (WindowRect{11, 6, 29, 11}));
}

// Columns 10 to 30 are 21 cells. A title of 17 leaves two at each end, the corner and one piece of
// line; a title of 18 does not fit and is dropped whole, not shortened.
TEST_F(WindowsTest, ATitleNeedsRoomForCornerAndBlankOnBothSides) {
  toolkit::Start();
  const std::string fits(17, 'T');
  const std::string too_long(18, 'L');
  OpenWindow(4, 10, 3, 30, 8, 1, 14, 1, fits, too_long);
  // 10 + 20 / 2 - 17 / 2 = 12; the title in its own colour, white.
  EXPECT_EQ(headless::RowText(3, 10, 30), Glyphs({218, 196}) + fits + Glyphs({196, 191}));
  EXPECT_EQ(AttributeRun(3, 12, 28), Repeated(0x1F, 17));
  EXPECT_EQ(AttributeRun(3, 10, 11), Repeated(0x1E, 2));
  // The bottom line runs unbroken from column 11 to 29, and the slot keeps an empty title for the
  // one that was dropped. The window itself still opens.
  EXPECT_EQ(headless::RowText(8, 11, 29), std::string(19, static_cast<char>(196)));
  EXPECT_EQ(toolkit::WindowSlotAt(4).top_title, fits);
  EXPECT_EQ(toolkit::WindowSlotAt(4).bottom_title, "");
  // The title leaves the default foreground as the text colour.
  EXPECT_EQ(console::Attribute(), 0x1F);
}

TEST_F(WindowsTest, APairThatHidesItsTextOrAMonochromeDisplayGivesWhiteOnBlack) {
  toolkit::Start();
  // Foreground and background are both 6, so ValidateColours replaces the pair even on a colour
  // display.
  OpenWindow(1, 1, 1, 40, 10, 0, 6, 6, "", "");
  EXPECT_EQ(headless::AttributeAt(20, 5), 0x0F);
  console::SetMonochrome(true);
  // Red on blue would pass on a colour display, so only the monochrome switch can turn it into
  // 0x0F. The slot keeps the pair really used, 15 and 0, not the one asked for.
  OpenWindow(2, 41, 1, 80, 10, 0, 4, 1, "", "");
  EXPECT_EQ(headless::AttributeAt(60, 5), 0x0F);
  EXPECT_EQ(toolkit::WindowSlotAt(2).foreground, 15);
  EXPECT_EQ(toolkit::WindowSlotAt(2).background, 0);
}

TEST_F(WindowsTest, AFrameEndingInTheScreensLastCellScrollsTheScreenUp) {
  toolkit::Start();
  OpenWindow(1, 1, 1, 80, 25, 1, 15, 1, "", "");
  // The four corners were written first; the last one scrolled the screen,
  // so the top corners went off the screen and the bottom ones onto row 24,
  // where the sides then covered them.
  EXPECT_EQ(headless::CharAt(1, 1), ' ');
  EXPECT_EQ(headless::CharAt(80, 1), ' ');
  EXPECT_EQ(headless::CharAt(1, 25), ' ');
  EXPECT_EQ(headless::CharAt(80, 25), ' ');
  // The sides are drawn after the scroll and reach down to row 24, so the moved corner there
  // becomes a plain vertical line. The bottom line also comes after it and stays on row 25,
  // between two blank cells where the corners had been.
  EXPECT_EQ(headless::CharAt(1, 24), 179);
  EXPECT_EQ(headless::RowText(25, 2, 79), std::string(78, static_cast<char>(196)));
}

// FullScreenWindow replaces the window in between, so corners and cursor can come back only from
// the six saved values. Column 7, row 3 in a window starting at (10, 5) is 10 + 7 - 1 = 16 and 5 +
// 3 - 1 = 7 on the screen. The error box depends on this round trip.
TEST_F(WindowsTest, WindowStateRoundTripsCornersAndCursor) {
  toolkit::Start();
  toolkit::SetWindow(10, 5, 50, 20);
  console::GoTo(7, 3);
  int left, top, right, bottom, column, row;
  toolkit::GetWindowState(&left, &top, &right, &bottom, &column, &row);
  toolkit::FullScreenWindow();
  toolkit::SetWindowState(left, top, right, bottom, column, row);
  EXPECT_EQ(CurrentWindow(), (WindowRect{10, 5, 50, 20}));
  EXPECT_EQ(AbsoluteCursor(), (Position{16, 7}));
}

TEST_F(WindowsTest, InitWindowsFreesEverySlotAndTakesTheWholeScreen) {
  toolkit::Start();
  // Opening a window first gives InitWindows something to undo: slot 7 is in use and the active
  // window is the frame's inside, not the whole screen.
  OpenWindow(7, 5, 5, 20, 10, 1, 15, 1, "", "");
  toolkit::InitWindows();
  EXPECT_FALSE(toolkit::WindowSlotAt(7).in_use);
  EXPECT_EQ(CurrentWindow(), (WindowRect{1, 1, 80, 25}));
}

}  // namespace
}  // namespace toolkit_test
