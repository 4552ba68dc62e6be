// The drawing layer: positioned and centred text, runs of one character and
// frames with titles, written through the console in the current colours.
// Texts are CP437 and cut to 79 characters before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace toolkit {

// Every text handed to the toolkit is cut to its first 79 characters.
inline constexpr size_t kTextLimit = 79;
inline std::string_view CutText(std::string_view text) {
  return text.substr(0, kTextLimit);
}

inline constexpr int kTopTitleColour = 15;
inline constexpr int kBottomTitleColour = 15;

void SetTextColour(int colour);
void SetBackgroundColour(int colour);

// At the current window's column and row, from 1 (a position outside the
// window leaves the cursor where it is); past the window's right edge the
// text goes on in the next row, as the console writes.
void WriteAt(int column, int row, std::string_view text);
// In the default pair inverted, then the default pair again.
void WriteInverseAt(int column, int row, std::string_view text);
// In `colour` over the default background, then the default foreground
// again; in the default colours when `colour` is the default background or
// the display is monochrome.
void WriteColouredAt(int column, int row, int colour, std::string_view text);
// Centred between the columns `left` and `right`, the offset truncated
// toward zero; optionally inverse and blinking.
void WriteCentred(int left, int right, int row, std::string_view text, bool inverse,
                  bool blink);
// `count` copies of the character from the position rightwards, or downwards.
void DrawHorizontalRun(int column, int row, int count, uint8_t character);
void DrawVerticalRun(int column, int row, int count, uint8_t character);
// FrameStyle: 205 double lines, 220 half blocks, 254 small squares, any other
// code single lines. A title longer than the frame's width less three is
// left out.
void DrawFrame(int left, int top, int right, int bottom, uint8_t frame_style,
               bool clear_first, std::string_view top_title,
               std::string_view bottom_title);

}  // namespace toolkit
