// The BBS's text files line by line, with each line's own line end, so that
// a check can tell an LF file from a CR LF file and find the odd line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fileareas/whole_file.h"

namespace areas {

enum class LineEnd { kNone, kLf, kCrLf, kCr };

struct TextLine {
  size_t number;          // 1-based
  std::string_view text;  // without its line end
  LineEnd end;
};

// The lines of a file's bytes: a line ends at CR LF, at CR alone and at LF
// alone, as every reader of the system ends it; a byte 1Ah ends the file.
// A last line without line end counts; an empty file has no line.
std::vector<TextLine> SplitLines(std::string_view bytes);

// The line end a file uses: that of its first line (kNone for a file
// without any).
LineEnd FileStyle(const std::vector<TextLine>& lines);

using fileareas::ReadWholeFile;

}  // namespace areas
