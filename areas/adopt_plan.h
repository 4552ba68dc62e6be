// Which files of an area's Download directory adopt adds to its list: those
// no entry of the list names, compared as FB compares them, without the
// list itself and FB's own files, and without the names FB could not list
// (each passed over with its reason).
#pragma once

#include <string>
#include <vector>

#include "areas/area_target.h"
#include "fileareas/compiled_areas.h"

namespace areas {

struct PassedOver {
  std::string name;
  std::string reason;  // CP437
};

struct Unlisted {
  std::vector<std::string> names;  // in the directory's order (by name)
  std::vector<PassedOver> passed;
};

// `directory`: the names of the directory's ordinary files (no dot files),
// in name order; `listed`: the list's entries; `own`: the names that belong
// to the list and its builder (compared without regard to case).
Unlisted UnlistedFiles(const std::vector<std::string>& directory,
                       const std::vector<ListedName>& listed,
                       const std::vector<std::string>& own,
                       fileareas::BbsPlatform platform);

// The names in a list's directory that are its own and FB's: the list,
// FILES.BBS, and their .dat, .dmp and .idx.
std::vector<std::string> OwnNames(const std::string& list_path);

}  // namespace areas
