// Reading a parameter file into ToolParameters, by the text rules of every
// reader.
#pragma once

#include <string_view>

namespace settings {

// Reads the four settings from the named parameter file as they stand
// there: the first three characters of line 1, lines 2 to 4 up to 255
// characters each. Settings whose lines are missing are empty; lines after
// the fourth are ignored. A failure, the open included, ends the program
// with a run-time error report. The installer's way to a kept "CALDERN.PAR".
void ReadParameterFile(std::string_view file_name);

}  // namespace settings
