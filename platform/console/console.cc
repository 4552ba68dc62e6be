#include "platform/console/console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <optional>

#include "platform/console/backend.h"
#include "platform/console/console_internal.h"
#include "platform/console/mouse_driver.h"
#include "platform/process/program_end.h"

namespace platform::console {
namespace {

constexpr uint8_t kBlank = ' ';

struct ConsoleState {
  VideoBuffer video;
  Rect window{1, 1, kColumns, kRows};
  int cursor_x = 1, cursor_y = 1;  // absolute
  uint8_t attribute = kStartAttribute;
  uint8_t shape_start = 6, shape_end = 7;
  bool monochrome = false;
  // A window was cleared and nothing has been forced out since: the screen
  // is being drawn anew.
  bool redrawing = false;
  std::deque<uint8_t> keys;
  std::deque<MouseReport> reports;
};

ConsoleState state;
Backend* backend = nullptr;

uint8_t* CellAt(int x, int y) {
  return &state.video[static_cast<size_t>(((y - 1) * kColumns + (x - 1)) * 2)];
}

void FillRow(int y, int left, int right) {
  for (int x = left; x <= right; ++x) {
    uint8_t* cell = CellAt(x, y);
    cell[0] = kBlank;
    cell[1] = state.attribute;
  }
}

// A row of the window at a time: the CD scan scrolls once per list found.
void ScrollWindowUp() {
  const Rect& w = state.window;
  const size_t row_bytes = static_cast<size_t>(w.right - w.left + 1) * 2;
  for (int y = w.top; y < w.bottom; ++y)
    std::memcpy(CellAt(w.left, y), CellAt(w.left, y + 1), row_bytes);
  FillRow(w.bottom, w.left, w.right);
}

void LineFeed() {
  if (++state.cursor_y > state.window.bottom) {
    state.cursor_y = state.window.bottom;
    ScrollWindowUp();
  }
}

// A glyph at the cursor; the cursor advances, wrapping at the window's right
// edge and scrolling past its bottom row.
void PutGlyph(uint8_t byte) {
  uint8_t* cell = CellAt(state.cursor_x, state.cursor_y);
  cell[0] = byte;
  cell[1] = state.attribute;
  if (++state.cursor_x > state.window.right) {
    state.cursor_x = state.window.left;
    LineFeed();
  }
}

Frame CurrentFrame() {
  mouse_driver::Pointer pointer = mouse_driver::PointerState();
  return Frame{&state.video,  state.cursor_x,    state.cursor_y,   CursorShown(),
               pointer.shown, pointer.x / 8 + 1, pointer.y / 8 + 1};
}

// A cleared window is the start of a screen drawn anew: what follows the
// clear is held back until the program next waits or asks for its output to
// be seen (a forced presentation), so the terminal never shows the blank
// window with the screen only half drawn, however long the program is kept
// from running in between.
void Present(bool forced) {
  if (forced)
    state.redrawing = false;
  else if (state.redrawing)
    return;
  if (backend != nullptr) backend->Present(CurrentFrame(), forced);
}

Backend& RequireBackend() {
  if (backend == nullptr) {
    std::fputs("console: input requested without a console backend\n", stderr);
    std::abort();
  }
  return *backend;
}

}  // namespace

void Backend::Delay(int milliseconds) {
  // Only the terminal backend waits for real; it overrides this.
  (void)milliseconds;
}

VideoBuffer& Video() {
  return state.video;
}

void Reset() {
  bool monochrome = state.monochrome;
  state = ConsoleState{};
  state.monochrome = monochrome;
  for (size_t i = 0; i < state.video.size(); i += 2) {
    state.video[i] = kBlank;
    state.video[i + 1] = kStartAttribute;
  }
}

void SetWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right ||
      top > bottom)
    return;
  state.window = Rect{left, top, right, bottom};
  state.cursor_x = left;
  state.cursor_y = top;
}

Rect Window() {
  return state.window;
}

void ClearWindow() {
  for (int y = state.window.top; y <= state.window.bottom; ++y)
    FillRow(y, state.window.left, state.window.right);
  state.cursor_x = state.window.left;
  state.cursor_y = state.window.top;
  state.redrawing = true;
}

void GoTo(int column, int row) {
  int x = state.window.left + column - 1;
  int y = state.window.top + row - 1;
  if (column < 1 || row < 1 || x > state.window.right || y > state.window.bottom) return;
  state.cursor_x = x;
  state.cursor_y = y;
}

int CursorColumn() {
  return state.cursor_x - state.window.left + 1;
}
int CursorRow() {
  return state.cursor_y - state.window.top + 1;
}

void Write(std::string_view text) {
  for (char c : text) {
    uint8_t byte = static_cast<uint8_t>(c);
    switch (byte) {
      case 7:  // the tone sounds with what was written before it on the screen
        Present(true);
        if (backend != nullptr) backend->Beep();
        break;
      case 8:  // BS moves back within the row and erases nothing
        if (state.cursor_x > state.window.left) --state.cursor_x;
        break;
      case 10:
        LineFeed();
        break;
      case 13:
        state.cursor_x = state.window.left;
        break;
      default:
        PutGlyph(byte);
    }
  }
  Present(false);
}

void NewLine() {
  Write("\r\n");
}

void WriteLine(std::string_view text) {
  Write(text);
  NewLine();
}

uint8_t Attribute() {
  return state.attribute;
}
void SetAttribute(uint8_t attribute) {
  state.attribute = attribute;
}

void SetTextColour(int colour) {
  int foreground = colour > 15 ? (colour % 16) | 0x80 : colour;
  state.attribute = static_cast<uint8_t>((state.attribute & 0x70) | (foreground & 0x8F));
}

void SetBackgroundColour(int colour) {
  state.attribute =
      static_cast<uint8_t>((state.attribute & 0x8F) | ((colour % 8 & 0x07) << 4));
}

void SetCursorShape(uint8_t start, uint8_t end) {
  state.shape_start = start;
  state.shape_end = end;
}

void GetCursorShape(uint8_t* start, uint8_t* end) {
  *start = state.shape_start;
  *end = state.shape_end;
}

// The BIOS hides the cursor when bit 5 of the start scan line is set.
bool CursorShown() {
  return (state.shape_start & 0x20) == 0;
}

bool IsMonochrome() {
  return state.monochrome;
}
void SetMonochrome(bool monochrome) {
  state.monochrome = monochrome;
}

bool KeyPressed() {
  Present(true);
  Backend& b = RequireBackend();
  if (state.keys.empty() && state.reports.empty()) b.Poll(false);
  // One report per test, so that every state a report describes stays in
  // place for a whole pass of the program's hit test.
  if (!state.reports.empty()) {
    mouse_driver::ApplyReport(state.reports.front());
    state.reports.pop_front();
  }
  return !state.keys.empty();
}

uint8_t ReadKey() {
  Backend& b = RequireBackend();
  while (state.keys.empty()) {
    Present(true);
    b.Poll(true);
  }
  uint8_t key = state.keys.front();
  state.keys.pop_front();
  return key;
}

namespace internal {

void PutCharacter(uint8_t byte) {
  PutGlyph(byte);
}

void EraseBack() {
  // Also across a row the answer wrapped onto.
  if (state.cursor_x > state.window.left) {
    --state.cursor_x;
  } else if (state.cursor_y > state.window.top) {
    state.cursor_x = state.window.right;
    --state.cursor_y;
  }
  uint8_t* cell = CellAt(state.cursor_x, state.cursor_y);
  cell[0] = kBlank;
  cell[1] = state.attribute;
}

bool TakeQueued(uint8_t key) {
  if (state.keys.empty() || state.keys.front() != key) return false;
  state.keys.pop_front();
  return true;
}

void Refuse() {
  if (backend != nullptr) backend->Beep();
}

}  // namespace internal

void Sound(int hertz) {
  (void)hertz;  // the terminal has one tone: BEL
  Present(true);
  if (backend != nullptr) backend->Beep();
}

void NoSound() {}

void Delay(int milliseconds) {
  Present(true);
  if (backend != nullptr) backend->Delay(milliseconds);
}

void Flush() {
  Present(true);
}

void QueueKeys(std::string_view dos_bytes) {
  for (char c : dos_bytes) state.keys.push_back(static_cast<uint8_t>(c));
}

void QueueMouse(const MouseReport& report) {
  state.reports.push_back(report);
}

void InstallBackend(Backend* new_backend) {
  backend = new_backend;
  if (backend != nullptr) AddEndStep(&Shutdown);
}
Backend* CurrentBackend() {
  return backend;
}

void SuspendForChild() {
  Present(true);
  // The child has the keyboard now: keys typed ahead that were read for us
  // before it started were meant for it, not for what comes after it.
  state.keys.clear();
  state.reports.clear();
  if (backend != nullptr) backend->Suspend();
}

void ResumeAfterChild() {
  if (backend != nullptr) backend->Resume();
  Present(true);
}

void Shutdown() {
  if (backend == nullptr) return;
  // Nothing is presented on the way out: the terminal leaves the alternate
  // screen, and what was drawn into it now would never be seen. Once the
  // terminal is given back nothing may draw on it again.
  Backend* ending = backend;
  backend = nullptr;
  ending->Shutdown();
}

}  // namespace platform::console
