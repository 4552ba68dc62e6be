// A finding of the check: a line of a file and what is wrong there, in the
// program's German wording (CP437).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace areas {

struct Finding {
  size_t line;  // 1-based; a list's last line plus one for what no line says
  std::string text;
};

// The findings of one file, in line order (a stable sort keeps the order
// in which one line's findings were made).
void SortByLine(std::vector<Finding>* findings);

}  // namespace areas
