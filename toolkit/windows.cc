// The active text window and the 25 window slots. `CurrentWindow` mirrors
// the console's window: only SetWindow changes either, so they never differ.
#include "toolkit/windows.h"

#include <array>

#include "platform/console/console.h"
#include "toolkit/colours.h"
#include "toolkit/text_output.h"

namespace toolkit {
namespace {

namespace console = platform::console;

constexpr int kFrameNone = 0;
constexpr int kFrameDouble = 2;
constexpr uint8_t kDoubleLines = 205;
constexpr uint8_t kSingleLines = 196;

// The active window and the saved window slots, shared by every dialogue
// of the session: a dialogue draws into a numbered slot, which keeps its
// corners and colours.
WindowRect current_window = {1, 1, console::kColumns, console::kRows};
std::array<WindowSlot, kWindowSlots> slots;

bool CornersValid(int left, int top, int right, int bottom) {
  return InRange(1, console::kColumns, left) && InRange(1, console::kRows, top) &&
         InRange(1, console::kColumns, right) && InRange(1, console::kRows, bottom) &&
         left <= right && top <= bottom;
}

}  // namespace

void ResetWindows() {
  current_window = {1, 1, console::kColumns, console::kRows};
  slots = {};
}

bool InRange(int low, int high, int value) {
  return low <= value && value <= high;
}

void SetWindow(int left, int top, int right, int bottom) {
  if (!CornersValid(left, top, right, bottom)) return;
  console::SetWindow(left, top, right, bottom);
  current_window = {left, top, right, bottom};
}

void FullScreenWindow() {
  SetWindow(1, 1, console::kColumns, console::kRows);
}

WindowRect CurrentWindow() {
  return current_window;
}

const WindowSlot& WindowSlotAt(int slot) {
  return slots.at(slot - 1);
}

void GetWindowState(int* left, int* top, int* right, int* bottom, int* column, int* row) {
  *left = current_window.left;
  *top = current_window.top;
  *right = current_window.right;
  *bottom = current_window.bottom;
  *column = console::CursorColumn();
  *row = console::CursorRow();
}

void SetWindowState(int left, int top, int right, int bottom, int column, int row) {
  SetWindow(left, top, right, bottom);
  console::GoTo(column, row);
}

void OpenWindow(int slot, int left, int top, int right, int bottom, int frame_style,
                int foreground, int background, std::string_view top_title,
                std::string_view bottom_title) {
  std::string_view top_text = CutText(top_title);
  std::string_view bottom_text = CutText(bottom_title);
  if (!InRange(1, kWindowSlots, slot)) return;
  // The old unit trusted its callers with the corners; a window that could
  // not hold a frame and an inside would have drawn over whatever window was
  // active. Such a call is refused here like a slot out of range.
  if (!CornersValid(left, top, right, bottom) || left == right || top == bottom) return;

  WindowSlot& entry = slots[slot - 1];
  entry.in_use = true;
  ValidateColours(&foreground, &background);
  SetTextColour(foreground);
  SetBackgroundColour(background);
  SetWindow(left, top, right, bottom);
  console::ClearWindow();
  FullScreenWindow();

  if (!InRange(kFrameNone, kFrameDouble, frame_style)) frame_style = kFrameNone;
  // A title must leave room for a corner and a blank on each side; this is
  // one column stricter than DrawFrame's own test.
  const int title_room = right - left - 3;
  if (static_cast<int>(top_text.size()) > title_room) top_text = {};
  if (static_cast<int>(bottom_text.size()) > title_room) bottom_text = {};

  entry.left = left;
  entry.top = top;
  entry.right = right;
  entry.bottom = bottom;
  entry.frame_style = frame_style;
  entry.foreground = foreground;
  entry.background = background;
  entry.top_title = std::string(top_text);
  entry.bottom_title = std::string(bottom_text);

  if (frame_style == kFrameNone) {
    WriteCentred(left + 1, right - 1, top, top_text, false, false);
    WriteCentred(left + 1, right - 1, bottom, bottom_text, false, false);
  } else {
    DrawFrame(left, top, right, bottom,
              frame_style == kFrameDouble ? kDoubleLines : kSingleLines, false, top_text,
              bottom_text);
  }
  SetWindow(left + 1, top + 1, right - 1, bottom - 1);
}

void InitWindows() {
  FullScreenWindow();
  for (WindowSlot& slot : slots) slot.in_use = false;
}

}  // namespace toolkit
