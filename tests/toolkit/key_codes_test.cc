// Key codes: the whole table of extended keys, and ReadKeyCode over the
// keys as the console delivers them.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/console/headless.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/key_codes.h"

namespace toolkit_test {
namespace {

using KeyCodesTest = ToolkitTest;

// The codes at both ends of each run of keys and in the gaps between
// runs, as the program's key table lists them.
TEST_F(KeyCodesTest, ScanCodesGiveTheirCodesAtTheRunsEdgesAndZeroInTheGaps) {
  struct Case {
    int scan, code;
    const char* key;
  } cases[] = {
      {59, 250, "F1"},
      {68, 241, "F10"},
      {84, 240, "Shift+F1"},
      {93, 231, "Shift+F10"},
      {94, 230, "Ctrl+F1"},
      {98, 226, "Ctrl+F5"},
      {99, 224, "Ctrl+F6"},
      {103, 220, "Ctrl+F10"},
      {104, 219, "Alt+F1"},
      {113, 210, "Alt+F10"},
      {16, 209, "Alt+Q"},
      {25, 200, "Alt+P"},
      {30, 199, "Alt+A"},
      {34, 195, "Alt+G"},
      {38, 191, "Alt+L"},
      {44, 190, "Alt+Z"},
      {50, 184, "Alt+M"},
      {120, 183, "Alt+1"},
      {129, 174, "Alt+0"},
      {71, 173, "Home"},
      {73, 172, "PgUp"},
      {79, 171, "End"},
      {81, 170, "PgDn"},
      {115, 169, "Ctrl+Left"},
      {116, 168, "Ctrl+Right"},
      {117, 167, "Ctrl+End"},
      {118, 166, "Ctrl+PgDn"},
      {114, 165, "Ctrl+PrtSc"},
      {82, 163, "Ins"},
      {83, 162, "Del"},
      {72, 161, "Up"},
      {80, 160, "Down"},
      {77, 159, "Right"},
      {75, 158, "Left"},
      {119, 157, "Ctrl+Home"},
      // Keys without a code, and scan codes no key sends.
      {0, 0, "none"},
      {1, 0, "Esc's scan code"},
      {14, 0, "Backspace"},
      {15, 0, "Shift+Tab"},
      {26, 0, "Alt+["},
      {28, 0, "Alt+ENTER"},
      {29, 0, "Ctrl"},
      {39, 0, "Alt+;"},
      {43, 0, "Alt+\\"},
      {51, 0, "Alt+,"},
      {58, 0, "Caps Lock"},
      {69, 0, "Num Lock"},
      {70, 0, "Scroll Lock"},
      {74, 0, "keypad minus"},
      {76, 0, "keypad 5"},
      {78, 0, "keypad plus"},
      {130, 0, "Alt+minus"},
      {131, 0, "Alt+equals"},
      {132, 0, "Ctrl+PgUp"},
      {133, 0, "F11"},
      {134, 0, "F12"},
      {135, 0, "Shift+F11"},
      {255, 0, "none"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toolkit::KeyCodeOfScanCode(static_cast<uint8_t>(c.scan)), c.code)
        << c.key << " (scan code " << c.scan << ")";
  // No two keys share a code, and none takes ESC's 164 or the sharp s's 225,
  // which the menus read as typed characters.
  int scan_of[256];
  std::fill(std::begin(scan_of), std::end(scan_of), -1);
  for (int scan = 0; scan < 256; ++scan) {
    const int code = toolkit::KeyCodeOfScanCode(static_cast<uint8_t>(scan));
    if (code == 0) continue;
    EXPECT_EQ(scan_of[code], -1)
        << "scan codes " << scan_of[code] << " and " << scan << " give " << code;
    scan_of[code] = scan;
  }
  EXPECT_EQ(scan_of[164], -1);
  EXPECT_EQ(scan_of[225], -1);
}

TEST_F(KeyCodesTest, ReadKeyCodeFoldsExtendedKeysAndEsc) {
  struct Case {
    std::string keys;
    int code;
    const char* why;
  } cases[] = {
      {"\x1b", 164, "ESC"},
      {std::string(1, static_cast<char>(164)), 164,
       "a typed 164 cannot be told from ESC"},
      {std::string(1, static_cast<char>(160)), 160, "a typed 160 equals Down"},
      {std::string{'\0', 80}, 160, "Down"},
      {std::string{'\0', 98}, 226, "Ctrl+F5"},
      {std::string{'\0', 99}, 224, "Ctrl+F6: 225, the sharp s, is no key"},
      {std::string{'\0', static_cast<char>(133)}, 0, "F11"},
      {std::string{'\0', 59}, 250, "F1"},
      {"\r", 13, "ENTER"},
      {"\b", 8, "BACKSPACE"},
      {"a", 'a', "an ordinary character"},
  };
  for (const Case& c : cases) {
    headless::Start();
    headless::Keys(c.keys);
    EXPECT_EQ(toolkit::ReadKeyCode(), c.code) << c.why;
    EXPECT_TRUE(headless::ScriptUsedUp()) << c.why;
  }
}

}  // namespace
}  // namespace toolkit_test
