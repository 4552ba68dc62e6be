// DOS file handles over host descriptors: open, create, append, read,
// write, close, and the whole-file and directory operations.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>

#include <string>
#include <utility>

#include "platform/dos/host.h"
#include "platform/dos/internal.h"
#include "platform/text/cp437.h"

namespace platform::dos {

int internal::ResolveFile(std::string_view path, std::string* host, struct stat* info,
                          std::string* absolute, const Drive** links) {
  internal::DosPath parsed, spelled;
  if (!internal::ParsePath(path, &parsed)) return kInvalidDrive;
  int error =
      links != nullptr
          ? internal::ResolveInDrive(parsed, Operation::kStat, host, &spelled, info)
          : internal::ResolvePath(parsed, Operation::kStat, host, &spelled, info);
  if (error != kOk) return error;
  if (links != nullptr) {
    const internal::Drive* drive = internal::DriveOf(parsed.drive);
    *links = internal::LinksToCheck(*drive, *host) ? drive : nullptr;
  }
  if (absolute != nullptr) *absolute = internal::JoinPath(parsed);
  return S_ISREG(info->st_mode) ? kOk : kAccessDenied;
}

namespace {

// Opens a host file and keeps it only when the descriptor names a regular
// file: the look before the open may have met another file than the open
// finds (a name swapped for a pipe meanwhile). The open does not block, so
// a pipe with no writer, or a device, never hangs it; the descriptor blocks
// again once it is known to be a file.
//
// With `links` (a drive whose links may not lead off it), the open itself
// allows no link along the path, so that the look and the open are one
// call and no link can be put in between; a path with a link on the way
// (or a host that cannot open so) is looked at name by name (StaysOnDrive)
// and then opened as any other.
int OpenRegular(Operation operation, const std::string& host, int flags, mode_t mode,
                File* file, struct stat* info, const internal::Drive* links = nullptr) {
  const int open_flags = flags | O_NONBLOCK | O_NOCTTY;
  int fd = -1;
  if (links != nullptr) {
    fd = host::OpenLinkFree(operation, host, open_flags);
    if (fd < 0 && (errno == ELOOP || host::LinkFreeUnavailable(errno))) {
      if (int error = internal::StaysOnDrive(*links, host); error != kOk) return error;
      fd = host::Open(operation, host, open_flags, mode);
    }
  } else {
    fd = host::Open(operation, host, open_flags, mode);
  }
  // A last name that is a link, opened without following it: access denied.
  if (fd < 0 && errno == ELOOP && (flags & O_NOFOLLOW) != 0) return kAccessDenied;
  if (fd < 0) return DosErrorOf(operation, errno);
  int error = kOk;
  if (host::StatDescriptor(fd, info) != 0)
    error = DosErrorOf(Operation::kStat, errno);
  else if (!S_ISREG(info->st_mode))
    error = kAccessDenied;
  else if (host::SetBlocking(fd, flags | O_NOCTTY) != 0)
    error = DosErrorOf(operation, errno);
  if (error != kOk) {
    host::Close(fd);
    return error;
  }
  file->fd = fd;
  file->device = info->st_dev;
  file->inode = info->st_ino;
  return kOk;
}

int OpenExisting(std::string_view path, int flags, File* file) {
  std::string host, absolute;
  struct stat info;
  const internal::Drive* links = nullptr;
  int error = internal::ResolveFile(path, &host, &info, &absolute, &links);
  if (error != kOk) return error;
  // A file without its owner's write bit carries DOS's read-only attribute:
  // opening it for writing is refused, for root as well, as DOS refused it.
  const bool writing = (flags & O_ACCMODE) != O_RDONLY;
  if (writing && (info.st_mode & S_IWUSR) == 0) return kAccessDenied;
  error = OpenRegular(Operation::kOpen, host, flags, 0, file, &info, links);
  if (error != kOk) return error;
  if (writing && (info.st_mode & S_IWUSR) == 0) {
    host::Close(file->fd);
    file->fd = -1;
    return kAccessDenied;
  }
  file->path = path;
  file->host = host;
  file->absolute = std::move(absolute);
  return kOk;
}

// The file's last bytes as an append looks at them: from `start` (at most
// 130 bytes before the end) to `end`.
struct Tail {
  off_t start = 0, end = 0;
  std::string bytes;
};

// The window the end mark is looked for in is the last 128 bytes; the two
// bytes before it are kept too, so that a mark at the window's first byte
// still tells whether a line ends just before it.
constexpr off_t kTailBytes = 130;

// Reads the tail of an open file: 0, or -1 with errno.
int ReadTail(int fd, Tail* tail) {
  const off_t end = host::Seek(fd, 0, SEEK_END);
  if (end < 0) return -1;
  tail->start = end > kTailBytes ? end - kTailBytes : 0;
  tail->bytes.resize(static_cast<size_t>(end - tail->start));
  const ssize_t got = tail->bytes.empty() ? 0
                                          : host::ReadAt(fd, tail->bytes.data(),
                                                         tail->bytes.size(), tail->start);
  if (got < 0) return -1;
  tail->bytes.resize(static_cast<size_t>(got));
  tail->end = tail->start + got;
  return 0;
}

// The old runtime appended over the first 1Ah in the file's last 128
// bytes, so that text added to a file a DOS editor closed with an end mark
// is not hidden behind it. The position to append at; *line_open tells
// whether the bytes before it end no line.
off_t AppendPositionIn(const Tail& tail, bool* line_open) {
  const off_t window = tail.end > 128 ? tail.end - 128 : 0;
  size_t at = static_cast<size_t>(window - tail.start);
  while (at < tail.bytes.size() && tail.bytes[at] != 0x1A) ++at;
  // CR and LF each end a line for the reader.
  const bool ended = at > 0 && (tail.bytes[at - 1] == '\r' || tail.bytes[at - 1] == '\n');
  *line_open = at > 0 && !ended;
  return tail.start + static_cast<off_t>(at);
}

// The position to append at as the file's tail tells it, or -1 with errno.
off_t AppendPosition(int fd, bool* line_open) {
  Tail tail;
  if (ReadTail(fd, &tail) != 0) return -1;
  return AppendPositionIn(tail, line_open);
}

// The line end a file already uses: its first one, looked for before the
// append position. A Linux sysop's files are LF files, and a CR LF block in
// one would leave a CR in every value for the BBS's Unix port; a file
// without any line end yet gets CR LF, as a new one does. -1 with errno on
// a read error.
int FirstLineEnd(int fd, off_t before, std::string_view* line_end) {
  *line_end = "\r\n";
  char chunk[4096];
  for (off_t at = 0; at < before;) {
    if (host::Seek(fd, at, SEEK_SET) < 0) return -1;
    const size_t want = static_cast<size_t>(std::min<off_t>(sizeof chunk, before - at));
    const ssize_t got = host::Read(fd, chunk, want);
    if (got < 0) return -1;
    if (got == 0) break;
    const std::string_view bytes(chunk, static_cast<size_t>(got));
    const size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      at += got;
      continue;
    }
    if (bytes[end] == '\n') {
      *line_end = "\n";
    } else if (end + 1 < bytes.size() || at + got >= before) {
      if (end + 1 == bytes.size() || bytes[end + 1] != '\n') *line_end = "\r";
    } else {
      // The CR ends the chunk: its LF, if any, is the next chunk's first byte.
      char next;
      if (host::Seek(fd, at + got, SEEK_SET) < 0) return -1;
      const ssize_t more = host::Read(fd, &next, 1);
      if (more < 0) return -1;
      if (more == 0 || next != '\n') *line_end = "\r";
    }
    break;
  }
  return 0;
}

}  // namespace

namespace {

// What a File still holds goes quietly: the descriptor (and its lock) back
// to the host, a replacement that was never committed removed, as
// DiscardReplacement would. The File is left a closed one.
void LetGo(File& file) noexcept {
  if (file.fd >= 0) host::Release(file.fd);
  file.fd = -1;
  file.locked = false;
  if (!file.temporary.empty()) {
    host::RemoveQuietly(file.temporary);
    internal::ForgetTemporary(file.temporary);
    file.temporary.clear();
  }
}

// Every field moves along; the descriptor, its lock and the temporary
// leave the moved-from File, so that only one of them lets go of them.
void Disown(File& moved) noexcept {
  moved.fd = -1;
  moved.temporary.clear();
  moved.locked = false;
  moved.unnamed = false;
  moved.known_end = -1;
}

}  // namespace

File::File(File&& other) noexcept : FileState(std::move(other)) {
  Disown(other);
}

File& File::operator=(File&& other) noexcept {
  if (this == &other) return *this;
  LetGo(*this);
  FileState::operator=(std::move(other));
  Disown(other);
  return *this;
}

File::~File() {
  LetGo(*this);
}

int OpenForReading(std::string_view path, File* file) {
  return OpenExisting(path, O_RDONLY, file);
}

int OpenReadWrite(std::string_view path, File* file) {
  return OpenExisting(path, O_RDWR, file);
}

int CreateKeeping(std::string_view path, File* file) {
  internal::DosPath parsed;
  if (!internal::ParsePath(path, &parsed)) return kInvalidDrive;
  std::string host;
  int error = internal::ResolveCreatable(parsed, &host);
  if (error != kOk) return error;
  // Never through a link: a name swapped for one since it was resolved
  // makes the open fail (ELOOP) rather than write where the link leads.
  struct stat info;
  error = OpenRegular(Operation::kCreate, host, O_RDWR | O_CREAT | O_NOFOLLOW, 0666, file,
                      &info);
  if (error != kOk) return error;
  file->path = path;
  file->host = host;
  file->absolute = internal::JoinPath(parsed);
  return kOk;
}

int EmptyFile(File& file) {
  if (file.fd < 0) return kInvalidHandle;
  struct stat info;
  if (host::StatDescriptor(file.fd, &info) != 0)
    return DosErrorOf(Operation::kStat, errno);
  if (info.st_size == 0) return kOk;
  if (host::Truncate(file.fd, 0, Operation::kCreate) != 0 ||
      host::Seek(file.fd, 0, SEEK_SET) < 0)
    return DosErrorOf(Operation::kCreate, errno);
  return kOk;
}

int Create(std::string_view path, File* file) {
  // The file is emptied only once it is known to be one.
  int error = CreateKeeping(path, file);
  if (error == kOk && (error = EmptyFile(*file)) != kOk) {
    host::Close(file->fd);
    file->fd = -1;
  }
  return error;
}

int OpenForAppend(std::string_view path, File* file) {
  int error = OpenExisting(path, O_RDWR, file);
  if (error != kOk) return error;
  off_t position = AppendPosition(file->fd, &file->line_open);
  if (position < 0 || FirstLineEnd(file->fd, position, &file->line_end) < 0 ||
      host::Seek(file->fd, position, SEEK_SET) < 0) {
    error = DosErrorOf(Operation::kRead, errno);
    host::Close(file->fd);
    file->fd = -1;
    return error;
  }
  return kOk;
}

int Read(File& file, void* buffer, size_t size, size_t* got) {
  *got = 0;
  if (file.fd < 0) return kInvalidHandle;
  ssize_t result = host::Read(file.fd, buffer, size);
  if (result < 0) return DosErrorOf(Operation::kRead, errno);
  *got = static_cast<size_t>(result);
  return kOk;
}

int Write(File& file, const void* data, size_t size, size_t* put) {
  *put = 0;
  if (file.fd < 0) return kInvalidHandle;
  if (size == 0) return kOk;
  file.known_end = -1;  // the file is no longer as the last append left it
  ssize_t result = host::Write(file.fd, data, size);
  if (result < 0) {
    // A full disk took nothing: DOS reported that as a short write. So is a
    // file at the size limit (SIGXFSZ is ignored, the write gives EFBIG).
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) return kOk;
    return DosErrorOf(Operation::kWrite, errno);
  }
  *put = static_cast<size_t>(result);
  return kOk;
}

KernelCopy CopyInKernel(File& source, File& target) {
  if (source.fd < 0 || target.fd < 0) return KernelCopy::kNotTaken;
  // In pieces, so that a termination signal is answered between them.
  constexpr size_t kPiece = size_t{64} << 20;
  for (bool first = true;; first = false) {
    const ssize_t copied = host::CopyRange(source.fd, target.fd, kPiece);
    if (copied > 0) continue;
    // Nothing on the first call may be a file whose size the host does not
    // know (a /proc file): reading tells.
    if (copied == 0) return first ? KernelCopy::kNotTaken : KernelCopy::kDone;
    if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)
      return KernelCopy::kTargetFull;
    return KernelCopy::kNotTaken;
  }
}

int Close(File& file) {
  if (file.fd < 0) return kInvalidHandle;
  file.locked = false;
  file.known_end = -1;
  int result = host::Close(file.fd);
  file.fd = -1;
  return result == 0 ? kOk : DosErrorOf(Operation::kClose, errno);
}

int LockFile(File& file, bool wait) {
  if (file.fd < 0) return kInvalidHandle;
  if (file.locked) return kOk;
  file.known_end = -1;  // what was known without the lock is not to be trusted
  for (;;) {
    if (host::Lock(file.fd, LOCK_EX | (wait ? 0 : LOCK_NB)) == 0) break;
    if (errno == EWOULDBLOCK && !wait) return kLockViolation;
    // A termination signal that broke the wait ends the program there.
    if (errno != EINTR) return DosErrorOf(Operation::kLock, errno);
  }
  file.locked = true;
  return kOk;
}

int UnlockFile(File& file) {
  if (file.fd < 0) return kInvalidHandle;
  if (!file.locked) return kOk;
  file.locked = false;
  file.known_end = -1;  // another writer may append from now on
  return host::Lock(file.fd, LOCK_UN) == 0 ? kOk : DosErrorOf(Operation::kLock, errno);
}

namespace {

// The file the path names now, when it is another than the open one (an
// editor saved it by writing a new file and renaming it over the old): the
// blocks go to the file the BBS reads, not to the unlinked old one. A path
// that names nothing now keeps the open file. *size is the size of the file
// the path names when it is the open one, else -1. The open file's identity
// is the one its open saw: a descriptor's device and inode never change.
int ReopenIfReplaced(File& file, off_t* size) {
  *size = -1;
  if (file.host.empty() || file.absolute.empty()) return kOk;
  struct stat named;
  if (host::Stat(Operation::kStat, file.host, &named) != 0) return kOk;
  if (file.inode == 0) {
    struct stat open_one;
    if (host::StatDescriptor(file.fd, &open_one) != 0)
      return DosErrorOf(Operation::kStat, errno);
    file.device = open_one.st_dev;
    file.inode = open_one.st_ino;
  }
  if (named.st_dev == file.device && named.st_ino == file.inode) {
    *size = named.st_size;
    return kOk;
  }
  File fresh;
  if (int error = OpenForAppend(file.absolute, &fresh); error != kOk) return error;
  if (file.locked) {
    if (int error = LockFile(fresh, true); error != kOk) {
      Close(fresh);
      return error;
    }
  }
  host::Close(file.fd);
  file.fd = -1;
  fresh.path = file.path;
  file = std::move(fresh);
  return kOk;
}

}  // namespace

std::string BlockAsAppended(std::string_view line_end, bool line_open,
                            std::string_view bytes) {
  // A block glued to a last line without line end would not begin a line
  // of its own (an area line "Area 5" read as part of a comment).
  std::string block;
  if (line_open) block = line_end;
  if (line_end == "\r\n") {
    block += bytes;
  } else {
    for (size_t at = 0; at < bytes.size();) {
      const size_t end = bytes.find("\r\n", at);
      block += bytes.substr(at, end - at);
      if (end == std::string_view::npos) break;
      block += line_end;
      at = end + 2;
    }
  }
  return block;
}

int PlanAppend(File& file, std::string_view bytes, int64_t* position,
               std::string* block) {
  if (file.fd < 0) return kInvalidHandle;
  bool line_open = false;
  const off_t at = AppendPosition(file.fd, &line_open);
  if (at < 0) return DosErrorOf(Operation::kRead, errno);
  *position = at;
  *block = BlockAsAppended(file.line_end, line_open, bytes);
  return kOk;
}

namespace {

// What the file's tail is after a block was written at `position`: known
// while the lock is held, when what is known reaches back far enough.
void RememberTail(File& file, const Tail& before, off_t position,
                  const std::string& block) {
  std::string known =
      before.bytes.substr(0, static_cast<size_t>(position - before.start));
  known += block;
  const off_t end = position + static_cast<off_t>(block.size());
  if (before.start != 0 && known.size() < static_cast<size_t>(kTailBytes)) return;
  const size_t keep = std::min(known.size(), static_cast<size_t>(kTailBytes));
  file.known_tail = known.substr(known.size() - keep);
  file.known_end = end;
}

// Writes a block at the file's end as it is now, under the lock: over an
// end mark in the last 128 bytes, as the old runtime appended. What stood
// from there to the end comes back if the write fails, so a failure takes
// back what this write added and nothing else.
//
// The tail is read from the file unless this lock's last block left it
// known and the file (the one the path names, `size`) is still as long as
// that block left it: every writer of ours appends under the lock, and a
// program that does not lock and appends or cuts the file changes its
// length, so then the tail is read again.
int AppendAtEnd(File& file, std::string_view bytes, off_t size) {
  Tail tail;
  if (file.locked && file.known_end >= 0 && size == file.known_end) {
    tail.end = file.known_end;
    tail.start = tail.end - static_cast<off_t>(file.known_tail.size());
    tail.bytes = file.known_tail;
  } else if (ReadTail(file.fd, &tail) != 0) {
    return DosErrorOf(Operation::kRead, errno);
  }
  file.known_end = -1;
  bool line_open = false;
  const off_t position = AppendPositionIn(tail, &line_open);
  const off_t end = tail.end;
  // What stands behind the append position is past an end mark: no reader
  // of the text sees it, and it must not stand behind the new block.
  const std::string behind =
      tail.bytes.substr(static_cast<size_t>(position - tail.start));
  if (bytes.empty())
    return end > position && host::Truncate(file.fd, position) != 0
               ? DosErrorOf(Operation::kTruncate, errno)
               : kOk;
  const std::string block = BlockAsAppended(file.line_end, line_open, bytes);
  const ssize_t put = host::WriteAt(file.fd, block.data(), block.size(), position);
  const off_t written_end = position + static_cast<off_t>(block.size());
  if (put == static_cast<ssize_t>(block.size())) {
    if (end > written_end && host::Truncate(file.fd, written_end) != 0)
      return DosErrorOf(Operation::kTruncate, errno);
    file.line_open = false;
    RememberTail(file, tail, position, block);
    return kOk;
  }
  const int error = put < 0 ? DosErrorOf(Operation::kWrite, errno) : kDiskWriteError;
  // Half a block would be half an area: the file goes back to what it was.
  host::Truncate(file.fd, position);
  if (!behind.empty()) host::WriteAt(file.fd, behind.data(), behind.size(), position);
  return error;
}

}  // namespace

int AppendBlock(File& file, std::string_view bytes) {
  if (file.fd < 0) return kInvalidHandle;
  off_t size = -1;
  if (int error = ReopenIfReplaced(file, &size); error != kOk) return error;
  // Another writer of ours appends only under the lock too: one block at a
  // time, each at the end the other left. A lock held already (the import
  // holds filearea.ctl for its whole loop) serves.
  const bool own_lock = !file.locked;
  if (own_lock) {
    if (int error = LockFile(file, true); error != kOk) return error;
  }
  const int error = AppendAtEnd(file, bytes, size);
  if (own_lock) UnlockFile(file);
  return error;
}

int DeleteFile(std::string_view path) {
  std::string host;
  struct stat info;
  int error = internal::ResolveFile(path, &host, &info);
  if (error != kOk) return error;
  if (host::Unlink(host) != 0) return DosErrorOf(Operation::kDelete, errno);
  return kOk;
}

int MakeDirectory(std::string_view path) {
  internal::DosPath parsed;
  if (!internal::ParsePath(path, &parsed)) return kInvalidDrive;
  std::string directory, name;
  int error = internal::ResolveParent(parsed, &directory, &name);
  if (error != kOk) return error;
  if (!internal::CreatableName(name)) return kPathNotFound;
  std::string host = internal::Child(directory, cp437::ToUtf8(name));
  // DOS's MKDIR refused a name that exists, whatever its case. A name that
  // has no other case needs no look of its own: the host's mkdir refuses
  // an existing name (EEXIST, 5) as a look would have.
  if (!internal::Caseless(name)) {
    struct stat info;
    if (host::Stat(Operation::kStat, host, &info) == 0) return kAccessDenied;
    internal::HostEntry variant;
    error = internal::FindCaseVariant(directory, name, &variant);
    if (error == kOk) return kAccessDenied;
    if (error != kFileNotFound) return error;
  }
  if (host::MakeDirectory(host) != 0) return DosErrorOf(Operation::kMakeDirectory, errno);
  return kOk;
}

int SameFile(const File& a, const File& b, bool* same) {
  if (a.fd < 0 || b.fd < 0) return kInvalidHandle;
  struct stat info_a, info_b;
  if (host::StatDescriptor(a.fd, &info_a) != 0 ||
      host::StatDescriptor(b.fd, &info_b) != 0)
    return DosErrorOf(Operation::kStat, errno);
  *same = info_a.st_dev == info_b.st_dev && info_a.st_ino == info_b.st_ino;
  return kOk;
}

int IsWritableDirectory(std::string_view path, bool* writable, bool* read_only_volume) {
  *writable = false;
  if (read_only_volume != nullptr) *read_only_volume = false;
  std::string host;
  struct stat info;
  if (int error = internal::ResolveDirectory(path, &host, &info); error != kOk)
    return error;
  // A CD-ROM or any file system mounted read-only takes nothing, and a
  // directory without its owner's write bit is read-only as on DOS, for
  // root as well; nor does one this user may not write to.
  struct statvfs volume;
  if (host::StatFileSystem(host, &volume) != 0)
    return DosErrorOf(Operation::kStat, errno);
  *writable = (info.st_mode & S_IWUSR) != 0 && (volume.f_flag & ST_RDONLY) == 0 &&
              ::access(host.c_str(), W_OK) == 0;
  if (read_only_volume != nullptr) *read_only_volume = (volume.f_flag & ST_RDONLY) != 0;
  return kOk;
}

}  // namespace platform::dos
