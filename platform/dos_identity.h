// The host identity of a DOS directory, so that a walk over a drive can tell
// a directory it meets again through a symbolic link (a loop on a CD image
// or a mounted tree) from a new one. An addition to platform/dos.h.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform::dos {

struct HostIdentity {
  uint64_t device;
  uint64_t inode;
  bool operator==(const HostIdentity&) const = default;
};

// The device and inode of the directory a DOS path names, after symbolic
// links. A path that names no directory is error 3, an unknown drive 15.
int DirectoryIdentity(std::string_view path, HostIdentity* identity);

}  // namespace platform::dos
