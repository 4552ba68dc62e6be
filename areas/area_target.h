// An area as add, adopt and the duplicate check use it: its Download
// directory and the list FB reads for it, taken from the reading of
// filearea.ctl that the other commands share.
#pragma once

#include <string>
#include <vector>

#include "areas/control_file.h"
#include "areas/run.h"
#include "fileareas/compiled_areas.h"

namespace areas {

struct AreaTarget {
  std::string name;       // as filearea.ctl names the area
  std::string directory;  // the Download directory, absolute DOS path ending in '\'
  std::string list_path;  // its FileList, else FILES.BBS in the directory
  bool cd_area = false;   // Type CD: a disc, which takes no files
};

// False with the reason (CP437) when the area has no Download value or one
// that names no place on a drive.
bool TargetOf(const Area& area, AreaTarget* target, std::string* reason);

// Every area of filearea.ctl, in file order, with its target or the reason
// it has none.
struct AreaOfBbs {
  std::string name;
  bool usable = false;
  AreaTarget target;
  std::string reason;  // when not usable
};
// Reads filearea.ctl under the import's lock; false with the message in
// the output (status 2) when it cannot be read.
bool ReadAreas(Output* output, std::vector<AreaOfBbs>* areas);

// The file names of a list's entries as FB reads them, with their lines:
// the name as written after its last '\' or '/' (`elsewhere` when it had a
// directory of its own). Continuation lines and the lines FB
// passes over name nothing.
struct ListedName {
  size_t line;
  std::string name;
  bool elsewhere;
};
// The names a list's entries give, a path cut to its last part, with their
// line and whether the entry names a path of its own.
std::vector<ListedName> ListedNames(const std::string& list_bytes);

using fileareas::SameAreaName;

}  // namespace areas
