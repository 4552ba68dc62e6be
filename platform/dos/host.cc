// The host calls of the DOS layer and the fault seam in front of them.
//
// A fault waits in a queue until an operation of its kind has succeeded
// `skip` times; the next one fails with its errno and the fault is gone.
// Faults of one kind fire in the order they were injected, so two injected
// faults make the next two calls fail.
#include "platform/dos/host.h"
#include "platform/dos/listings.h"
#include "platform/process/signals.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <deque>

namespace platform::dos {
namespace {

struct Fault {
  Operation operation;
  int host_errno;
  int skip;
  long short_bytes;
};

// The fault seam's queue: faults a test asked for, met in turn by the
// host calls.
std::deque<Fault> faults;

// The directory MakeDirectory made last, until anything else is created.
std::string just_made;

// Whether a fault fires for this call (then taken out of the queue into
// *fired); a fault of its kind that still waits counts the call instead.
// Every host call passes here first, and so does a termination signal's
// end: a scan, an import or a copy that reads no key ends at its next call.
bool TakeFault(Operation operation, Fault* fired) {
  signals::EndIfPending();
  auto it = std::find_if(faults.begin(), faults.end(),
                         [&](const Fault& f) { return f.operation == operation; });
  if (it == faults.end()) return false;
  if (it->skip > 0) {
    --it->skip;
    return false;
  }
  *fired = *it;
  faults.erase(it);
  return true;
}

// Fails the call when a fault fires: errno set, true returned.
bool Fails(Operation operation) {
  Fault fired;
  if (!TakeFault(operation, &fired)) return false;
  errno = fired.host_errno;
  return true;
}

}  // namespace

void InjectFault(Operation operation, int host_errno, int skip, long short_bytes) {
  faults.push_back({operation, host_errno, skip, short_bytes});
}

void ClearFaults() {
  faults.clear();
}

bool FaultsPending() {
  return !faults.empty();
}

}  // namespace platform::dos

namespace platform::dos::host {

int Open(Operation operation, const std::string& path, int flags, mode_t mode) {
  if (Fails(operation)) return -1;
  if ((flags & O_CREAT) != 0) {
    just_made.clear();
    listings::Forget(path);
  }
  int fd;
  while ((fd = ::open(path.c_str(), flags | O_CLOEXEC, mode)) < 0 && errno == EINTR)
    signals::EndIfPending();
  return fd;
}

int OpenAt(Operation operation, int directory, const std::string& name, int flags) {
  if (Fails(operation)) return -1;
  int fd;
  while ((fd = ::openat(directory, name.c_str(), flags | O_CLOEXEC)) < 0 &&
         errno == EINTR)
    signals::EndIfPending();
  return fd;
}

ssize_t Read(int fd, void* buffer, size_t size) {
  if (Fails(Operation::kRead)) return -1;
  ssize_t got;
  while ((got = ::read(fd, buffer, size)) < 0 && errno == EINTR) signals::EndIfPending();
  return got;
}

ssize_t ReadAt(int fd, void* buffer, size_t size, off_t at) {
  if (Fails(Operation::kRead)) return -1;
  ssize_t got;
  while ((got = ::pread(fd, buffer, size, at)) < 0 && errno == EINTR)
    signals::EndIfPending();
  return got;
}

namespace {

// A write fault: false with errno set when it fails the write whole; a disk
// that fills up takes what room it has left (*size cut to it).
bool WriteAllowed(size_t* size) {
  Fault fired;
  if (!TakeFault(Operation::kWrite, &fired)) return true;
  if (fired.host_errno == ENOSPC && fired.short_bytes >= 0) {
    *size = std::min(*size, static_cast<size_t>(fired.short_bytes));
    if (*size != 0) return true;
  }
  errno = fired.host_errno;
  return false;
}

}  // namespace

ssize_t Write(int fd, const void* data, size_t size) {
  if (!WriteAllowed(&size)) return -1;
  ssize_t put;
  while ((put = ::write(fd, data, size)) < 0 && errno == EINTR) signals::EndIfPending();
  return put;
}

ssize_t WriteAt(int fd, const void* data, size_t size, off_t at) {
  if (!WriteAllowed(&size)) return -1;
  ssize_t put;
  while ((put = ::pwrite(fd, data, size, at)) < 0 && errno == EINTR)
    signals::EndIfPending();
  return put;
}

ssize_t CopyRange(int from, int to, size_t size) {
  signals::EndIfPending();
  if (std::any_of(faults.begin(), faults.end(), [](const Fault& f) {
        return f.operation == Operation::kRead || f.operation == Operation::kWrite;
      })) {
    errno = EXDEV;
    return -1;
  }
  ssize_t copied;
  while ((copied = ::copy_file_range(from, nullptr, to, nullptr, size, 0)) < 0 &&
         errno == EINTR)
    signals::EndIfPending();
  return copied;
}

int Close(int fd) {
  // The descriptor is given back even when the close is made to fail, so an
  // injected fault never leaks one.
  Fault fired;
  bool fail = TakeFault(Operation::kClose, &fired);
  int result = ::close(fd);
  if (fail) {
    errno = fired.host_errno;
    return -1;
  }
  return result;
}

void Release(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

void RemoveQuietly(const std::string& path) {
  listings::Forget(path);
  const int saved = errno;
  ::unlink(path.c_str());
  errno = saved;
}

int Sync(int fd) {
  if (Fails(Operation::kClose)) return -1;
  return ::fsync(fd);
}

int Truncate(int fd, off_t length, Operation operation) {
  if (Fails(operation)) return -1;
  return ::ftruncate(fd, length);
}

int SetBlocking(int fd, int flags) {
  return ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

off_t Seek(int fd, off_t offset, int whence) {
  return ::lseek(fd, offset, whence);
}

int Stat(Operation operation, const std::string& path, struct stat* info) {
  if (Fails(operation)) return -1;
  return ::stat(path.c_str(), info);
}

int LinkStat(Operation operation, const std::string& path, struct stat* info) {
  if (Fails(operation)) return -1;
  return ::lstat(path.c_str(), info);
}

int StatDescriptor(int fd, struct stat* info) {
  if (Fails(Operation::kStat)) return -1;
  return ::fstat(fd, info);
}

int OpenLinkFree(Operation operation, const std::string& path, int flags) {
  if (Fails(operation)) return -1;
  struct open_how how {};
  how.flags = static_cast<uint64_t>(flags | O_CLOEXEC);
  how.resolve = RESOLVE_NO_SYMLINKS;
  long fd;
  while ((fd = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how)) < 0 &&
         errno == EINTR)
    signals::EndIfPending();
  return static_cast<int>(fd);
}

// The look is an O_PATH open of the same kind, closed at once.
int LinkFree(Operation operation, const std::string& path) {
  const int fd = OpenLinkFree(operation, path, O_PATH);
  if (fd < 0) return errno == ELOOP ? 0 : -1;
  ::close(fd);
  return 1;
}

bool LinkFreeUnavailable(int host_errno) {
  return host_errno == ENOSYS || host_errno == EPERM || host_errno == EINVAL ||
         host_errno == E2BIG;
}

int StatFileSystem(const std::string& path, struct statvfs* info) {
  if (Fails(Operation::kStat)) return -1;
  return ::statvfs(path.c_str(), info);
}

int Lock(int fd, int operation) {
  if (Fails(Operation::kLock)) return -1;
  return ::flock(fd, operation);
}

int Unlink(const std::string& path) {
  listings::Forget(path);
  if (Fails(Operation::kDelete)) return -1;
  return ::unlink(path.c_str());
}

int MakeDirectory(const std::string& path) {
  just_made.clear();
  listings::Forget(path);
  if (Fails(Operation::kMakeDirectory)) return -1;
  if (::mkdir(path.c_str(), 0777) != 0) return -1;
  just_made = path;
  return 0;
}

int MakeTemporaryDirectory(std::string* pattern) {
  just_made.clear();
  if (Fails(Operation::kMakeDirectory)) return -1;
  if (::mkdtemp(pattern->data()) == nullptr) return -1;
  listings::Forget(*pattern);
  return 0;
}

int RemoveDirectory(const std::string& path) {
  // The directory made last, once gone, is no longer known to be there.
  if (path == just_made) just_made.clear();
  listings::Forget(path);
  if (Fails(Operation::kDelete)) return -1;
  return ::rmdir(path.c_str());
}

int OpenUnnamed(const std::string& directory) {
  if (Fails(Operation::kCreate)) return -1;
  // Whether the file can be named later, asked once: without /proc a
  // replacement takes a named temporary.
  static const bool nameable = ::access("/proc/self/fd", X_OK) == 0;
  if (!nameable) {
    errno = ENOENT;
    return -1;
  }
  int fd;
  while ((fd = ::open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666)) < 0 &&
         errno == EINTR)
    signals::EndIfPending();
  return fd;
}

int LinkUnnamed(int fd, const std::string& path) {
  just_made.clear();
  listings::Forget(path);
  if (Fails(Operation::kRename)) return -1;
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

int Rename(const std::string& from, const std::string& to) {
  just_made.clear();
  listings::Forget(from);
  listings::Forget(to);
  if (Fails(Operation::kRename)) return -1;
  return ::rename(from.c_str(), to.c_str());
}

int ChangeMode(const std::string& path, mode_t mode) {
  if (Fails(Operation::kChangeMode)) return -1;
  return ::chmod(path.c_str(), mode);
}

int ChangeDescriptorMode(int fd, mode_t mode) {
  if (Fails(Operation::kChangeMode)) return -1;
  return ::fchmod(fd, mode);
}

namespace {
// getpid() once per process (forgotten in a forked child), for the names
// of temporaries.
pid_t process_id = 0;
void ForgetProcessId() {
  process_id = 0;
}
}  // namespace

pid_t ProcessId() {
  if (process_id == 0) {
    static const int registered = ::pthread_atfork(nullptr, nullptr, ForgetProcessId);
    (void)registered;
    process_id = ::getpid();
  }
  return process_id;
}

bool JustMade(const std::string& path) {
  return !just_made.empty() && path == just_made;
}

void ForgetJustMade() {
  just_made.clear();
}

bool CanonicalPath(const std::string& path, std::string* canonical) {
  if (Fails(Operation::kStat)) return false;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return false;
  *canonical = resolved;
  ::free(resolved);
  return true;
}

bool WorkingDirectory(std::string* path) {
  if (Fails(Operation::kStat)) return false;
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return false;
    buffer.resize(buffer.size() * 2);
  }
  *path = buffer.c_str();
  return true;
}

namespace {

// The directory opened to read its names (a search, for the fault seam);
// -1 with errno set.
int OpenToList(const std::string& path) {
  if (Fails(Operation::kSearch)) return -1;
  int fd;
  do fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

// getdents64 on a descriptor of our own rather than opendir: the C
// library's directory stream costs a stat and a 32 KB buffer per directory,
// which a walk over a CD of twenty thousand directories feels.
int ListDirectory(const std::string& path, std::vector<HostName>* names, int* kept) {
  names->clear();
  if (kept != nullptr) *kept = -1;
  const int fd = OpenToList(path);
  if (fd < 0) return -1;
  const int read = ReadDirectoryNames(fd, names);
  const int read_errno = errno;
  if (kept != nullptr && read == 0)
    *kept = fd;
  else
    ::close(fd);
  errno = read_errno;
  return read;
}

int ReadDirectoryNames(int fd, std::vector<HostName>* names) {
  alignas(dirent64) static char buffer[16384];
  int read_errno = 0;
  for (;;) {
    ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      read_errno = got < 0 ? errno : 0;
      break;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      at += entry->d_reclen;
      const char* name = entry->d_name;
      if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
        continue;
      names->push_back({name, entry->d_type, entry->d_ino});
    }
  }
  errno = read_errno;
  return read_errno == 0 ? 0 : -1;
}

int StatAt(Operation operation, int directory, const std::string& name, struct stat* info,
           int flags) {
  if (Fails(operation)) return -1;
  return ::fstatat(directory, name.c_str(), info, flags);
}

void CloseDirectory(int directory) {
  if (directory >= 0) ::close(directory);
}

}  // namespace platform::dos::host
