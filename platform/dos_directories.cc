/*
 * Both operations turn the DOS path into an existing host directory through one shared helper and
 * return its error before touching the disk or the out parameter.
 */
#include "platform/dos_directories.h"

#include <errno.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/dos_host.h"
#include "platform/dos_internal.h"

namespace platform::dos {
namespace {

// The host path of an existing directory; a file or nothing is error 3.
int ResolveDirectory(std::string_view path, std::string* host, struct stat* info) {
  internal::DosPath parsed, spelled;
  if (!internal::ParsePath(path, &parsed)) return kInvalidDrive;
  const int code = internal::ResolvePath(parsed, Operation::kStat, host, &spelled, info);
  if (code != kOk) return code == kFileNotFound ? kPathNotFound : code;
  return S_ISDIR(info->st_mode) ? kOk : kPathNotFound;
}

}  // namespace

int DirectoryWritable(std::string_view path, bool* writable) {
  std::string host_path;
  struct stat info;
  if (int code = ResolveDirectory(path, &host_path, &info); code != kOk) return code;
  struct statvfs volume;
  // A failed query is no error: the mode bit and access() then decide alone. Mode 0555 gives false
  // even for root, whom access() by itself would let through.
  if (host::StatFileSystem(host_path, &volume) == 0 && (volume.f_flag & ST_RDONLY) != 0) {
    *writable = false;
    return kOk;
  }
  *writable = (info.st_mode & S_IWUSR) != 0 && ::access(host_path.c_str(), W_OK) == 0;
  return kOk;
}

int RemoveDirectory(std::string_view path) {
  std::string host_path;
  struct stat info;
  if (int code = ResolveDirectory(path, &host_path, &info); code != kOk) return code;
  // rmdir refuses a directory that still holds entries, so nothing is checked for emptiness first;
  // errno is translated as for a delete.
  if (::rmdir(host_path.c_str()) != 0) return DosErrorOf(Operation::kDelete, errno);
  return kOk;
}

}  // namespace platform::dos
