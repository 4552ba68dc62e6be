// The mouse layer: each operation fills the registers it needs in the one
// shared register set and calls the driver, whose answer stays in the set.
// A register an operation leaves alone keeps what the last call put there;
// the sensitivity call relies on that for its threshold (DX).
#include "toolkit/mouse/mouse.h"

#include "platform/console/mouse_driver.h"

namespace toolkit {
namespace {

namespace driver = platform::mouse_driver;

constexpr uint16_t kReset = 0x00;
constexpr uint16_t kShow = 0x01;
constexpr uint16_t kHide = 0x02;
constexpr uint16_t kPositionAndButtons = 0x03;
constexpr uint16_t kSetPosition = 0x04;
constexpr uint16_t kSetSensitivity = 0x1A;
constexpr uint16_t kHorizontalSpeed = 90;
constexpr uint16_t kVerticalSpeed = 160;
constexpr uint16_t kLeftButtonOnly = 1;

// The one register set, kept between calls: see above.
MouseRegisterSet registers = {};

void CallDriver() {
  driver::Registers set = {registers.ax, registers.bx, registers.cx, registers.dx};
  driver::Call(set);
  registers = {set.ax, set.bx, set.cx, set.dx};
}

void CallFunction(uint16_t function) {
  registers.ax = function;
  CallDriver();
}

}  // namespace

MouseRegisterSet& MouseRegisters() {
  return registers;
}
void ResetMouseRegisters() {
  registers = {};
}

void MouseReset() {
  CallFunction(kReset);
}
void MouseShow() {
  CallFunction(kShow);
}
void MouseHide() {
  CallFunction(kHide);
}

uint16_t MouseX() {
  CallFunction(kPositionAndButtons);
  return registers.cx;
}

uint16_t MouseY() {
  CallFunction(kPositionAndButtons);
  return registers.dx;
}

bool MouseLeftPressed() {
  CallFunction(kPositionAndButtons);
  return registers.bx == kLeftButtonOnly;
}

void MouseSetPosition(uint16_t x, uint16_t y) {
  registers.cx = x;
  registers.dx = y;
  CallFunction(kSetPosition);
}

void MouseSetSensitivity() {
  registers.bx = kHorizontalSpeed;
  registers.cx = kVerticalSpeed;
  CallFunction(kSetSensitivity);
}

}  // namespace toolkit
