#include "platform/console/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/text/cp437.h"
#include "tests/support/vterm_screen.h"

namespace {

using platform::console::Frame;
using platform::console::kColumns;
using platform::console::kRows;
using platform::console::VideoBuffer;
namespace renderer = platform::renderer;
using test_support::ScreenCell;
using test_support::VtermScreen;

constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A terminal as our backend sets it up (autowrap off) and the renderer's
// knowledge of it, driven frame by frame.
class RoundTrip {
 public:
  explicit RoundTrip(bool monochrome) : RoundTrip(renderer::Capabilities{monochrome}) {}
  explicit RoundTrip(renderer::Capabilities terminal, int columns = kColumns)
      : screen_(columns, kRows), terminal_(terminal) {
    screen_.Feed("\x1b[?7l");
  }
  // Renders the frame, feeds the bytes to the terminal, gives the bytes.
  std::string Show(const Frame& frame) {
    std::string bytes;
    renderer::Render(frame, terminal_, &shown_, &bytes);
    screen_.Feed(bytes);
    return bytes;
  }
  void Forget() { shown_ = renderer::Shown{}; }
  const VtermScreen& Screen() const { return screen_; }

 private:
  VtermScreen screen_;
  renderer::Shown shown_;
  renderer::Capabilities terminal_;
};

Frame FrameOf(const VideoBuffer& buffer, int cursor_column = 1, int cursor_row = 1,
              bool cursor_visible = true) {
  return Frame{&buffer, cursor_column, cursor_row, cursor_visible, false, 1, 1};
}

void Put(VideoBuffer& buffer, int column, int row, uint8_t character, uint8_t attribute) {
  int at = 2 * ((row - 1) * kColumns + column - 1);
  buffer[at] = character;
  buffer[at + 1] = attribute;
}

// Every cell of the terminal against the buffer, in colour: glyph, palette
// index of both colours, blink. Stops at the first few differences.
void ExpectColourCells(const VtermScreen& screen, const VideoBuffer& buffer,
                       const std::string& when) {
  int failures = 0;
  for (int row = 1; row <= kRows && failures < 5; ++row) {
    for (int column = 1; column <= kColumns && failures < 5; ++column) {
      int at = 2 * ((row - 1) * kColumns + column - 1);
      uint8_t character = buffer[at], attribute = buffer[at + 1];
      int fg = attribute & 15, bg = (attribute >> 4) & 7;
      ScreenCell cell = screen.Cell(column, row);
      bool same = cell.glyph == platform::cp437::ToUnicode(character) &&
                  cell.foreground == (fg < 8 ? kAnsi[fg] : 8 + kAnsi[fg - 8]) &&
                  cell.background == kAnsi[bg] &&
                  cell.blink == ((attribute & 0x80) != 0) && !cell.bold && !cell.reverse;
      if (!same) {
        ++failures;
        ADD_FAILURE() << when << ": cell " << column << "," << row << " char "
                      << int(character) << " attr " << int(attribute) << " shows U+"
                      << std::hex << int(cell.glyph) << std::dec << " fg "
                      << cell.foreground << " bg " << cell.background << " blink "
                      << cell.blink << " bold " << cell.bold << " reverse "
                      << cell.reverse;
      }
    }
  }
}

// A buffer with every character and every attribute in it, spread so that
// neighbours differ.
VideoBuffer EveryCharacterAndAttribute() {
  VideoBuffer buffer;
  for (int i = 0; i < kColumns * kRows; ++i) {
    buffer[2 * i] = static_cast<uint8_t>(i * 7 + i / 256);
    buffer[2 * i + 1] = static_cast<uint8_t>(i);
  }
  return buffer;
}

TEST(Renderer, FirstFrameComesBackCellForCell) {
  for (renderer::Capabilities terminal :
       {renderer::Capabilities{}, renderer::Capabilities{.erase_in_pen = true},
        renderer::Capabilities{.erase_in_pen = true, .exact_window = true}}) {
    RoundTrip trip(terminal);
    VideoBuffer buffer = EveryCharacterAndAttribute();
    trip.Show(FrameOf(buffer, 22, 22));
    ExpectColourCells(trip.Screen(), buffer, "first frame");
    EXPECT_EQ(trip.Screen().CursorColumn(), 22);
    EXPECT_EQ(trip.Screen().CursorRow(), 22);
    EXPECT_TRUE(trip.Screen().CursorVisible());
  }
}

// Random changes of the kinds the programs make, each frame checked cell
// for cell on the terminal.
void ChangeAndCompare(renderer::Capabilities terminal) {
  RoundTrip trip(terminal);
  VideoBuffer buffer;
  for (size_t i = 0; i < buffer.size(); i += 2) buffer[i] = ' ', buffer[i + 1] = 0x07;
  trip.Show(FrameOf(buffer));
  std::mt19937 random(4711);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  for (int step = 0; step < 300; ++step) {
    // Now and then the terminal is forgotten (a child had it, a resize):
    // the frame then comes whole, from a cleared screen.
    if (step % 60 == 59) trip.Forget();
    // A few changes of the kinds the programs make: single cells, runs of
    // text in one colour, an attribute alone, a whole row.
    // A run of blanks (a cleared line or window) as often as anything else.
    for (int change = pick(0, 6); change > 0; --change) {
      int column = pick(1, kColumns), row = pick(1, kRows);
      int length = pick(0, 3) == 0 ? pick(1, 160) : pick(1, 4);
      uint8_t attribute = static_cast<uint8_t>(pick(0, 255));
      bool attribute_only = pick(0, 4) == 0;
      bool blanks = pick(0, 2) == 0;
      for (int i = 0; i < length; ++i) {
        int cell = ((row - 1) * kColumns + column - 1 + i) % (kColumns * kRows);
        if (!attribute_only)
          buffer[2 * cell] =
              blanks ? (pick(0, 5) == 0 ? 0 : ' ') : static_cast<uint8_t>(pick(0, 255));
        buffer[2 * cell + 1] = attribute;
      }
    }
    bool visible = pick(0, 3) != 0;
    int cursor_column = pick(1, kColumns), cursor_row = pick(1, kRows);
    trip.Show(FrameOf(buffer, cursor_column, cursor_row, visible));
    std::string when = "step " + std::to_string(step);
    ExpectColourCells(trip.Screen(), buffer, when);
    if (::testing::Test::HasFailure()) return;
    EXPECT_EQ(trip.Screen().CursorVisible(), visible) << when;
    if (visible) {
      EXPECT_EQ(trip.Screen().CursorColumn(), cursor_column) << when;
      EXPECT_EQ(trip.Screen().CursorRow(), cursor_row) << when;
    }
  }
}

TEST(Renderer, ChangedFramesComeBackCellForCell) {
  ChangeAndCompare(renderer::Capabilities{});
}

// On a terminal that erases in the pen's colour, runs of blanks are erased
// in place: the cells and the cursor come out the same.
TEST(Renderer, ErasedBlanksComeBackCellForCell) {
  ChangeAndCompare(renderer::Capabilities{.erase_in_pen = true});
}

// In a window of exactly 80x25 the erases may reach the rows' ends and the
// whole screen, in colour and in monochrome.
TEST(Renderer, ErasesInAnExactWindowComeBackCellForCell) {
  ChangeAndCompare(renderer::Capabilities{.erase_in_pen = true, .exact_window = true});
}

TEST(Renderer, MonochromeErasesComeBackAsAMonochromeAdapterShowsThem) {
  RoundTrip trip(renderer::Capabilities{
      .monochrome = true, .erase_in_pen = true, .exact_window = true});
  VideoBuffer buffer;
  for (size_t i = 0; i < buffer.size(); i += 2) buffer[i] = ' ', buffer[i + 1] = 0x07;
  for (int column = 1; column <= kColumns; ++column) Put(buffer, column, 2, ' ', 0x70);
  for (int column = 30; column <= 50; ++column) Put(buffer, column, 3, ' ', 0x0F);
  Put(buffer, 40, 3, 'x', 0x0F);
  trip.Show(FrameOf(buffer));
  for (int column = 1; column <= kColumns; ++column) {
    EXPECT_FALSE(trip.Screen().Cell(column, 1).reverse) << "column " << column;
    EXPECT_TRUE(trip.Screen().Cell(column, 2).reverse) << "column " << column;
    EXPECT_EQ(trip.Screen().Cell(column, 3).bold, column >= 30 && column <= 50)
        << "column " << column;
  }
}

TEST(Renderer, BlankRunsAreErasedInPlaceOnlyWhereTheTerminalErasesInColour) {
  // The menu's kind of frame: white on blue, a frame line, a few texts.
  VideoBuffer buffer;
  for (size_t i = 0; i < buffer.size(); i += 2) buffer[i] = ' ', buffer[i + 1] = 0x1F;
  for (int column = 1; column <= kColumns; ++column) Put(buffer, column, 1, 205, 0x1F);
  for (int column = 1; column <= kColumns; ++column) Put(buffer, column, 25, ' ', 0x07);
  const std::string text = "Ihre Eingabe";
  for (size_t i = 0; i < text.size(); ++i)
    Put(buffer, 4 + static_cast<int>(i), 22, static_cast<uint8_t>(text[i]), 0x1F);

  // A window wider than 80 columns: what lies beyond stays the terminal's.
  RoundTrip erasing(renderer::Capabilities{.erase_in_pen = true}, kColumns + 20);
  RoundTrip writing(renderer::Capabilities{}, kColumns + 20);
  const std::string erased = erasing.Show(FrameOf(buffer, 22, 22));
  const std::string written = writing.Show(FrameOf(buffer, 22, 22));
  ExpectColourCells(erasing.Screen(), buffer, "erasing");
  EXPECT_LT(erased.size() * 3, written.size()) << "blanks cost a few bytes a run";
  for (int row = 1; row <= kRows; ++row)
    EXPECT_EQ(erasing.Screen().Cell(kColumns + 1, row).background, -1)
        << "row " << row << ": nothing is erased past column 80";

  // Monochrome: a plain pen is erased, an inverse one written, since
  // terminals differ in what an erased cell of an inverse pen shows.
  RoundTrip mono(renderer::Capabilities{.monochrome = true, .erase_in_pen = true});
  for (size_t i = 0; i < buffer.size(); i += 2) buffer[i] = ' ', buffer[i + 1] = 0x07;
  for (int column = 1; column <= kColumns; ++column) Put(buffer, column, 2, ' ', 0x70);
  const std::string mono_bytes = mono.Show(FrameOf(buffer));
  EXPECT_NE(mono_bytes.find("\x1b[7m" + std::string(kColumns, ' ')), std::string::npos)
      << "the inverse row is written out";
  for (int column = 1; column <= kColumns; ++column) {
    EXPECT_FALSE(mono.Screen().Cell(column, 1).reverse) << "column " << column;
    EXPECT_TRUE(mono.Screen().Cell(column, 2).reverse) << "column " << column;
  }
}

// The menu's kind of frame in a window of exactly 80x25: the screen is
// cleared in white on blue, so its blanks need no bytes; rows follow by
// CR LF; the black last row is erased to its end.
TEST(Renderer, AWholeFrameInAnExactWindowStartsFromItsCommonestBlank) {
  VideoBuffer buffer;
  for (size_t i = 0; i < buffer.size(); i += 2) buffer[i] = ' ', buffer[i + 1] = 0x1F;
  for (int row = 1; row <= 24; ++row) Put(buffer, 1, row, 186, 0x1F);
  for (int row = 1; row <= 24; ++row) Put(buffer, kColumns, row, 186, 0x1F);
  for (int column = 4; column <= 77; ++column) Put(buffer, column, 3, ' ', 0x71);
  const std::string title = "Caldern  OS/2";
  for (size_t i = 0; i < title.size(); ++i)
    Put(buffer, 34 + static_cast<int>(i), 3, static_cast<uint8_t>(title[i]), 0x71);
  for (int column = 1; column <= kColumns; ++column) Put(buffer, column, 25, ' ', 0x07);

  RoundTrip exact(renderer::Capabilities{.erase_in_pen = true, .exact_window = true});
  RoundTrip wider(renderer::Capabilities{.erase_in_pen = true});
  const std::string cleared = exact.Show(FrameOf(buffer, 22, 22));
  const std::string written = wider.Show(FrameOf(buffer, 22, 22));
  ExpectColourCells(exact.Screen(), buffer, "exact window");
  EXPECT_EQ(cleared.rfind("\x1b[0;97;44m\x1b[2J", 0), 0u) << "cleared in white on blue";
  // Each of the 24 framed rows: the two frame lines, the moves between.
  EXPECT_LT(cleared.size(), 24u * 20 + 60) << cleared;
  EXPECT_LT(cleared.size() + 100, written.size());
}

TEST(Renderer, ColoursFollowThePcPalette) {
  struct Row {
    uint8_t attribute;
    const char* sequence;
    const char* what;
  };
  const Row rows[] = {
      {0x07, "\x1b[0;37;40m", "light grey on black, the start attribute"},
      {0x01, "\x1b[0;34;40m", "DOS blue is ANSI 4"},
      {0x04, "\x1b[0;31;40m", "DOS red is ANSI 1"},
      {0x03, "\x1b[0;36;40m", "cyan stays 6"},
      {0x06, "\x1b[0;33;40m", "brown is ANSI yellow, 3"},
      {0x1F, "\x1b[0;97;44m", "white on blue: bright foreground as 90-97"},
      {0x71, "\x1b[0;34;47m", "blue on light grey"},
      {0x8E, "\x1b[0;93;40;5m", "blinking yellow"},
      {0xFC, "\x1b[0;91;47;5m", "the blink bit, not a bright background"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(renderer::PenSequence(row.attribute, false), row.sequence) << row.what;
}

TEST(Renderer, MonochromeShowsAttributesAsAMonochromeAdapter) {
  struct Row {
    uint8_t attribute;
    bool bold, reverse, blink;
    const char* what;
  };
  const Row rows[] = {
      {0x07, false, false, false, "light grey on black: plain"},
      {0x0F, true, false, false, "bright foreground: bold"},
      {0x1F, true, false, false, "white on blue: bold, dark background"},
      {0x70, false, true, false, "black on light grey: inverse"},
      {0x71, false, true, false, "blue on light grey: inverse"},
      {0x78, true, true, false, "dark grey on light grey: bold and inverse"},
      {0x87, false, false, true, "blinking"},
      {0x00, false, false, false, "black on black: plain"},
  };
  RoundTrip trip(true);
  VideoBuffer buffer;
  for (size_t i = 0; i < buffer.size(); i += 2) buffer[i] = 'x', buffer[i + 1] = 0x07;
  int column = 1;
  for (const Row& row : rows) Put(buffer, column++, 1, 'A', row.attribute);
  std::string bytes = trip.Show(FrameOf(buffer));
  column = 1;
  for (const Row& row : rows) {
    ScreenCell cell = trip.Screen().Cell(column++, 1);
    EXPECT_EQ(cell.glyph, U'A') << row.what;
    EXPECT_EQ(cell.bold, row.bold) << row.what;
    EXPECT_EQ(cell.reverse, row.reverse) << row.what;
    EXPECT_EQ(cell.blink, row.blink) << row.what;
    EXPECT_EQ(cell.foreground, -1) << row.what << ": no colour sent";
    EXPECT_EQ(cell.background, -1) << row.what << ": no colour sent";
  }
  // Not one colour parameter in the whole output.
  for (size_t at = bytes.find("\x1b["); at != std::string::npos;
       at = bytes.find("\x1b[", at + 1)) {
    size_t end = bytes.find_first_of("mHJABCDhl", at + 2);
    if (end == std::string::npos || bytes[end] != 'm') continue;
    std::string parameters = bytes.substr(at + 2, end - at - 2);
    for (size_t start = 0; start <= parameters.size();) {
      size_t stop = parameters.find(';', start);
      std::string part = parameters.substr(start, stop - start);
      EXPECT_TRUE(part == "0" || part == "1" || part == "5" || part == "7" ||
                  part == "22" || part == "25" || part == "27")
          << "SGR parameter " << part;
      if (stop == std::string::npos) break;
      start = stop + 1;
    }
  }
}

TEST(Renderer, WritesOnlyWhatChanged) {
  RoundTrip trip(false);
  VideoBuffer buffer;
  for (size_t i = 0; i < buffer.size(); i += 2) buffer[i] = ' ', buffer[i + 1] = 0x1F;
  trip.Show(FrameOf(buffer, 22, 22));

  EXPECT_EQ(trip.Show(FrameOf(buffer, 22, 22)), "")
      << "an unchanged frame writes nothing";

  Put(buffer, 22, 22, 'x', 0x1F);
  EXPECT_EQ(trip.Show(FrameOf(buffer, 23, 22)), "x")
      << "typing at the cursor writes the character alone";

  Put(buffer, 40, 5, 'y', 0x1F);
  std::string bytes = trip.Show(FrameOf(buffer, 23, 22));
  EXPECT_LE(bytes.size(), 18u) << "one cell far away: a move there and back";
  ExpectColourCells(trip.Screen(), buffer, "one cell far away");

  Put(buffer, 10, 5, 'a', 0x1F);
  Put(buffer, 12, 5, 'b', 0x1F);
  bytes = trip.Show(FrameOf(buffer, 13, 5));
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "a b") << "a short gap is written over";

  EXPECT_EQ(trip.Show(FrameOf(buffer, 13, 5, false)), "\x1b[?25l");
  EXPECT_EQ(trip.Show(FrameOf(buffer, 13, 6, false)), "")
      << "a hidden cursor is not moved";
}

TEST(Renderer, ForgettingTheTerminalRepaintsEverything) {
  RoundTrip trip(false);
  VideoBuffer buffer = EveryCharacterAndAttribute();
  trip.Show(FrameOf(buffer));
  // Something else drew on the terminal (a child program, a resize).
  VtermScreen& screen = const_cast<VtermScreen&>(trip.Screen());
  screen.Feed("\x1b[0m\x1b[2Jgarbage\x1b[10;10Hmore");
  trip.Forget();
  trip.Show(FrameOf(buffer));
  ExpectColourCells(trip.Screen(), buffer, "after forgetting");
}

TEST(Renderer, MousePointerIsDrawnInvertedInTheFrameOnly) {
  RoundTrip trip(false);
  VideoBuffer buffer;
  for (size_t i = 0; i < buffer.size(); i += 2) buffer[i] = '.', buffer[i + 1] = 0x1F;
  Frame frame = FrameOf(buffer);
  frame.pointer_visible = true;
  frame.pointer_column = 13;
  frame.pointer_row = 13;
  trip.Show(frame);
  VideoBuffer under = buffer;
  Put(under, 13, 13, '.',
      0x1F ^ 0x77);  // bright white on blue becomes dark grey on brown
  ExpectColourCells(trip.Screen(), under, "pointer at 13,13");
  // The program writes under the pointer: the new character shows, inverted
  // as well, since the pointer is laid over each frame, not kept in a cell.
  Put(buffer, 13, 13, 'X', 0x1F);
  trip.Show(frame);
  under = buffer;
  Put(under, 13, 13, 'X', 0x1F ^ 0x77);
  ExpectColourCells(trip.Screen(), under, "written under the pointer");
  Put(buffer, 13, 13, '.', 0x1F);

  frame.pointer_column = 14;
  trip.Show(frame);
  under = buffer;
  Put(under, 14, 13, '.', 0x1F ^ 0x77);
  ExpectColourCells(trip.Screen(), under, "pointer moved to 14,13");

  frame.pointer_visible = false;
  trip.Show(frame);
  ExpectColourCells(trip.Screen(), buffer, "pointer hidden");
}

}  // namespace
