// Key codes: the whole table of extended keys, and ReadKeyCode over the
// keys as the console delivers them.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/key_codes.h"

namespace toolkit_test {
namespace {

using KeyCodesTest = ToolkitTest;

TEST_F(KeyCodesTest, EveryScanCodeGivesItsCodeAndTheRestGiveZero) {
  struct Block {
    int first_scan, last_scan, first_code;
    const char* keys;
  } blocks[] = {
      {59, 68, 250, "F1 to F10"},
      {84, 93, 240, "Shift+F1 to Shift+F10"},
      {94, 98, 230, "Ctrl+F1 to Ctrl+F5"},
      {99, 103, 224, "Ctrl+F6 to Ctrl+F10"},
      {104, 113, 219, "Alt+F1 to Alt+F10"},
      {16, 25, 209, "Alt+Q to Alt+P"},
      {30, 38, 199, "Alt+A to Alt+L"},
      {44, 50, 190, "Alt+Z to Alt+M"},
      {120, 129, 183, "Alt+1 to Alt+0"},
      {71, 71, 173, "Home"},
      {73, 73, 172, "PgUp"},
      {79, 79, 171, "End"},
      {81, 81, 170, "PgDn"},
      {115, 115, 169, "Ctrl+Left"},
      {116, 116, 168, "Ctrl+Right"},
      {117, 117, 167, "Ctrl+End"},
      {118, 118, 166, "Ctrl+PgDn"},
      {114, 114, 165, "Ctrl+PrtSc"},
      {82, 82, 163, "Ins"},
      {83, 83, 162, "Del"},
      {72, 72, 161, "Up"},
      {80, 80, 160, "Down"},
      {77, 77, 159, "Right"},
      {75, 75, 158, "Left"},
      {119, 119, 157, "Ctrl+Home"},
  };
  int expected[256] = {};
  for (const Block& b : blocks)
    for (int scan = b.first_scan; scan <= b.last_scan; ++scan)
      expected[scan] = b.first_code - (scan - b.first_scan);
  // Every scan code, listed or not: those not listed (F11 133, F12 134,
  // Alt+minus 130, Alt+equals 131, Ctrl+PgUp 132, Shift+Tab 15) give 0.
  for (int scan = 0; scan < 256; ++scan)
    EXPECT_EQ(toolkit::KeyCodeOfScanCode(static_cast<uint8_t>(scan)), expected[scan])
        << "scan code " << scan;
  for (int scan : {133, 134, 130, 131, 132, 15}) EXPECT_EQ(expected[scan], 0);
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
