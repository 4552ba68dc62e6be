// The text cursor's visibility over the BIOS cursor shape, the beep, and the
// wait for one key code.
#include "toolkit/cursor_and_tone.h"

#include "platform/console/console.h"
#include "toolkit/key_codes.h"

namespace toolkit {
namespace {

namespace console = platform::console;

// Start line with bit 5 set: the BIOS's way of switching the cursor off.
constexpr uint8_t kCursorOffStart = 0x20;
// The DOS default underline, until InitCursor reads the real shape.
constexpr uint8_t kUnderlineStart = 6;
constexpr uint8_t kUnderlineEnd = 7;
constexpr int kBeepHertz = 500;
constexpr int kBeepMilliseconds = 200;

// The cursor's state across dialogues, so that hiding and showing it
// again keeps its shape.
bool cursor_visible = true;
uint8_t saved_start = kUnderlineStart;
uint8_t saved_end = kUnderlineEnd;

}  // namespace

void SaveCursorShape() {
  console::GetCursorShape(&saved_start, &saved_end);
}

void HideCursor() {
  console::SetCursorShape(kCursorOffStart, 0);
  cursor_visible = false;
}

void ShowCursor() {
  console::SetCursorShape(saved_start, saved_end);
  cursor_visible = true;
}

bool CursorVisible() {
  return cursor_visible;
}

void Beep() {
  console::Sound(kBeepHertz);
  console::Delay(kBeepMilliseconds);
  console::NoSound();
}

void WaitForKeyCode(uint8_t key_code) {
  while (ReadKeyCode() != key_code) {
  }
}

void InitCursor() {
  SaveCursorShape();
  ShowCursor();
}

void ResetCursor() {
  // The default pair needs no reset: only InitColours sets it, always to
  // white on black.
  cursor_visible = true;
  saved_start = kUnderlineStart;
  saved_end = kUnderlineEnd;
}

}  // namespace toolkit
