// The screen save stack over its emulated heap, and the fatal stops that
// end the program when the stack or the heap is full.
#include <gtest/gtest.h>

#include <string>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "tests/support/program_end_capture.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/screen_stack.h"
#include "toolkit/text_output.h"
#include "toolkit/windows.h"

namespace toolkit_test {
namespace {

namespace console = platform::console;
using namespace platform::literals;
using toolkit::PushScreen;

using ScreenStackTest = ToolkitTest;

using test_support::EndOf;

TEST_F(ScreenStackTest, PushWriteAndPopGiveBackEveryCellAndTheCursor) {
  toolkit::Start();
  toolkit::SetWindow(10, 5, 50, 15);
  console::SetAttribute(0x2E);
  toolkit::WriteAt(3, 3, "vorher");
  console::GoTo(4, 6);
  const console::VideoBuffer before = console::Video();
  PushScreen();
  // The window changes in characters and attributes, so a pop that restored only one of them would
  // fail.
  console::SetAttribute(0x4F);
  console::ClearWindow();
  toolkit::WriteAt(1, 1, "nachher");
  toolkit::PopScreen();
  EXPECT_TRUE(console::Video() == before);
  EXPECT_EQ(AbsoluteCursor(), (Position{13, 10}));
  EXPECT_EQ(toolkit::ScreenStackDepth(), 1);
}

// The cursor is kept relative to the window, and the pop leaves the window alone: (4, 6) becomes
// 20 + 4 - 1 = 23 and 10 + 6 - 1 = 15, not the (13, 10) it had at the push.
TEST_F(ScreenStackTest, PopPutsTheCursorBackWithinTheWindowActiveNow) {
  toolkit::Start();
  toolkit::SetWindow(10, 5, 50, 15);
  console::GoTo(4, 6);
  PushScreen();
  toolkit::SetWindow(20, 10, 60, 20);
  toolkit::PopScreen();
  EXPECT_EQ(AbsoluteCursor(), (Position{23, 15}));
}

TEST_F(ScreenStackTest, PopOnAnEmptyStackDoesNothing) {
  // Start is not called here, because it saves a screen itself and the stack would not be empty.
  console::GoTo(5, 5);
  const console::VideoBuffer before = console::Video();
  toolkit::PopScreen();
  EXPECT_TRUE(console::Video() == before);
  EXPECT_EQ(AbsoluteCursor(), (Position{5, 5}));
  EXPECT_EQ(toolkit::ScreenStackDepth(), 0);
}

TEST_F(ScreenStackTest, CheckHeapPassesWhenTheLargestBlockIsExactlyLargeEnough) {
  toolkit::ResetScreenStack(4000);
  // This call stands outside EndOf, so a stop here would throw and fail the test.
  toolkit::CheckHeap(4000);
  // The stop shows a box that waits for ESC. This backend supplies the key, so it has to be
  // installed before the call.
  ScreenAtWait screen;
  const platform::ProgramEnded ended = EndOf([] { toolkit::CheckHeap(4001); });
  EXPECT_EQ(ended.status, 0);
}

TEST_F(ScreenStackTest, WithRoomForAllTheTwentyFifthScreenIsTheLastOne) {
  toolkit::ResetScreenStack(25 * toolkit::kScreenBytes);
  toolkit::Start();
  // Start has saved one screen, so 24 pushes make 25. The heap is sized for all of them, which
  // leaves the count to end the program at the next push.
  for (int push = 1; push <= 24; ++push) PushScreen();
  EXPECT_EQ(toolkit::ScreenStackDepth(), 25);
  ScreenAtWait screen;
  const platform::ProgramEnded ended = EndOf([] { PushScreen(); });
  EXPECT_EQ(ended.status, 0);
  EXPECT_EQ(ended.report, "");
  // The number stands right-aligned in three columns: two blanks after "als".
  const std::string message =
      "Mehr als  25 Bild(er) auf dem Heap. Programm wird abgebrochen!";
  // The 62 characters give a half width of 67 / 2 = 33, so a box on columns 7 to 73 with its text
  // on columns 9 to 70.
  EXPECT_EQ(screen.RowText(24, 9, 70), message);
  EXPECT_EQ(screen.waits, 1);
}

// The heap keeps the size it has after the fixture's reset, with room for the screen Start saves
// and one more.
TEST_F(ScreenStackTest, InCaldernsHeapTheSecondPushAfterStartUpMeetsTheMemoryTest) {
  toolkit::Start();
  toolkit::SetWindow(5, 5, 30, 10);
  console::SetAttribute(0x1E);
  PushScreen();
  ScreenAtWait screen;
  const platform::ProgramEnded ended = EndOf([] { PushScreen(); });
  EXPECT_EQ(ended.status, 0);
  // 70 characters: the box on columns 3 to 77, the text from column 5.
  EXPECT_EQ(screen.RowText(24, 5, 74),
            " Nicht genügend Speicherplatz auf dem Heap. Programm wird abgebrochen!"_cp);
  // The half width is (70 + 5) / 2 = 37, which puts the corners at 40 - 37 = 3 and 40 + 37 = 77.
  EXPECT_EQ(screen.RowText(23, 3, 3), Glyphs({218}));
  EXPECT_EQ(screen.RowText(23, 77, 77), Glyphs({191}));
  // The end: the whole screen cleared in the start attribute.
  EXPECT_EQ(headless::RowText(24), std::string(80, ' '));
  // These cells are read from the console after the end, while the box above was read from the
  // copy made during the wait.
  for (int row = 1; row <= 25; ++row)
    EXPECT_EQ(AttributeRun(row, 1, 80), Repeated(0x07, 80)) << "row " << row;
  EXPECT_EQ(toolkit::CurrentWindow().right, 80);
  EXPECT_EQ(toolkit::CurrentWindow().bottom, 25);
  // The push that ended the program added no entry.
  EXPECT_EQ(toolkit::ScreenStackDepth(), 2);
}

}  // namespace
}  // namespace toolkit_test
