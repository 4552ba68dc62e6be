#include "platform/dos_identity.h"

#include "platform/dos_internal.h"

namespace platform::dos {

// The resolver's own look at the path is the stat that gives the identity,
// so a walk pays one stat per directory for it.
int DirectoryIdentity(std::string_view path, HostIdentity* identity) {
  internal::DosPath parsed, spelled;
  if (!internal::ParsePath(path, &parsed)) return kInvalidDrive;
  std::string host;
  struct stat info;
  if (int code = internal::ResolvePath(parsed, Operation::kStat, &host, &spelled, &info);
      code != kOk)
    return code == kFileNotFound ? kPathNotFound : code;
  if (!S_ISDIR(info.st_mode)) return kPathNotFound;
  identity->device = static_cast<uint64_t>(info.st_dev);
  identity->inode = static_cast<uint64_t>(info.st_ino);
  return kOk;
}

}  // namespace platform::dos
