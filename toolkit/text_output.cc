// Positioned and centred text, runs of one character and frames with titles,
// all written through the console in the current attribute.
#include "toolkit/text_output.h"

#include <array>
#include <string>

#include "platform/console/console.h"
#include "toolkit/colours.h"

namespace toolkit {
namespace {

namespace console = platform::console;

struct FrameCharacters {
  uint8_t top_left, top_right, bottom_left, bottom_right;
  uint8_t top_line, bottom_line, left_side, right_side;
};

struct FrameStyleRow {
  uint8_t style;
  FrameCharacters characters;
};

// The frame sets by their FrameStyle code; any code not listed draws single
// lines.
constexpr std::array<FrameStyleRow, 3> kFrameStyles = {{
    {205, {201, 187, 200, 188, 205, 205, 186, 186}},  // double lines
    {220, {220, 220, 223, 223, 220, 223, 221, 222}},  // half blocks
    {254, {254, 254, 254, 254, 254, 254, 254, 254}},  // small squares
}};
constexpr FrameCharacters kSingleLines = {218, 191, 192, 217, 196, 196, 179, 179};

FrameCharacters FrameCharactersOf(uint8_t style) {
  for (const FrameStyleRow& row : kFrameStyles)
    if (row.style == style) return row.characters;
  return kSingleLines;
}

void WriteCharacter(uint8_t character) {
  const char c = static_cast<char>(character);
  console::Write(std::string_view(&c, 1));
}

}  // namespace

void SetTextColour(int colour) {
  console::SetTextColour(colour);
}
void SetBackgroundColour(int colour) {
  console::SetBackgroundColour(colour);
}

void WriteAt(int column, int row, std::string_view text) {
  console::GoTo(column, row);
  console::Write(CutText(text));
}

void WriteInverseAt(int column, int row, std::string_view text) {
  InverseOn();
  WriteAt(column, row, text);
  InverseOff();
}

void WriteColouredAt(int column, int row, int colour, std::string_view text) {
  if (colour != DefaultBackground() && IsColourDisplay()) {
    SetTextColour(colour);
    WriteAt(column, row, text);
    SetTextColour(DefaultForeground());
  } else {
    WriteAt(column, row, text);
  }
}

void WriteCentred(int left, int right, int row, std::string_view text, bool inverse,
                  bool blink) {
  text = CutText(text);
  // The offset is truncated toward zero, as the old real division and Trunc
  // gave it; the column was a byte, so a text far wider than the span lands
  // outside the window and is written at the cursor.
  const int offset = (right - left - static_cast<int>(text.size())) / 2;
  const int column = static_cast<uint8_t>(left + offset);
  if (inverse) InverseOn();
  if (blink) BlinkOn();
  WriteAt(column, row, text);
  if (inverse) InverseOff();
  if (blink) BlinkOff();
}

void DrawHorizontalRun(int column, int row, int count, uint8_t character) {
  console::GoTo(column, row);
  if (count > 0) console::Write(std::string(count, static_cast<char>(character)));
}

void DrawVerticalRun(int column, int row, int count, uint8_t character) {
  for (int i = 0; i < count; ++i) {
    console::GoTo(column, row + i);
    WriteCharacter(character);
  }
}

void DrawFrame(int left, int top, int right, int bottom, uint8_t frame_style,
               bool clear_first, std::string_view top_title,
               std::string_view bottom_title) {
  const FrameCharacters frame = FrameCharactersOf(frame_style);
  if (clear_first) console::ClearWindow();
  // The corners go first, in the old order: when the bottom-right corner is
  // the screen's last cell, writing it scrolls the screen before the lines
  // are drawn, and the result looks as it did on DOS.
  console::GoTo(left, top);
  WriteCharacter(frame.top_left);
  console::GoTo(left, bottom);
  WriteCharacter(frame.bottom_left);
  console::GoTo(right, top);
  WriteCharacter(frame.top_right);
  console::GoTo(right, bottom);
  WriteCharacter(frame.bottom_right);
  DrawHorizontalRun(left + 1, top, right - left - 1, frame.top_line);
  DrawHorizontalRun(left + 1, bottom, right - left - 1, frame.bottom_line);
  DrawVerticalRun(left, top + 1, bottom - top - 1, frame.left_side);
  DrawVerticalRun(right, top + 1, bottom - top - 1, frame.right_side);

  const int room = (right - left + 1) - 3;
  const int middle = left + (right - left) / 2;
  top_title = CutText(top_title);
  bottom_title = CutText(bottom_title);
  const int top_length = static_cast<int>(top_title.size());
  const int bottom_length = static_cast<int>(bottom_title.size());
  if (top_length > 0 && top_length <= room)
    WriteColouredAt(middle - top_length / 2, top, kTopTitleColour, top_title);
  if (bottom_length > 0 && bottom_length <= room)
    WriteColouredAt(middle - bottom_length / 2, bottom, kBottomTitleColour, bottom_title);
}

}  // namespace toolkit
