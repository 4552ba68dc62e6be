// The directory description in a line of a CD's flsearch.ctl.
#pragma once

#include <string>
#include <string_view>

namespace fileareas {

// The description of one flsearch.ctl line (a directory, a "0", a blank,
// the description), at most 80 characters; empty when the line has none.
std::string ExtractDescription(std::string_view line);

}  // namespace fileareas
