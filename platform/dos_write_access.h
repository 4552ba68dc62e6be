// Whether a DOS directory takes new files, asked without writing one: a
// read-only mount (a CD-ROM, an image), a directory without its owner's
// write bit (DOS's read-only attribute, which root is held to as well) or
// one the user may not write to does not. An addition to platform/dos.h.
#pragma once

#include <string_view>

namespace platform::dos {

// Sets *writable for an existing directory; 3 when the path names none,
// 15 for an unknown drive.
int DirectoryWritable(std::string_view path, bool* writable);

}  // namespace platform::dos
