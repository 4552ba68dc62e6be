// Which Maximus reads the files: its DOS, OS/2 or Unix build, from the
// platform line of CALDERN.PAR. The builds read the same files with
// different limits: DOS and OS/2 read a line of a block in pieces of 119
// characters, the Unix port keeps a CR in every value.
#pragma once

#include <string_view>

namespace areas {

enum class HostKind { kDos, kOs2, kUnix };

// "OS2" and "UNX" name those builds; anything else is DOS, as the menu
// starts the DOS programs for any other platform line.
inline HostKind HostKindOf(std::string_view platform_line) {
  if (platform_line == "OS2") return HostKind::kOs2;
  if (platform_line == "UNX") return HostKind::kUnix;
  return HostKind::kDos;
}

}  // namespace areas
