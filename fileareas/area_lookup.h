// Finding where an upload into an area goes: the area as the BBS compiles
// it from filearea.ctl, its Download directory and the list FB reads.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fileareas {

enum class AreaLookup {
  kFound,
  kNoArea,       // the BBS has no area of that name
  kNoDownload,   // the area has no Download value (or one of blanks only)
  kBadPath,      // a Download or FileList value no DOS path can be made of
  kControlByte,  // the BBS reads a CR, a tab or another control byte in the value
  kCutValue,  // the BBS reads the value cut: at a NUL or at the length it reads at once
  kTrailingBlank,  // Unix port: a FileList with blanks at its end, which the port keeps
  kOtherCase,      // Unix port: the directory or list is there only in another case
};

struct AreaPlace {
  std::string directory;  // the Download directory, absolute, ending in a backslash
  std::string list_path;  // the area's FileList, else files.bbs in the directory
  bool cd_area = false;   // Type CD: a disc, which takes no files
};

// The upload's look-up. The area is the first the BBS compiles under the
// number's name in decimal (03 and 3x are not area 3, an area inside a
// division is named with the division's); its Download and FileList as
// compiled give the directory and the list (ResolveAreaPath). On the Unix
// port both must be there with the case they are written in, as the port
// opens them. filearea.ctl that cannot be read ends the program with the
// run-time error report.
AreaLookup FindAreaDirectory(int16_t number, AreaPlace* place);

// A path value of a block as the BBS takes it: with a drive letter as it
// stands, with a leading backslash on MaxDir's drive, else below MaxDir.
std::string ResolveAreaPath(std::string_view value, std::string_view max_dir);

}  // namespace fileareas
