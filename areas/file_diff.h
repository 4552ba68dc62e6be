// A unified diff of a text file before and after a change, as diff -u
// prints it: one hunk around the lines that differ, three lines of context.
// Its lines keep the file's own bytes and line ends (CR LF, LF or CR), so
// that patch applies it to the file as it is; a last line without one is
// marked as diff marks it.
#pragma once

#include <string>

namespace areas {

// Empty when the two are the same.
std::string UnifiedDiff(const std::string& name, const std::string& before,
                        const std::string& after);

// The diff as a terminal shows it: each line ended by LF alone.
std::string DiffForTerminal(const std::string& diff);

}  // namespace areas
