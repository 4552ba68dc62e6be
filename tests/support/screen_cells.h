// Short readers of the headless screen for test expectations and failure
// messages: attributes of a run of cells as hex, and CP437 glyphs by code.
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "platform/console/headless.h"

namespace test_support {

// The attributes of cells first..last of a row, two hex digits each:
// "1F1F71".
inline std::string AttributeRun(int row, int first, int last) {
  std::string text;
  char hex[3];
  for (int column = first; column <= last; ++column) {
    std::snprintf(hex, sizeof hex, "%02X", platform::headless::AttributeAt(column, row));
    text += hex;
  }
  return text;
}

// What AttributeRun gives for `count` cells of one attribute.
inline std::string Repeated(uint8_t attribute, int count) {
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02X", attribute);
  std::string text;
  for (int i = 0; i < count; ++i) text += hex;
  return text;
}

// CP437 bytes by their codes, for frame and line characters.
inline std::string Glyphs(std::initializer_list<int> codes) {
  std::string text;
  for (int code : codes) text.push_back(static_cast<char>(code));
  return text;
}

}  // namespace test_support
