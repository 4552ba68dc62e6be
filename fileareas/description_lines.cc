/*
 * Splits a description's raw bytes into lines in one pass, then cuts trailing blanks before it
 * drops outer empty lines, since a line of blanks is empty only after that cut.
 */
#include "fileareas/description_lines.h"

namespace fileareas {

std::vector<std::string> CleanDescription(std::string_view raw) {
  std::vector<std::string> lines(1);
  for (size_t at = 0; at < raw.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(raw[at]);
    if (c == 0x1A) break;
    if (c == '\r' || c == '\n') {
      // CR LF counts as one line end: the LF is skipped here, or it would open a second, empty
      // line.
      if (c == '\r' && at + 1 < raw.size() && raw[at + 1] == '\n') ++at;
      lines.emplace_back();
    } else if (c == '\t') {
      lines.back() += ' ';
    } else if (c >= 0x20) {
      lines.back() += static_cast<char>(c);
    }
  }
  for (std::string& line : lines)
    while (!line.empty() && line.back() == ' ') line.pop_back();
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  size_t first = 0;
  while (first < lines.size() && lines[first].empty()) ++first;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(first));
  return lines;
}

}  // namespace fileareas
