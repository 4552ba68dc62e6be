// Finding where an upload into an area goes: the area's block in
// MaxDir\filearea.ctl, its Download directory and the list the BBS reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fileareas {

enum class AreaLookup {
  kFound,
  kNoArea,      // no block has the number
  kNoDownload,  // the block has no Download value
  kBadPath,     // a Download or FileList value no DOS path can be made of
};

struct AreaPlace {
  std::string directory;  // the Download directory, absolute, ending in a backslash
  std::string list_path;  // the block's FileList, else the directory's FILES.BBS
  bool cd_area = false;   // Type CD: a disc, which takes no files
};

// The upload's look-up. The block is the first one whose number word is
// the number in decimal, compared as text (03 and 3x are not area 3), as
// Maximus 3 takes the first area of a name; blocks of both syntaxes count.
// Its first Download statement gives the directory, its first FileList
// statement the list (ResolveAreaPath). filearea.ctl that cannot be read
// ends the program with the run-time error report.
AreaLookup FindAreaDirectory(int16_t number, AreaPlace* place);

// A path value of a block as the BBS takes it: with a drive letter as it
// stands, with a leading backslash on MaxDir's drive, else below MaxDir.
std::string ResolveAreaPath(std::string_view value, std::string_view max_dir);

}  // namespace fileareas
