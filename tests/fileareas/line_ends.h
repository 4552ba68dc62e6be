// Fixtures written once with "\n" and laid in every line end a sysop's
// files have.
#pragma once

#include <string>
#include <string_view>

namespace fileareas {

// The text with each "\n" written as `line_end`.
inline std::string WithLineEnd(std::string_view text, std::string_view line_end) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += line_end;
    else
      out += c;
  }
  return out;
}

// The name of a line end for a test's trace.
inline const char* LineEndName(std::string_view line_end) {
  return line_end == "\r\n" ? "CR LF" : line_end == "\n" ? "LF" : "CR";
}

}  // namespace fileareas
