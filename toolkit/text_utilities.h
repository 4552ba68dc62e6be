// The toolkit's two text helpers.
#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// The old runtime's Str(value : width : decimals): the value in fixed-point
// notation rounded to `decimals` (ties away from zero), padded with leading
// blanks to `width`; at most 79 characters.
std::string FormatReal(double value, int width, int decimals);
// The text cut to 79 characters with every blank removed.
std::string StripBlanks(std::string_view text);

}  // namespace toolkit
