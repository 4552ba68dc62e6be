// The reading of a whole number from one typed line, as the old runtime's
// Read of an Integer did it: leading blanks skipped, the number running to
// the next blank or the line's end, an optional sign and decimal digits; the
// rest of the line is discarded.
#pragma once

#include <string_view>

namespace platform {

enum class WholeNumber {
  kNumber,      // *value holds it
  kBlankLine,   // only blanks: the prompt waits on the next line
  kNotANumber,  // run-time error 106
  kOutOfRange,  // outside -32768..32767: run-time error 201
};

// What the line holds; *value is set only for kNumber.
WholeNumber ParseWholeNumber(std::string_view line, int* value);

}  // namespace platform
