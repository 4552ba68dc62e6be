// The directory descriptions of a CD's flsearch.ctl for the CD-ROM import.
// A line that begins with a DOS path describes that directory; a line
// without one describes the listed directory of its position, as the old
// lists were made (the n-th line for the n-th line of cdfiles.dat).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fileareas {

// Reads the whole flsearch.ctl of the path, when it exists (FileExists).
void LoadCdDescriptions(std::string_view path);
// Whether a flsearch.ctl was read: then every area's Info gets a ">" and
// its description, empty where no line gives one.
bool HaveCdDescriptions();
// The description of the listed directory at `index` (from 0) of
// cdfiles.dat, whose DOS path is `directory`.
std::string CdDescription(size_t index, std::string_view directory);
void ResetCdDescriptions();

}  // namespace fileareas
