// The error box: its place and size for every message length, the wait for
// ESC, and what it gives back afterwards.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/text/cp437.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/cursor_and_tone.h"
#include "toolkit/error_box.h"
#include "toolkit/screen_stack.h"
#include "toolkit/text_output.h"
#include "toolkit/windows.h"

namespace toolkit_test {
namespace {

namespace console = platform::console;
using namespace platform::literals;

constexpr char kEsc[] = "\x1b";

class ErrorBoxTest : public ToolkitTest {
 protected:
  // The base class restarts the console and resets the modules, so the heap is sized after it, and
  // before Start, which already saves one screen.
  void SetUp() override {
    ToolkitTest::SetUp();
    toolkit::ResetScreenStack(25 * toolkit::kScreenBytes);
    toolkit::Start();
  }
};

// The form without a saved screen leaves the box standing after ESC, so its
// cells can be read back: the frame's corners, and the message's first cell.
struct Box {
  int left, right, text_column;
};
// ESC is queued first, because the box returns only once it has read that key. A corner that is
// not found leaves its column at 0. The message has to begin with a non-blank, since the first one
// inside the frame counts as its start.
Box ShowUnsavedAndMeasure(const std::string& message) {
  headless::Keys(kEsc);
  toolkit::ErrorBoxUnsaved(message);
  Box box = {0, 0, 0};
  for (int column = 1; column <= 80; ++column)
    if (headless::CharAt(column, 23) == 218) box.left = column;
  for (int column = 1; column <= 80; ++column)
    if (headless::CharAt(column, 23) == 191) box.right = column;
  for (int column = box.left + 1; column < box.right; ++column)
    if (headless::CharAt(column, 24) != ' ') {
      box.text_column = column;
      break;
    }
  return box;
}

TEST_F(ErrorBoxTest, TheBoxGrowsWithTheMessageAndStaysOnTheScreen) {
  struct Case {
    size_t length;
    // From 12 characters on the half width is (length + 5) / 2: 13 gives 9, so columns 31 to 49.
    // The text starts at left + 1 + (right - left - 2 - length) / 2, here 32 + 3 / 2 = 33.
    Box box;
    const char* why;
  } cases[] = {
      {1, {32, 48, 39}, "short messages share the narrowest box: 33 + 13 / 2"},
      {11, {32, 48, 34}, "the widest message of the narrowest box"},
      {12, {32, 48, 34}, "h = 17 / 2 = 8 again"},
      {13, {31, 49, 33}, "h = 9"},
      {70, {3, 77, 5}, "the memory message's length"},
      {74, {1, 79, 3}, "the longest that fits"},
      {79, {1, 79, 3}, "cut to 74 so the box keeps to the screen"},
  };
  for (const Case& c : cases) {
    // The box of the case before was left standing, so each case begins on a fresh console.
    headless::Start();
    toolkit::FullScreenWindow();
    std::string message(c.length, 'm');
    const Box box = ShowUnsavedAndMeasure(message);
    EXPECT_EQ(box.left, c.box.left) << c.why;
    EXPECT_EQ(box.right, c.box.right) << c.why;
    EXPECT_EQ(box.text_column, c.box.text_column) << c.why;
    EXPECT_EQ(headless::RowText(23, 34, 45), ">> Fehler <<") << c.why;
    EXPECT_EQ(AttributeRun(24, box.left, box.right),
              Repeated(0x4F, box.right - box.left + 1))
        << c.why;
  }
}

TEST_F(ErrorBoxTest, OnlyEscEndsTheWaitAndTheScreenUnderTheBoxComesBack) {
  toolkit::SetWindow(5, 3, 60, 20);
  console::SetAttribute(0x1E);
  toolkit::WriteAt(1, 20, "unter der Box"_cp);
  console::GoTo(7, 4);
  const console::VideoBuffer before = console::Video();
  headless::Keys("x");
  headless::Keys("\r");
  headless::Extended(59);  // F1
  headless::Keys(kEsc);
  toolkit::ErrorBox("Datei fehlt"_cp);
  // Had another key ended the wait, the rest of the script would still be unread.
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_TRUE(console::Video() == before);
  EXPECT_EQ(toolkit::CurrentWindow().left, 5);
  EXPECT_EQ(toolkit::CurrentWindow().bottom, 20);
  // The cursor is back at (7, 4) in the restored window: 5 + 7 - 1 = 11 and 3 + 4 - 1 = 6.
  EXPECT_EQ(AbsoluteCursor(), (Position{11, 6}));
  // The colours do not come back: 0x1E was current before, but the box ends by applying the
  // default pair.
  EXPECT_EQ(console::Attribute(), 0x0F);
  EXPECT_TRUE(toolkit::CursorVisible());
  EXPECT_EQ(headless::Beeps(), 1);
  EXPECT_EQ(toolkit::ScreenStackDepth(), 1);
}

TEST_F(ErrorBoxTest, AHiddenCursorStaysHidden) {
  toolkit::HideCursor();
  headless::Keys(kEsc);
  toolkit::ErrorBox("x");
  // The toolkit's flag and the console's cursor shape are separate state, so both are checked.
  EXPECT_FALSE(toolkit::CursorVisible());
  EXPECT_FALSE(console::CursorShown());
}

}  // namespace
}  // namespace toolkit_test
