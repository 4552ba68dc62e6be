/*
 * Removes a DOS directory by resolving its path to a host directory, then turning a failed host
 * removal's errno into a DOS number.
 */
#include "platform/dos/directories.h"

#include <errno.h>

#include "platform/dos/host.h"
#include "platform/dos/internal.h"

namespace platform::dos {
int RemoveDirectory(std::string_view path) {
  std::string host_path;
  struct stat info;
  // A failed lookup returns its own code, so nothing is removed.
  if (int code = internal::ResolveDirectory(path, &host_path, &info); code != kOk)
    return code;
  if (host::RemoveDirectory(host_path) != 0) return DosErrorOf(Operation::kDelete, errno);
  return kOk;
}

}  // namespace platform::dos
