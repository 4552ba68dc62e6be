// The active text window and the 25 numbered window slots with their frames
// and titles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace toolkit {

inline constexpr int kWindowSlots = 25;

struct WindowRect {
  int left, top, right, bottom;  // absolute screen columns and rows, 1-based
};

struct WindowSlot {
  bool in_use;
  int left, top, right, bottom;
  int frame_style;  // 0 none, 1 single, 2 double
  int foreground, background;
  std::string top_title, bottom_title;
};

// Back to the state before the start-up steps (for tests).
void ResetWindows();

// low <= value <= high.
bool InRange(int low, int high, int value);

// Makes the rectangle the active window (cursor to its top-left) when
// 1 <= left <= right <= 80 and 1 <= top <= bottom <= 25; otherwise nothing.
void SetWindow(int left, int top, int right, int bottom);
void FullScreenWindow();
WindowRect CurrentWindow();
const WindowSlot& WindowSlotAt(int slot);  // 1..25

void GetWindowState(int* left, int* top, int* right, int* bottom, int* column, int* row);
void SetWindowState(int left, int top, int right, int bottom, int column, int row);

// Opens a framed window in a slot: clears it in the validated colours, draws
// the frame (style 0 none, 1 single, 2 double) and titles, and makes the
// inside the active window. Does nothing for a slot outside 1..25 and for
// corners outside 1 <= left < right <= 80, 1 <= top < bottom <= 25.
void OpenWindow(int slot, int left, int top, int right, int bottom, int frame_style,
                int foreground, int background, std::string_view top_title,
                std::string_view bottom_title);

// Start-up step: full-screen window, every slot free.
void InitWindows();

}  // namespace toolkit
