// check --duplicates: a file name that the lists of more than one area
// name. FB keeps a name upper-cased and cut to 12 characters, and so the
// names are compared; the first place in filearea.ctl's order stands, each
// later one is a finding that names it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "areas/area_target.h"
#include "areas/findings.h"

namespace areas {

struct AreaList {
  std::string area;       // the area's name
  std::string list_path;  // as findings name it
  std::vector<ListedName> names;
};

// The findings by list path: FILE:LINE "X.ZIP" steht auch in Area N
// (FILE:LINE) for each later place. Areas that share one list are one
// place; a name twice in one list is no duplicate of another area.
std::map<std::string, std::vector<Finding>> DuplicateFindings(
    const std::vector<AreaList>& lists);

}  // namespace areas
