#include "platform/console/mouse_driver.h"

#include <algorithm>

namespace platform::mouse_driver {
namespace {

// The text mode's virtual screen: 640 by 200 pixels, 8 by 8 per cell.
constexpr int kMaxX = 8 * (console::kColumns - 1);
constexpr int kMaxY = 8 * (console::kRows - 1);

struct DriverState {
  int x = 0, y = 0;
  int buttons = 0;
  // The DOS driver's hide counter: the pointer shows only at 0; reset sets
  // it to -1, show counts up to 0 at most, hide counts down.
  int hide_counter = -1;
  int horizontal = 50, vertical = 50, threshold = 50;
};

// The one mouse driver of the session, as the DOS driver keeps its
// registers between calls.
DriverState driver;

int Snap(int value, int maximum) {
  return std::clamp(value, 0, maximum) & ~7;
}

}  // namespace

void Call(Registers& r) {
  switch (r.ax) {
    case 0x00:
      r.ax = 0xFFFF;  // driver installed
      r.bx = 3;       // three buttons
      driver.hide_counter = -1;
      driver.x = Snap(kMaxX / 2 + 4, kMaxX);
      driver.y = Snap(kMaxY / 2 + 4, kMaxY);
      break;
    case 0x01:
      if (driver.hide_counter < 0) ++driver.hide_counter;
      break;
    case 0x02:
      --driver.hide_counter;
      break;
    case 0x03:
      r.bx = static_cast<uint16_t>(driver.buttons);
      r.cx = static_cast<uint16_t>(driver.x);
      r.dx = static_cast<uint16_t>(driver.y);
      break;
    case 0x04:
      driver.x = Snap(static_cast<int16_t>(r.cx), kMaxX);
      driver.y = Snap(static_cast<int16_t>(r.dx), kMaxY);
      break;
    case 0x1A:
      driver.horizontal = r.bx;
      driver.vertical = r.cx;
      driver.threshold = r.dx;
      break;
    default:
      break;
  }
}

void ApplyReport(const console::MouseReport& report) {
  // Reports outside the 80x25 screen (a larger terminal) land on its edge.
  int column = std::clamp(report.column, 1, console::kColumns);
  int row = std::clamp(report.row, 1, console::kRows);
  driver.x = 8 * (column - 1);
  driver.y = 8 * (row - 1);
  driver.buttons = report.buttons & 7;
}

Pointer PointerState() {
  return Pointer{driver.x, driver.y, driver.buttons, driver.hide_counter == 0};
}

void Sensitivity(int* horizontal, int* vertical, int* threshold) {
  *horizontal = driver.horizontal;
  *vertical = driver.vertical;
  *threshold = driver.threshold;
}

void Reset() {
  driver = DriverState{};
}

}  // namespace platform::mouse_driver
