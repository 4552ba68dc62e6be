// A unified diff of a text file before and after a change, as diff -u
// prints it: one hunk around the lines that differ, three lines of context.
// Lines are shown without their line ends (CR LF, LF or CR alike); a last
// line without one is marked as diff marks it.
#pragma once

#include <string>

namespace areas {

// Empty when the two are the same.
std::string UnifiedDiff(const std::string& name, const std::string& before,
                        const std::string& after);

}  // namespace areas
