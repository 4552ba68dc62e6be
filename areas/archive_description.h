// The description an archive carries at its top level (FILE_ID.DIZ, else
// DESC.SDI, in any case), read through libarchive and made into the clean
// lines of a file list. Only the first 16 KB of the member are read, and
// nothing is unpacked to disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace areas {

enum class DescriptionFound {
  kText,        // the archive carries a description (`lines` not empty)
  kNone,        // an archive without one, or with an empty one
  kNotArchive,  // no archive that can be read (a text file, an ARJ)
  kDamaged,     // an archive that breaks off or whose member cannot be read
};

struct ArchiveDescription {
  DescriptionFound found = DescriptionFound::kNone;
  std::string member;  // FILE_ID.DIZ or DESC.SDI, upper-cased, with kText
  std::vector<std::string> lines;
};

// The description of the file at a DOS path: 0 and *description, or the
// DOS error of opening or reading the file.
int ReadArchiveDescription(std::string_view dos_path, ArchiveDescription* description);
// The same for the file open as standard input (the menu hands its upload
// over so).
int ReadInputDescription(ArchiveDescription* description);

}  // namespace areas
