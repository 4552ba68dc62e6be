// The drawing layer: positioned and centred text, runs of one character,
// frames with titles, the colour switches over the default pair, cursor
// visibility, the beep and the start-up steps of colours and cursor.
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

// Back to the values before the start-up steps (for tests).
void ResetTextOutput();

int DefaultForeground();
int DefaultBackground();
inline constexpr int kTopTitleColour = 15;
inline constexpr int kBottomTitleColour = 15;

void SetTextColour(int colour);
void SetBackgroundColour(int colour);

void WriteAt(int column, int row, std::string_view text);
void WriteInverseAt(int column, int row, std::string_view text);
void WriteColouredAt(int column, int row, int colour, std::string_view text);
void WriteCentred(int left, int right, int row, std::string_view text, bool inverse,
                  bool blink);
void DrawHorizontalRun(int column, int row, int count, uint8_t character);
void DrawVerticalRun(int column, int row, int count, uint8_t character);
// FrameStyle: 205 double lines, 220 half blocks, 254 small squares, any other
// code single lines.
void DrawFrame(int left, int top, int right, int bottom, uint8_t frame_style,
               bool clear_first, std::string_view top_title,
               std::string_view bottom_title);

void ApplyDefaultColours();
void InverseOn();
void InverseOff();
void BlinkOn();
void BlinkOff();
void ValidateColours(int* foreground, int* background);
bool IsColourDisplay();

void SaveCursorShape();
void HideCursor();
void ShowCursor();
bool CursorVisible();
void Beep();
void WaitForKeyCode(uint8_t key_code);

// Start-up steps.
void InitColours();
void InitCursor();

}  // namespace toolkit
