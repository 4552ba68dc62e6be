// The drawing layer: centred text, frames and their titles, the colour
// switches over the default pair, the colour check and the cursor.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/colours.h"
#include "toolkit/cursor_and_tone.h"
#include "toolkit/text_output.h"
#include "toolkit/windows.h"

namespace toolkit_test {
namespace {

namespace console = platform::console;

class TextOutputTest : public ToolkitTest {
 protected:
  // Start gives each test a blank screen, a full window and the default pair, white on black,
  // which the expected attributes below build on.
  void SetUp() override {
    ToolkitTest::SetUp();
    toolkit::Start();
  }
};

// The column of the first character that is not a blank, 0 for none.
int FirstInk(int row) {
  for (int column = 1; column <= 80; ++column)
    if (headless::CharAt(column, row) != ' ') return column;
  return 0;
}

// The offset T is half the span less half the length, added to the left column. For 1 to 80 and
// length 10 it is 39.5 - 5 = 34.5, cut to 34, so column 35. For 10 to 20 and length 13 it is 5 -
// 6.5 = -1.5, cut to -1, so column 9; rounding down would give 8.
TEST_F(TextOutputTest, WriteCentredTruncatesTheOffsetTowardZero) {
  struct Case {
    int left, right, length, column;
    const char* why;
  } cases[] = {
      {1, 80, 10, 35, "T = 34.5 - 5"},
      {1, 80, 11, 35, "T = 39.5 - 5.5 = 34"},
      {10, 20, 14, 8, "wider than the span: T = -2"},
      {10, 20, 13, 9, "T = -1.5 truncated to -1"},
      {1, 80, 0, 0, "an empty text writes nothing"},
  };
  int row = 1;
  for (const Case& c : cases) {
    // Each case has a row of its own, so text from an earlier one cannot be taken for its result.
    ++row;
    toolkit::WriteCentred(c.left, c.right, row, std::string(c.length, 'x'), false, false);
    EXPECT_EQ(FirstInk(row), c.column) << c.why;
  }
}

// The high half of an attribute is the background, with the top bit for blinking, and the low half
// the foreground. Blinking on blue is therefore 0x80 + 0x10 + 0x0F = 0x9F, and on light grey 0x80
// + 0x70 + 0x0F = 0xFF.
TEST_F(TextOutputTest, InverseAndBlinkSwitchOverTheDefaultPairAndLeaveItCurrent) {
  struct Case {
    bool inverse, blink;
    uint8_t written;
    const char* why;
  } cases[] = {
      {true, false, 0x70, "black on light grey"},
      {false, true, 0x9F, "white blinking on the current blue"},
      {true, true, 0xFF, "white blinking on light grey"},
  };
  int row = 1;
  for (const Case& c : cases) {
    ++row;
    // Set again for every case, because a call with inverse leaves 0x0F behind and the blink case
    // needs the blue background.
    console::SetAttribute(0x1E);
    toolkit::WriteCentred(1, 80, row, "ab", c.inverse, c.blink);
    // "ab" has the offset 39.5 - 1 = 38.5, cut to 38, and so stands on columns 39 and 40.
    EXPECT_EQ(headless::AttributeAt(40, row), c.written) << c.why;
    if (c.inverse) {
      EXPECT_EQ(console::Attribute(), 0x0F) << c.why;
    }
  }
  console::SetAttribute(0x1E);
  toolkit::WriteInverseAt(1, 10, "inv");
  EXPECT_EQ(AttributeRun(10, 1, 3), Repeated(0x70, 3));
  EXPECT_EQ(console::Attribute(), 0x0F);
}

TEST_F(TextOutputTest, FrameStylesSelectTheirEightCharacters) {
  struct Case {
    uint8_t style;
    // top-left, top-right, bottom-left, bottom-right, top, bottom, left, right
    int glyphs[8];
  } cases[] = {
      {205, {201, 187, 200, 188, 205, 205, 186, 186}},
      {220, {220, 220, 223, 223, 220, 223, 221, 222}},
      {254, {254, 254, 254, 254, 254, 254, 254, 254}},
      {196, {218, 191, 192, 217, 196, 196, 179, 179}},
      {0, {218, 191, 192, 217, 196, 196, 179, 179}},    // any other code
      {100, {218, 191, 192, 217, 196, 196, 179, 179}},  // any other code
  };
  for (const Case& c : cases) {
    // The frame is 5 columns by 4 rows, which leaves three top and bottom glyphs and two side rows
    // to check. Every style is drawn over the one before, so each has to replace the whole border.
    toolkit::DrawFrame(10, 5, 14, 8, c.style, true, "", "");
    const int* g = c.glyphs;
    // The style is printed through int because a uint8_t would go to the stream as a character.
    EXPECT_EQ(headless::RowText(5, 10, 14), Glyphs({g[0], g[4], g[4], g[4], g[1]}))
        << "style " << int{c.style};
    EXPECT_EQ(headless::RowText(8, 10, 14), Glyphs({g[2], g[5], g[5], g[5], g[3]}))
        << "style " << int{c.style};
    for (int row = 6; row <= 7; ++row)
      EXPECT_EQ(headless::RowText(row, 10, 14), Glyphs({g[6], ' ', ' ', ' ', g[7]}))
          << "style " << int{c.style} << " row " << row;
  }
}

TEST_F(TextOutputTest, AFrameTitleIsDrawnOnlyWhenItLeavesThreeColumns) {
  // The frame from column 10 to 30 is 21 wide. A title of 18 leaves the three columns it needs;
  // one of 19 leaves two and is dropped, so the bottom edge is a plain line.
  const std::string fits(18, 'T');
  const std::string too_long(19, 'L');
  console::SetAttribute(0x1E);
  toolkit::DrawFrame(10, 5, 30, 9, 196, false, fits, too_long);
  // 10 + 20 / 2 - 18 / 2 = 11: the title begins right after the corner.
  EXPECT_EQ(headless::RowText(5, 10, 30), Glyphs({218}) + fits + Glyphs({196, 191}));
  // The title takes the default foreground 15 on the current background 1, not the yellow set
  // before.
  EXPECT_EQ(AttributeRun(5, 11, 28), Repeated(0x1F, 18));
  EXPECT_EQ(headless::RowText(9, 11, 29), std::string(19, static_cast<char>(196)));
  // A drawn title leaves the default foreground as the text colour.
  EXPECT_EQ(console::Attribute(), 0x1F);
}

// Valid foregrounds are 0 to 15 and backgrounds 0 to 7. A bad value is replaced on its own, so 3
// on 9 keeps its 3, while an equal pair or a monochrome adapter replaces both with 15 on 0.
TEST_F(TextOutputTest, ValidateColoursForcesAVisiblePairInRange) {
  struct Case {
    int foreground, background;
    bool monochrome;
    int expected_foreground, expected_background;
  } cases[] = {
      {16, 1, false, 15, 1},   // foreground out of range
      {3, 9, false, 3, 0},     // background out of range
      {-1, -1, false, 15, 0},  // both out of range
      {7, 7, false, 15, 0},    // text would not show
      {4, 1, true, 15, 0},     // monochrome adapter
      {14, 1, false, 14, 1},   // a good pair stays
  };
  for (const Case& c : cases) {
    // Set for every case, so that the monochrome one does not carry over into the good pair after
    // it.
    console::SetMonochrome(c.monochrome);
    int foreground = c.foreground, background = c.background;
    toolkit::ValidateColours(&foreground, &background);
    EXPECT_EQ(foreground, c.expected_foreground)
        << c.foreground << " on " << c.background;
    EXPECT_EQ(background, c.expected_background)
        << c.foreground << " on " << c.background;
  }
}

TEST_F(TextOutputTest, WriteColouredAtUsesItsColourOnlyWhenItShows) {
  console::SetAttribute(0x1E);
  toolkit::WriteColouredAt(1, 2, 12, "rot");
  // Colour 12 on the current background 1. Afterwards the default foreground 15 is current, not
  // the 14 from before.
  EXPECT_EQ(headless::AttributeAt(1, 2), 0x1C);
  EXPECT_EQ(console::Attribute(), 0x1F);
  // The default background as colour: the current colours, unchanged.
  console::SetAttribute(0x1E);
  toolkit::WriteColouredAt(1, 3, 0, "schwarz");
  EXPECT_EQ(headless::AttributeAt(1, 3), 0x1E);
  EXPECT_EQ(console::Attribute(), 0x1E);
  // On a monochrome adapter the colour is ignored and the text takes the current attribute.
  console::SetMonochrome(true);
  toolkit::WriteColouredAt(1, 4, 12, "mono");
  EXPECT_EQ(headless::AttributeAt(1, 4), 0x1E);
}

TEST_F(TextOutputTest, WriteAtCutsAt79AndWritesAtTheCursorWhenOutsideTheWindow) {
  toolkit::WriteAt(1, 1, std::string(100, 'x'));
  // Column 80 stays blank and nothing wraps to row 2: the text is cut, not continued.
  EXPECT_EQ(headless::RowText(1), std::string(79, 'x') + " ");
  EXPECT_EQ(headless::RowText(2), std::string(80, ' '));
  toolkit::SetWindow(10, 10, 20, 12);
  // Position 2, 2 in the window is screen column 11, row 11, and the cursor ends on column 12. The
  // window is 11 columns wide, so column 12 lies outside it; the move is skipped and "b" lands
  // right after "a".
  toolkit::WriteAt(2, 2, "a");
  toolkit::WriteAt(12, 1, "b");  // beyond the window's right edge
  EXPECT_EQ(headless::RowText(11, 10, 14), " ab  ");
}

TEST_F(TextOutputTest, RunsOfZeroWriteNothing) {
  toolkit::DrawHorizontalRun(5, 5, 0, '-');
  toolkit::DrawVerticalRun(5, 5, 0, '|');
  EXPECT_EQ(headless::CharAt(5, 5), ' ');
  // Three cells downward from row 5 cover rows 5 to 7, so row 8 must still be blank.
  toolkit::DrawVerticalRun(5, 5, 3, '|');
  EXPECT_EQ(headless::CharAt(5, 7), '|');
  EXPECT_EQ(headless::CharAt(5, 8), ' ');
}

TEST_F(TextOutputTest, StartUpLeavesABlankWhiteOnBlackScreenAndTheCursorShown) {
  // Start has already run in SetUp; these lines check what it left behind.
  EXPECT_EQ(AttributeRun(13, 1, 80), Repeated(0x0F, 80));
  EXPECT_EQ(console::Attribute(), 0x0F);
  EXPECT_EQ(AbsoluteCursor(), (Position{1, 1}));
  EXPECT_TRUE(toolkit::CursorVisible());
  EXPECT_TRUE(console::CursorShown());
  toolkit::HideCursor();
  EXPECT_FALSE(console::CursorShown());
  toolkit::ShowCursor();
  uint8_t start, end;
  console::GetCursorShape(&start, &end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);
}

TEST_F(TextOutputTest, BeepSoundsOnce) {
  toolkit::Beep();
  EXPECT_EQ(headless::Beeps(), 1);
}

}  // namespace
}  // namespace toolkit_test
