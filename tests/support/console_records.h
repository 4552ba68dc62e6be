// Comparison and printing for the console records tests compare (a mouse
// report), so that a failing expectation shows what it got.
#pragma once

#include <ostream>

#include "platform/console/console.h"

namespace platform::console {

inline bool operator==(const MouseReport& a, const MouseReport& b) {
  return a.column == b.column && a.row == b.row && a.buttons == b.buttons;
}

inline std::ostream& operator<<(std::ostream& out, const MouseReport& report) {
  return out << "{col " << report.column << ", row " << report.row << ", buttons "
             << report.buttons << "}";
}

}  // namespace platform::console
