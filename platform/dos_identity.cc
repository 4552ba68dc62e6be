#include "platform/dos_identity.h"

#include "platform/dos_internal.h"

namespace platform::dos {

int DirectoryIdentity(std::string_view path, HostIdentity* identity) {
  internal::DosPath parsed, spelled;
  if (!internal::ParsePath(path, &parsed)) return kInvalidDrive;
  std::string host;
  struct stat status;
  // Resolving looks with stat, not lstat: the identity of the directory a
  // link leads to is what shows that the walk has been there already.
  int code = internal::ResolvePath(parsed, Operation::kStat, &host, &spelled, &status);
  if (code == kFileNotFound) return kPathNotFound;
  if (code != kOk) return code;
  if (!S_ISDIR(status.st_mode)) return kPathNotFound;
  identity->device = static_cast<uint64_t>(status.st_dev);
  identity->inode = static_cast<uint64_t>(status.st_ino);
  return kOk;
}

}  // namespace platform::dos
