// The text cursor's visibility over the BIOS cursor shape, the beep, and the
// wait for one key code.
#pragma once

#include <cstdint>

namespace toolkit {

// Back to the DOS default underline, shown (for tests).
void ResetCursor();

// Keeps the console's cursor shape for ShowCursor.
void SaveCursorShape();
void HideCursor();
// The shape last saved, visible.
void ShowCursor();
bool CursorVisible();
// 500 Hz for 200 ms.
void Beep();
// Reads keys until one gives `key_code`; the others are dropped.
void WaitForKeyCode(uint8_t key_code);

// Start-up step: the cursor's shape saved and the cursor shown.
void InitCursor();

}  // namespace toolkit
