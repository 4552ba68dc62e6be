// Two directory operations beside those of platform/dos.h: whether a
// directory takes new files, and DOS's RMDIR.
#pragma once

#include <string_view>

namespace platform::dos {

// Sets *writable for an existing directory, asked without writing a file:
// a read-only mount (a CD-ROM, an image), a directory without its owner's
// write bit (DOS's read-only attribute, which root is held to as well) or
// one the user may not write to takes none. 3 when the path names no
// directory, 15 for an unknown drive.
int DirectoryWritable(std::string_view path, bool* writable);

// One level, the directory must be empty: a directory that holds anything
// is error 5, one that does not exist 3, as DOS's RMDIR gave them.
int RemoveDirectory(std::string_view path);

}  // namespace platform::dos
