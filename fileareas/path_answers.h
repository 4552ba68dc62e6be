// Whether a typed path can be used by the download and the upload, as the
// message their dialogue shows when it cannot: a drive that is not there, a
// directory or a file that does not exist. The question is then asked again,
// so that a typing mistake never reaches the copy.
#pragma once

#include <string>
#include <string_view>

namespace fileareas {

// Empty when the directory, joined to a file name as the tools join it
// (with a backslash of their own: "A:" is the root of drive A, an empty
// answer the root of the current drive), exists; else the message, CP437,
// ending in the wait for ENTER.
std::string DirectoryProblem(std::string_view directory);
// DirectoryProblem for a directory that a copy is to go into: one that
// takes no new file (a CD-ROM, a read-only mount) is told as such.
std::string TargetDirectoryProblem(std::string_view directory);
// Empty when the file can be opened for reading, else the message naming
// it by `shown` (what the sysop typed at that question).
std::string FileProblem(std::string_view path, std::string_view shown);

}  // namespace fileareas
