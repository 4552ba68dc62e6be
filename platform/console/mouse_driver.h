// The mouse driver stand-in (interrupt 33h): the pointer state that the
// terminal's mouse reports move, and the driver functions over a register
// set. Positions are virtual pixels, 8 per cell: column c, row r is
// x = 8 * (c - 1), y = 8 * (r - 1).
#pragma once

#include <cstdint>

#include "platform/console/console.h"

namespace platform::mouse_driver {

struct Registers {
  uint16_t ax, bx, cx, dx;
};

// Functions: 0 reset (AX = FFFFh, BX = 3 buttons; pointer hidden, to the
// centre), 1 show, 2 hide (a hide counter as the DOS driver keeps), 3
// position and buttons (BX buttons, CX x, DX y), 4 set position (CX, DX,
// kept until the next report), 1Ah sensitivity (kept, no effect). Other
// functions leave the registers as they are.
void Call(Registers& registers);

// Applies one terminal report to the pointer (the console's KeyPressed does).
void ApplyReport(const console::MouseReport& report);

struct Pointer {
  int x, y;     // virtual pixels
  int buttons;  // 1 left, 2 right, 4 middle
  bool shown;
};
Pointer PointerState();
// Sensitivity last set through function 1Ah (horizontal, vertical, threshold).
void Sensitivity(int* horizontal, int* vertical, int* threshold);

void Reset();  // for tests: as after power-on, pointer hidden at 0,0

}  // namespace platform::mouse_driver
