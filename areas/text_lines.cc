/*
 * Cuts a file's bytes into numbered lines that each keep their own line end. The lines are views
 * into the caller's bytes, which must outlive them.
 */
#include "areas/text_lines.h"

namespace areas {

std::vector<TextLine> SplitLines(std::string_view bytes) {
  const size_t end_mark = bytes.find('\x1a');
  if (end_mark != std::string_view::npos) bytes = bytes.substr(0, end_mark);
  std::vector<TextLine> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t at = bytes.find_first_of("\r\n", start);
    if (at == std::string_view::npos) {
      lines.push_back({lines.size() + 1, bytes.substr(start), LineEnd::kNone});
      break;
    }
    LineEnd end = LineEnd::kLf;
    size_t next = at + 1;
    if (bytes[at] == '\r') {
      end = LineEnd::kCr;
      // In "a\r\nb" at is 1 and next moves from 2 to 3, so the pair ends one line, not two.
      if (next < bytes.size() && bytes[next] == '\n') {
        end = LineEnd::kCrLf;
        ++next;
      }
    }
    lines.push_back({lines.size() + 1, bytes.substr(start, at - start), end});
    start = next;
  }
  return lines;
}

LineEnd FileStyle(const std::vector<TextLine>& lines) {
  return lines.empty() ? LineEnd::kNone : lines.front().end;
}

}  // namespace areas
