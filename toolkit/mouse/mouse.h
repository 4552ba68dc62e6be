// The mouse layer over the mouse driver's services (interrupt 33h): one
// shared register set, each operation filling the registers it needs. Only
// CALDERN links it; the installer has no mouse.
#pragma once

#include <cstdint>

namespace toolkit {

struct MouseRegisterSet {
  uint16_t ax, bx, cx, dx;
};
// The shared register set; it lives for the whole run and is never reset.
MouseRegisterSet& MouseRegisters();
void ResetMouseRegisters();  // for tests

void MouseReset();
void MouseShow();
void MouseHide();
uint16_t MouseX();
uint16_t MouseY();
bool MouseLeftPressed();
void MouseSetPosition(uint16_t x, uint16_t y);
void MouseSetSensitivity();

}  // namespace toolkit
