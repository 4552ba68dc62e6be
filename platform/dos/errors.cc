// Host errno values as the DOS error numbers the program reports.
#include <errno.h>

#include "platform/dos/dos.h"

namespace platform::dos {
namespace {

struct ErrnoRow {
  int host_errno;
  int dos_error;
};

// The errno values whose DOS number does not depend on the operation.
constexpr ErrnoRow kFixed[] = {
    {ENOTDIR, kPathNotFound},    {ENAMETOOLONG, kPathNotFound}, {ELOOP, kPathNotFound},
    {EMFILE, kTooManyOpenFiles}, {ENFILE, kTooManyOpenFiles},   {EACCES, kAccessDenied},
    {EPERM, kAccessDenied},      {EROFS, kAccessDenied},        {EEXIST, kAccessDenied},
    {EISDIR, kAccessDenied},     {ENOTEMPTY, kAccessDenied},    {EBUSY, kAccessDenied},
    {ETXTBSY, kAccessDenied},    {EBADF, kInvalidHandle},       {ENOSPC, kDiskWriteError},
    {EDQUOT, kDiskWriteError},   {EFBIG, kDiskWriteError},
};

// Operations that only read the disk: an I/O error there is a read fault.
bool Reads(Operation operation) {
  switch (operation) {
    case Operation::kOpen:
    case Operation::kRead:
    case Operation::kStat:
    case Operation::kSearch:
    case Operation::kChangeDirectory:
      return true;
    default:
      return false;
  }
}

}  // namespace

int DosErrorOf(Operation operation, int host_errno) {
  for (const ErrnoRow& row : kFixed)
    if (row.host_errno == host_errno) return row.dos_error;
  if (host_errno == ENOENT) {
    // DOS says "path not found" when the thing looked for is a directory.
    bool directory = operation == Operation::kChangeDirectory ||
                     operation == Operation::kSearch ||
                     operation == Operation::kMakeDirectory;
    return directory ? kPathNotFound : kFileNotFound;
  }
  if (host_errno == EIO) return Reads(operation) ? kDiskReadError : kDiskWriteError;
  // Anything else the host refuses: a fault of the disk for data calls, the
  // general refusal for the rest.
  if (operation == Operation::kRead) return kDiskReadError;
  if (operation == Operation::kWrite || operation == Operation::kClose ||
      operation == Operation::kTruncate)
    return kDiskWriteError;
  return kAccessDenied;
}

}  // namespace platform::dos
