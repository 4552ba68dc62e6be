// Files replaced whole: a hidden temporary beside the target, renamed over
// it once written, and the temporaries a killed run left behind.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos/host.h"
#include "platform/dos/internal.h"
#include "platform/process/program_end.h"

namespace platform::dos {
namespace {

// The temporaries still being written, for the program's end by a signal
// or a run-time error.
std::vector<std::string> open_temporaries;

// Known before the next host call: every end of the program removes it.
void KeepUntilNamed(const std::string& temporary) {
  AddEndStep(&DiscardAllReplacements);
  open_temporaries.push_back(temporary);
}

void Forget(const std::string& temporary) {
  auto it = std::find(open_temporaries.begin(), open_temporaries.end(), temporary);
  if (it != open_temporaries.end()) open_temporaries.erase(it);
}

// "." NAME ".~": what every temporary of a target begins with.
std::string TemporaryStem(const std::string& name) {
  return "." + name + ".~";
}

// Removes the temporaries of a target that no live writer holds: a writer
// keeps its temporary locked from creation to rename, so one that can be
// locked here was left by a run that died.
void RemoveStaleTemporaries(const std::string& directory, const std::string& name) {
  if (host::JustMade(directory)) return;  // none there yet
  std::vector<host::HostName> names;
  if (host::ListDirectory(directory, &names) != 0) return;
  const std::string stem = TemporaryStem(name);
  for (const host::HostName& entry : names) {
    if (entry.name.compare(0, stem.size(), stem) != 0 || entry.type == DT_DIR) continue;
    const std::string path = internal::Child(directory, entry.name);
    int fd = host::Open(Operation::kOpen, path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info;
    if (host::StatDescriptor(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        host::Lock(fd, LOCK_EX | LOCK_NB) == 0)
      host::Unlink(path);
    host::Close(fd);
  }
}

}  // namespace

void RemoveStaleReplacements(std::string_view target) {
  internal::DosPath parsed;
  std::string target_host;
  struct stat info;
  if (!internal::ParsePath(target, &parsed) ||
      internal::ResolveCreatable(parsed, &target_host, &info) != kOk)
    return;
  const size_t slash = target_host.rfind('/');
  if (slash == std::string::npos) return;
  RemoveStaleTemporaries(target_host.substr(0, std::max<size_t>(slash, 1)),
                         target_host.substr(slash + 1));
}

void internal::ForgetTemporary(const std::string& temporary) noexcept {
  Forget(temporary);
}

namespace {

// The target's one look (lstat) and whether it is the source itself, or a
// link to it: then *is_source and nothing is to be written. Only in that
// case is a link at the target followed, to compare what it leads to. 0,
// or the DOS error: 5 for a link, a directory, pipe, socket or device.
int LookAtTarget(const internal::DosPath& parsed, const File* source,
                 std::string* target_host, struct stat* old_info, bool* is_source) {
  *is_source = false;
  int error = internal::ResolveCreatable(parsed, target_host, old_info);  // a link: 5
  // The source's identity as its open saw it (a descriptor's never changes).
  uint64_t source_device = source != nullptr ? source->device : 0;
  uint64_t source_inode = source != nullptr ? source->inode : 0;
  struct stat source_info;
  if (source != nullptr && source_inode == 0 &&
      (error == kOk || error == kAccessDenied)) {
    if (host::StatDescriptor(source->fd, &source_info) != 0)
      return DosErrorOf(Operation::kStat, errno);
    source_device = source_info.st_dev;
    source_inode = source_info.st_ino;
  }
  auto same = [&](const struct stat& info) {
    return source != nullptr && info.st_dev == source_device &&
           info.st_ino == source_inode;
  };
  struct stat linked;
  if (error == kAccessDenied && source != nullptr && !target_host->empty() &&
      host::Stat(Operation::kStat, *target_host, &linked) == 0 && same(linked)) {
    *is_source = true;
    return kOk;
  }
  if (error != kOk) return error;
  const bool old_there = old_info->st_mode != 0;
  if (old_there && !S_ISREG(old_info->st_mode))
    return kAccessDenied;  // a directory, pipe, socket or device is no file
  *is_source = old_there && same(*old_info);
  return kOk;
}

// A named temporary beside the target (`stem` and this process's number),
// made new and locked at once, so that the next run of the same copy knows
// it is alive; with the replaced file's permissions when `old_mode` is not
// 0 (an executable stays one). On failure nothing of it is left.
int CreateNamedTemporary(const std::string& stem, mode_t old_mode, std::string* temporary,
                         int* fd) {
  *fd = -1;
  for (int attempt = 0; *fd < 0 && attempt < 100; ++attempt) {
    *temporary = stem;
    *temporary += std::to_string(host::ProcessId());
    if (attempt != 0) {
      *temporary += '-';
      *temporary += std::to_string(attempt);
    }
    // O_EXCL makes a new regular file or fails: no pipe or device can be
    // met, so the open needs no O_NONBLOCK (and no fcntl pair to undo it).
    *fd = host::Open(Operation::kCreate, *temporary,
                     O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (*fd < 0 && errno != EEXIST) break;
  }
  if (*fd < 0) return DosErrorOf(Operation::kCreate, errno);
  // Known before the next host call: a termination signal ends the program
  // there, and its way out removes what is on this list.
  KeepUntilNamed(*temporary);
  if (host::Lock(*fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = DosErrorOf(Operation::kCreate, errno);
    host::Close(*fd);
    *fd = -1;
    host::Unlink(*temporary);
    Forget(*temporary);
    return error;
  }
  if (old_mode != 0) host::ChangeDescriptorMode(*fd, old_mode & 07777);
  return kOk;
}

}  // namespace

int CreateReplacement(std::string_view target, File* file, const File* source) {
  internal::DosPath parsed;
  if (!internal::ParsePath(target, &parsed)) return kInvalidDrive;
  std::string target_host;
  struct stat old_info;
  bool is_source = false;
  if (int error = LookAtTarget(parsed, source, &target_host, &old_info, &is_source);
      error != kOk || is_source)
    return error;  // the source itself: nothing to write

  const size_t slash = target_host.rfind('/');
  const std::string directory = target_host.substr(0, std::max<size_t>(slash, 1));
  const std::string stem =
      target_host.substr(0, slash + 1) + TemporaryStem(target_host.substr(slash + 1));
  RemoveStaleTemporaries(directory, target_host.substr(slash + 1));
  file->path = target;
  file->absolute = internal::JoinPath(parsed);
  file->target = target_host;
  // Where no file is replaced, the new one is written unnamed: nobody sees
  // it, no lock has to tell that it is alive, and a run killed meanwhile
  // leaves nothing behind. It takes its name once whole.
  const bool old_there = old_info.st_mode != 0;
  if (!old_there) {
    if (const int unnamed = host::OpenUnnamed(directory); unnamed >= 0) {
      file->fd = unnamed;
      file->unnamed = true;
      return kOk;
    }
    // A file system (or host) without unnamed files takes a named
    // temporary; any other failure is the creation's own.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != ENOENT && errno != EINVAL)
      return DosErrorOf(Operation::kCreate, errno);
  }
  std::string temporary;
  int fd = -1;
  if (int error =
          CreateNamedTemporary(stem, old_there ? old_info.st_mode : 0, &temporary, &fd);
      error != kOk)
    return error;
  file->fd = fd;
  file->temporary = temporary;
  return kOk;
}

namespace {

// An unnamed replacement takes its name: at once where the name is still
// free, else (a file came meanwhile) under a temporary name renamed over
// it, as a named replacement is. On any failure the name is as it was.
int CommitUnnamed(File& file) {
  file.unnamed = false;
  int failed_errno = 0;
  Operation failed = Operation::kRename;
  std::string named;  // the name the file took
  if (host::LinkUnnamed(file.fd, file.target) == 0) {
    named = file.target;
  } else if (errno != EEXIST) {
    failed_errno = errno;
  } else {
    const size_t slash = file.target.rfind('/');
    std::string temporary = file.target.substr(0, slash + 1);
    temporary += TemporaryStem(file.target.substr(slash + 1));
    temporary += std::to_string(host::ProcessId());
    temporary += "-n";
    // Known before the link, as every named temporary: a termination
    // signal between the link and the rename removes it on the way out.
    KeepUntilNamed(temporary);
    if (host::LinkUnnamed(file.fd, temporary) != 0 ||
        host::Rename(temporary, file.target) != 0) {
      failed_errno = errno;
      host::Unlink(temporary);
    } else {
      named = file.target;
    }
    Forget(temporary);
  }
  // A close that fails may have lost data on the way: the name goes again.
  if (host::Close(file.fd) != 0 && failed_errno == 0) {
    failed = Operation::kClose;
    failed_errno = errno;
    if (!named.empty()) host::Unlink(named);
  }
  file.fd = -1;
  return failed_errno == 0 ? kOk : DosErrorOf(failed, failed_errno);
}

}  // namespace

int CommitReplacement(File& file) {
  if (file.fd >= 0 && file.unnamed) return CommitUnnamed(file);
  if (file.fd < 0 || file.temporary.empty()) return kInvalidHandle;
  Operation failed = Operation::kClose;
  int failed_errno = 0;
  if (host::Close(file.fd) != 0) failed_errno = errno;
  file.fd = -1;
  if (failed_errno == 0 && host::Rename(file.temporary, file.target) != 0) {
    failed = Operation::kRename;
    failed_errno = errno;
  }
  if (failed_errno != 0) host::Unlink(file.temporary);
  Forget(file.temporary);
  file.temporary.clear();
  return failed_errno == 0 ? kOk : DosErrorOf(failed, failed_errno);
}

void DiscardReplacement(File& file) {
  if (file.fd >= 0) host::Close(file.fd);
  file.fd = -1;
  file.unnamed = false;  // gone with its descriptor
  if (file.temporary.empty()) return;
  host::Unlink(file.temporary);
  Forget(file.temporary);
  file.temporary.clear();
}

void DiscardAllReplacements() {
  for (const std::string& temporary : open_temporaries) host::Unlink(temporary);
  open_temporaries.clear();
}

int ReplaceFile(std::string_view path, std::string_view contents) {
  File file;
  int error = CreateReplacement(path, &file);
  if (error != kOk) return error;
  // One write, as with appended blocks: a short one means a full disk.
  int failed_errno = 0;
  Operation failed = Operation::kWrite;
  if (!contents.empty()) {
    ssize_t put = host::Write(file.fd, contents.data(), contents.size());
    if (put < 0)
      failed_errno = errno;
    else if (static_cast<size_t>(put) != contents.size())
      failed_errno = ENOSPC;
  }
  if (failed_errno == 0 && host::Sync(file.fd) != 0) {
    failed = Operation::kClose;
    failed_errno = errno;
  }
  if (failed_errno != 0) {
    DiscardReplacement(file);
    return DosErrorOf(failed, failed_errno);
  }
  return CommitReplacement(file);
}

}  // namespace platform::dos
