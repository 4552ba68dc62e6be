// Small file and directory checks shared by both programs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace settings {

// True when the file (first 79 characters of the name) can be opened for
// reading; a directory counts as missing.
bool FileExists(std::string_view name);
// True when the directory, joined to a name with a backslash of its own as
// the programs join it ("A:" is the root of drive A, an empty path the root
// of the current drive), is there: DOS's own test, a search of its entries,
// finds no missing path (a missing directory, or a file, is none); one that
// cannot be read is there.
bool DirectoryExists(std::string_view path);
// The current drive and directory, without a closing backslash ("C:" at the
// root).
std::string CurrentDirectory();
// Changes into the path (blanks removed, first 79 characters) when its drive
// has at least 1 KB free; otherwise the previous directory stays current.
bool ChangeToDirectory(std::string_view path);
// Free kilobytes of a drive character ("A".."Z", small letters too, "0" the
// current drive); 0 for a character that names no drive.
int32_t DriveFreeKb(char drive);
bool DriveHasFreeKb(char drive, int32_t minimum);

}  // namespace settings
