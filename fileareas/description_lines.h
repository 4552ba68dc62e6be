// The text of a description an archive carries (FILE_ID.DIZ, DESC.SDI), in
// CP437 as BBS archives hold it, made into clean lines for a file list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fileareas {

// The lines of a description's raw bytes: a line ends at CR LF, CR or LF, a
// byte 1Ah ends the text; a tab counts as a blank, every other control byte
// (below 20h) is dropped; trailing blanks are cut, and empty lines at the
// start and the end are dropped. None for a text of blanks alone.
std::vector<std::string> CleanDescription(std::string_view raw);

}  // namespace fileareas
