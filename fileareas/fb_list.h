// A file list (FILES.BBS) as the BBS's file-base builder FB reads it, the
// same on every platform: records of at most 1,024 bytes up to an LF, one
// trailing CR stripped; a record that starts with a blank or control byte,
// '-' or a byte of 127 or more is no entry; a following record that starts
// with a blank or '+' and whose first non-blank byte is '|' or '+' goes on
// with the description. Nothing here reads the disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fileareas/compiled_areas.h"

namespace fileareas {

// FB keeps a file name in 12 characters, the DOS 8.3 form.
constexpr size_t kFbNameLength = 12;

struct ListEntry {
  int line = 0;       // the entry's record, as an editor counts lines
  int last_line = 0;  // its last continuation record, else `line`
  std::string name;   // the first word, as written
  // What FB looks for in the directory: the name after the last '/' or '\',
  // cut to 12 bytes; upper-cased when the name holds no path.
  std::string lookup_name;
  bool has_path = false;  // the name holds a '/' or '\'
  std::string
      description;  // from the second word on, continuations joined as FB joins them
};

struct ListRecordNote {
  int line = 0;  // a line longer than FB reads at once: its rest is a record of its own
};

// A record FB passes over: no entry, and no continuation of one.
struct PassedRecord {
  int line = 0;
  char first = 0;  // its first byte (never NUL: empty records are left out)
};

struct FileListReading {
  std::vector<ListEntry> entries;
  std::vector<ListRecordNote> long_lines;
  std::vector<PassedRecord> passed;
};

FileListReading ReadFileList(std::string_view bytes);

// Whether FB finds the entry among a directory's names: byte for byte on
// the Unix port (the directory's names cut to 12), without regard to case
// on DOS and OS/2; '*' and '?' in the name match as wildcards. For an area
// of Type DateList, and in a directory of 32,768 names or more, the port's
// FB asks the file system for each name, and its search ignores case too.
// An entry with a path is looked for where it names, not here: false.
// *found_name (when given) is the directory's name FB records, cut to 12.
bool FbFindsInDirectory(const ListEntry& entry, const std::vector<std::string>& names,
                        BbsPlatform platform, bool dated_list = false,
                        std::string* found_name = nullptr);

}  // namespace fileareas
