// ReadKeyCode and the table of extended keys. The codes run downwards in
// blocks of consecutive scan codes, so the table holds one row per block.
#include "toolkit/key_codes.h"

#include <array>

#include "platform/console/console.h"

namespace toolkit {
namespace {

struct ScanBlock {
  uint8_t first_scan, last_scan;
  uint8_t first_code;  // the code of first_scan; each next scan code one less
};

constexpr std::array<ScanBlock, 25> kScanBlocks = {{
    {59, 68, 250},    // F1 to F10
    {84, 93, 240},    // Shift+F1 to Shift+F10
    {94, 98, 230},    // Ctrl+F1 to Ctrl+F5
    {99, 103, 224},   // Ctrl+F6 to Ctrl+F10 (225, the sharp s, stays free)
    {104, 113, 219},  // Alt+F1 to Alt+F10
    {16, 25, 209},    // Alt+Q W E R T Y U I O P
    {30, 38, 199},    // Alt+A S D F G H J K L
    {44, 50, 190},    // Alt+Z X C V B N M
    {120, 129, 183},  // Alt+1 to Alt+9, Alt+0
    {71, 71, 173},    // Home
    {73, 73, 172},    // PgUp
    {79, 79, 171},    // End
    {81, 81, 170},    // PgDn
    {115, 115, 169},  // Ctrl+Left
    {116, 116, 168},  // Ctrl+Right
    {117, 117, 167},  // Ctrl+End
    {118, 118, 166},  // Ctrl+PgDn
    {114, 114, 165},  // Ctrl+PrtSc
    {82, 82, 163},    // Ins (164 is ESC)
    {83, 83, 162},    // Del
    {72, 72, 161},    // Up
    {80, 80, 160},    // Down
    {77, 77, 159},    // Right
    {75, 75, 158},    // Left
    {119, 119, 157},  // Ctrl+Home
}};

constexpr uint8_t kEscCharacter = 27;

}  // namespace

uint8_t KeyCodeOfScanCode(uint8_t scan_code) {
  for (const ScanBlock& block : kScanBlocks)
    if (block.first_scan <= scan_code && scan_code <= block.last_scan)
      return static_cast<uint8_t>(block.first_code - (scan_code - block.first_scan));
  return 0;
}

uint8_t ReadKeyCode() {
  uint8_t code = platform::console::ReadKey();
  // An extended key arrives as a zero and then its scan code.
  if (code == 0) code = KeyCodeOfScanCode(platform::console::ReadKey());
  return code == kEscCharacter ? kKeyEsc : code;
}

}  // namespace toolkit
