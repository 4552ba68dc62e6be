// Finding an area's directory in filearea.ctl by its number: the pieces of
// the lookup that work on single lines, so that they can be tried alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fileareas {

// The key of an area line: "Area " and the number, no leading blanks or
// zeros, a negative number with its minus sign.
std::string AreaKey(int16_t number);
// Whether the line holds the key at a place where no decimal digit follows
// it: "Area 3" is in "Area 3" and "FileArea 3", not in "Area 30".
bool LineHoldsAreaKey(std::string_view line, std::string_view key);
// The relative directory that the fourth line after an area line gives: its
// characters from column 25 on, at most 55; empty for a shorter line.
std::string RelativeAreaDirectory(std::string_view fourth_line);

}  // namespace fileareas
