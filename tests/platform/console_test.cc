// The console over the video buffer, line input and whole numbers, on the
// headless backend.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/console/mouse_driver.h"
#include "platform/process/program_end.h"
#include "platform/text/whole_number.h"

namespace console = platform::console;
namespace headless = platform::headless;

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Start();
    platform::ThrowOnEnd();
  }
  void TearDown() override { platform::SetEndHook(nullptr); }
};

TEST_F(ConsoleTest, WritingWrapsAtTheWindowEdgeAndScrollsPastItsBottom) {
  console::SetWindow(10, 5, 14, 6);  // 5 columns, 2 rows
  console::Write("abcdefg");
  EXPECT_EQ(headless::RowText(5, 10, 14), "abcde");
  EXPECT_EQ(headless::RowText(6, 10, 14), "fg   ");
  // Filling the window's last cell scrolls the window at once.
  console::Write("hij");
  EXPECT_EQ(headless::RowText(5, 10, 14), "fghij");
  EXPECT_EQ(headless::RowText(6, 10, 14), "     ");
  EXPECT_EQ(console::CursorColumn(), 1);
  EXPECT_EQ(console::CursorRow(), 2);
  // Cells outside the window are untouched.
  EXPECT_EQ(headless::CharAt(9, 5), ' ');
  EXPECT_EQ(headless::CharAt(15, 5), ' ');
}

TEST_F(ConsoleTest, WritingTheScreensLastCellScrollsTheWholeScreen) {
  console::GoTo(1, 1);
  console::Write("top");
  console::GoTo(80, 25);
  console::Write("X");
  EXPECT_EQ(headless::RowText(1, 1, 3), "   ");
  EXPECT_EQ(headless::CharAt(80, 24), 'X');
}

// A cleared window starts a screen drawn anew: nothing of it is handed to
// the terminal until the program waits or forces its output out, so the
// blank window never shows alone, however long the drawing is held up.
TEST_F(ConsoleTest, AScreenDrawnAfterAClearIsPresentedOnlyWhenForced) {
  console::Write("Zeile");
  const int after_write = headless::Presentations();
  EXPECT_GT(after_write, 0) << "plain output is presented as it comes";

  console::ClearWindow();
  console::Write("Menue");
  console::WriteLine(" ...");
  EXPECT_EQ(headless::Presentations(), after_write);

  // A tone sounds with what stands on the screen: the drawing is forced
  // out before it, and from then on output is presented as it comes.
  console::Write("\a");
  EXPECT_EQ(headless::Beeps(), 1);
  const int after_tone = headless::Presentations();
  EXPECT_GT(after_tone, after_write);
  console::Write("weiter");
  EXPECT_EQ(headless::Presentations(), after_tone + 1);

  console::ClearWindow();
  console::Flush();
  EXPECT_EQ(headless::Presentations(), after_tone + 2);
}

TEST_F(ConsoleTest, InvalidWindowsAndPositionsAreIgnored) {
  console::SetWindow(5, 5, 20, 10);
  console::SetWindow(0, 1, 80, 25);
  console::SetWindow(10, 5, 9, 20);
  console::SetWindow(1, 1, 81, 25);
  EXPECT_EQ(console::Window().left, 5);
  EXPECT_EQ(console::Window().bottom, 10);
  console::GoTo(3, 2);
  console::GoTo(17, 1);  // beyond the right edge
  console::GoTo(1, 0);
  EXPECT_EQ(console::CursorColumn(), 3);
  EXPECT_EQ(console::CursorRow(), 2);
}

TEST_F(ConsoleTest, ColoursFollowTheDosRules) {
  console::SetAttribute(0x17);
  console::SetTextColour(20);  // above 15: 4 with blink
  EXPECT_EQ(console::Attribute(), 0x94);
  console::SetTextColour(14);
  EXPECT_EQ(console::Attribute(), 0x1E);
  console::SetBackgroundColour(12);  // mod 8
  EXPECT_EQ(console::Attribute(), 0x4E);
}

TEST_F(ConsoleTest, ReadLineEchoesTakesBackAndIgnoresExtendedKeys) {
  console::SetAttribute(0x1F);
  headless::Keys(std::string("ab\x08", 3) + std::string("\0\x48", 2) + "c\r");
  EXPECT_EQ(console::ReadLine(), "ac");
  EXPECT_EQ(headless::RowText(1, 1, 3), "ac ");
  EXPECT_EQ(headless::AttributeAt(1, 1), 0x1F);
  EXPECT_EQ(console::CursorRow(), 2);
  EXPECT_EQ(console::CursorColumn(), 1);
}

TEST_F(ConsoleTest, ReadLineHoldsAtMost255CharactersAndBeepsBeyond) {
  headless::Keys(std::string(300, 'x') + "\n");
  EXPECT_EQ(console::ReadLine(), std::string(255, 'x'));
  EXPECT_EQ(headless::Beeps(), 45);
}

// What a line keeps of the keys typed into it, and where ESC leaves an
// answer that can be left.
TEST_F(ConsoleTest, ALineStoresNoControlCharacter) {
  struct Case {
    const char* what;
    std::string keys;
    std::string line;                   // ReadLine
    std::optional<std::string> answer;  // ReadAnswer over the same keys
  };
  const Case cases[] = {
      {"Ctrl+C dropped",
       "dr\x03"
       "ei\r",
       "drei", "drei"},
      {"ESC leaves an answer, not a line",
       "ab\x1b"
       "c\r",
       "abc", std::nullopt},
      {"TAB a blank", "5\tx\r", "5 x", "5 x"},
      {"other control codes dropped",
       "a\x01\x07\x1a\x1f"
       "b\r",
       "ab", "ab"},
      {"ESC alone", "\x1b", "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::Start();
    headless::Keys(c.keys + (c.keys.back() == '\r' ? "" : "\r"));
    EXPECT_EQ(console::ReadLine(), c.line);
    EXPECT_EQ(headless::RowText(1, 1, static_cast<int>(c.line.size()) + 1), c.line + " ");
    headless::Start();
    headless::Keys(c.keys);
    EXPECT_EQ(console::ReadAnswer(), c.answer);
  }
}

TEST_F(ConsoleTest, KeysTypedAheadOfALineAreKeptForTheNextRead) {
  headless::Keys("one\rtwo\r");
  EXPECT_EQ(console::ReadLine(), "one");
  EXPECT_EQ(console::ReadLine(), "two");
}

TEST_F(ConsoleTest, ScriptEntriesArriveOnlyAfterTheProgramHasWaited) {
  headless::Keys("f");
  headless::Keys("0");
  EXPECT_FALSE(console::KeyPressed());  // looked once, nothing there yet
  EXPECT_TRUE(console::KeyPressed());
  EXPECT_EQ(console::ReadKey(), 'f');
  EXPECT_FALSE(console::KeyPressed());  // "0" was typed later, not ahead
  EXPECT_TRUE(console::KeyPressed());
  EXPECT_EQ(console::ReadKey(), '0');
  EXPECT_FALSE(console::KeyPressed());
  EXPECT_THROW(console::KeyPressed(), headless::HeadlessInputExhausted);
}

TEST_F(ConsoleTest, EachTestForAKeyAppliesOneMouseReport) {
  headless::MouseBurst({{5, 9, 1}, {5, 9, 0}});
  console::KeyPressed();
  console::KeyPressed();  // delivers the burst, applies the press
  EXPECT_EQ(platform::mouse_driver::PointerState().buttons, 1);
  EXPECT_EQ(platform::mouse_driver::PointerState().x, 32);
  EXPECT_EQ(platform::mouse_driver::PointerState().y, 64);
  console::KeyPressed();  // the release
  EXPECT_EQ(platform::mouse_driver::PointerState().buttons, 0);
}

struct NumberCase {
  const char* line;
  platform::WholeNumber result;
  int value;
};

TEST(WholeNumberTest, ReadsAsTheOldRuntimeDid) {
  using platform::WholeNumber;
  const NumberCase cases[] = {
      {"20", WholeNumber::kNumber, 20},
      {"   -17 rest of line", WholeNumber::kNumber, -17},  // rest discarded
      {"+5", WholeNumber::kNumber, 5},
      {"32767", WholeNumber::kNumber, 32767},
      {"-32768", WholeNumber::kNumber, -32768},
      {"   ", WholeNumber::kBlankLine, 0},
      {"", WholeNumber::kBlankLine, 0},
      {"12abc", WholeNumber::kNotANumber, 0},
      {"$1F", WholeNumber::kNotANumber, 0},  // no hexadecimal at a prompt
      {"+", WholeNumber::kNotANumber, 0},
      {"32768", WholeNumber::kOutOfRange, 0},
      {"-32769", WholeNumber::kOutOfRange, 0},
      {"99999999999999999999999", WholeNumber::kOutOfRange, 0},
  };
  for (const auto& c : cases) {
    int value = 0;
    EXPECT_EQ(platform::ParseWholeNumber(c.line, &value), c.result) << c.line;
    if (c.result == WholeNumber::kNumber) {
      EXPECT_EQ(value, c.value) << c.line;
    }
  }
}

TEST(MouseDriverTest, FunctionsKeepTheDriversRules) {
  platform::mouse_driver::Reset();
  platform::mouse_driver::Registers r{0, 0, 0, 0};
  platform::mouse_driver::Call(r);
  EXPECT_EQ(r.ax, 0xFFFF);
  r = {1, 0, 0, 0};
  platform::mouse_driver::Call(r);
  EXPECT_TRUE(platform::mouse_driver::PointerState().shown);
  r = {2, 0, 0, 0};
  platform::mouse_driver::Call(r);
  platform::mouse_driver::Call(r);
  r = {1, 0, 0, 0};
  platform::mouse_driver::Call(r);  // two hides need two shows
  EXPECT_FALSE(platform::mouse_driver::PointerState().shown);
  r = {4, 0, 100, 100};
  platform::mouse_driver::Call(r);
  r = {3, 0, 0, 0};
  platform::mouse_driver::Call(r);
  EXPECT_EQ(r.cx, 96);  // snapped to the cell: column 13
  EXPECT_EQ(r.dx, 96);  // row 13
}

}  // namespace
