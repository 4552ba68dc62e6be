/*
 * The path is parsed, resolved to a host directory and judged by mount flag, owner's write bit and
 * access(), with *writable set only when kOk is returned.
 */
#include "platform/dos_write_access.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/dos_host.h"
#include "platform/dos_internal.h"

namespace platform::dos {

int DirectoryWritable(std::string_view path, bool* writable) {
  internal::DosPath parsed, spelled;
  if (!internal::ParsePath(path, &parsed)) return kInvalidDrive;
  std::string host_path;
  struct stat info;
  if (int code =
          internal::ResolvePath(parsed, Operation::kStat, &host_path, &spelled, &info);
      code != kOk)
    return code == kFileNotFound ? kPathNotFound : code;
  if (!S_ISDIR(info.st_mode)) return kPathNotFound;
  struct statvfs volume;
  // When statvfs fails the mount is not taken as read-only, and the later checks decide.
  if (host::StatFileSystem(host_path, &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) {
    *writable = false;
    return kOk;
  }
  *writable = (info.st_mode & S_IWUSR) != 0 && ::access(host_path.c_str(), W_OK) == 0;
  return kOk;
}

}  // namespace platform::dos
