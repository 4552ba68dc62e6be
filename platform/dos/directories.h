// A directory operation beside those of platform/dos/dos.h: DOS's RMDIR.
#pragma once

#include <string_view>

namespace platform::dos {

// One level, the directory must be empty: a directory that holds anything
// is error 5, one that does not exist 3, as DOS's RMDIR gave them.
int RemoveDirectory(std::string_view path);

}  // namespace platform::dos
