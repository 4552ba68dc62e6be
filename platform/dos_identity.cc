#include "platform/dos_identity.h"

#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "platform/dos.h"

namespace platform::dos {

int DirectoryIdentity(std::string_view path, HostIdentity* identity) {
  std::string host;
  if (int code = Resolve(path, &host); code != kOk) return code;
  struct stat status;
  // stat, not lstat: the identity of the directory a link leads to is what
  // shows that the walk has been there already.
  if (stat(host.c_str(), &status) != 0)
    return errno == ENOENT ? kPathNotFound : kAccessDenied;
  if (!S_ISDIR(status.st_mode)) return kPathNotFound;
  identity->device = static_cast<uint64_t>(status.st_dev);
  identity->inode = static_cast<uint64_t>(status.st_ino);
  return kOk;
}

}  // namespace platform::dos
