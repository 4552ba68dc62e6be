// Key codes: one byte per keystroke, the PC's extended keys (a zero and a
// scan code) folded into the codes 157..250, ESC as 164.
#pragma once

#include <cstdint>

namespace toolkit {

inline constexpr uint8_t kKeyEsc = 164;
inline constexpr uint8_t kKeyEnter = 13;
inline constexpr uint8_t kKeyBackspace = 8;

// The key code of an extended key's scan code, 0 when the table has none.
uint8_t KeyCodeOfScanCode(uint8_t scan_code);
// Waits for one keystroke and returns its key code.
uint8_t ReadKeyCode();

}  // namespace toolkit
