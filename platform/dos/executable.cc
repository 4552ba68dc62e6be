// The run bit of files: whether the owner may execute one, and setting it.
#include <errno.h>
#include <sys/stat.h>

#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/host.h"
#include "platform/dos/internal.h"

namespace platform::dos {

int IsExecutable(const File& file, bool* executable) {
  if (file.fd < 0) return kInvalidHandle;
  struct stat info;
  if (host::StatDescriptor(file.fd, &info) != 0)
    return DosErrorOf(Operation::kStat, errno);
  *executable = (info.st_mode & S_IXUSR) != 0;
  return kOk;
}

int IsExecutable(std::string_view path, bool* executable) {
  std::string host;
  struct stat info;
  int error = internal::ResolveFile(path, &host, &info);
  if (error != kOk) return error;
  *executable = (info.st_mode & S_IXUSR) != 0;
  return kOk;
}

int SetExecutable(std::string_view path, bool executable) {
  std::string host;
  struct stat info;
  int error = internal::ResolveFile(path, &host, &info);
  if (error != kOk) return error;
  mode_t mode = info.st_mode & 07777;
  if (executable) {
    // The run bit for whoever may read it, as chmod +x gives under umask 022.
    mode |= S_IXUSR;
    if (mode & S_IRGRP) mode |= S_IXGRP;
    if (mode & S_IROTH) mode |= S_IXOTH;
  } else {
    mode &= ~static_cast<mode_t>(S_IXUSR | S_IXGRP | S_IXOTH);
  }
  if (host::ChangeMode(host, mode) != 0) return DosErrorOf(Operation::kChangeMode, errno);
  return kOk;
}

}  // namespace platform::dos
