// The DOS layer's one door to the host: every POSIX call of platform/dos/*.cc
// goes through these wrappers, which first ask the fault seam whether the
// call is to fail (InjectFault; all but Release and RemoveQuietly, which an
// owner letting go calls). They behave as the POSIX calls they wrap:
// -1 (or nullptr) with errno set on failure. Internal to platform/: the DOS
// layer's files, and the output copy of a program caldern-comspec runs
// (platform/exec/output_copy.cc).
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace platform::dos::host {

int Open(Operation operation, const std::string& path, int flags, mode_t mode = 0);
// open relative to a directory's descriptor (or AT_FDCWD), for reading.
int OpenAt(Operation operation, int directory, const std::string& name, int flags);
ssize_t Read(int fd, void* buffer, size_t size);
// A write fault with ENOSPC and short bytes writes only that many bytes.
ssize_t Write(int fd, const void* data, size_t size);
// pread and pwrite: at a position, the descriptor's offset left alone;
// their faults are those of Read and Write.
ssize_t ReadAt(int fd, void* buffer, size_t size, off_t at);
ssize_t WriteAt(int fd, const void* data, size_t size, off_t at);
// copy_file_range from and to the descriptors' offsets, which it moves. A
// read or write fault waiting in the seam refuses it (EXDEV): the copy then
// goes by Read and Write, the calls the seam counts.
ssize_t CopyRange(int from, int to, size_t size);
int Close(int fd);
// A close and an unlink the fault seam does not see, for an owner that lets
// go of what it holds (a File going out of scope): they never fail, never
// end the program at a pending signal, and leave errno as it was.
void Release(int fd);
void RemoveQuietly(const std::string& path);
int Sync(int fd);  // counted as a close: the data leaves us there
// Counted as `operation` (kTruncate, or kCreate where a creation empties
// the file it opened).
int Truncate(int fd, off_t length, Operation operation = Operation::kTruncate);
// Clears O_NONBLOCK again on a descriptor opened with it and `flags`: its
// status flags are the open's own, so they are set without asking for them
// (F_SETFL changes the status flags alone; the access mode and the
// creation flags in `flags` are ignored by it).
int SetBlocking(int fd, int flags);
off_t Seek(int fd, off_t offset, int whence);
int Stat(Operation operation, const std::string& path, struct stat* info);
// lstat: the name itself, a link not followed.
int LinkStat(Operation operation, const std::string& path, struct stat* info);
int StatDescriptor(int fd, struct stat* info);
// Whether no name along an absolute path (its directories' included) is a
// symbolic link, asked in one look (openat2 with RESOLVE_NO_SYMLINKS): 1, 0
// when one is, -1 with errno set when the host cannot tell (no openat2, a
// name missing).
int LinkFree(Operation operation, const std::string& path);
// Open, with no symbolic link allowed anywhere along the path (openat2,
// RESOLVE_NO_SYMLINKS): a link on the way fails with ELOOP; a host without
// openat2 fails with ENOSYS (or EPERM, EINVAL, E2BIG in a sandbox).
int OpenLinkFree(Operation operation, const std::string& path, int flags);
// Whether a failure of LinkFree or OpenLinkFree says only that this host
// cannot open so (ENOSYS, EPERM, EINVAL, E2BIG): the caller then looks at
// the path name by name instead.
bool LinkFreeUnavailable(int host_errno);
int StatFileSystem(const std::string& path, struct statvfs* info);
// flock, waiting when `operation` asks for it (LOCK_EX, LOCK_SH) and not
// told LOCK_NB; a signal that interrupts the wait gives EINTR.
int Lock(int fd, int operation);
// What this program creates, renames or removes also forgets the listings
// kept of the directories it writes into (listings::Forget).
int Unlink(const std::string& path);
int MakeDirectory(const std::string& path);
// mkdtemp on a pattern ending in XXXXXX, which it fills in; counted as
// kMakeDirectory.
int MakeTemporaryDirectory(std::string* pattern);
// rmdir, counted as kDelete.
int RemoveDirectory(const std::string& path);
int Rename(const std::string& from, const std::string& to);
// An unnamed regular file in a directory (O_TMPFILE), gone with its last
// descriptor unless LinkUnnamed names it; counted as kCreate. -1 with errno
// where the file system has none (EOPNOTSUPP, EISDIR) or the host cannot
// name such a file later (no /proc/self/fd: ENOENT).
int OpenUnnamed(const std::string& directory);
// Names the unnamed file of `fd` (linkat through /proc/self/fd); counted as
// kRename, as the name it takes is the rename's. EEXIST: the name is taken.
int LinkUnnamed(int fd, const std::string& path);
// Whether `path` is the directory MakeDirectory made last, with nothing
// created or renamed by this program anywhere since (an Open with O_CREAT,
// a Rename or another MakeDirectory forgets it). Such a directory is empty
// but for what another program put there in that moment, and the list
// directory of an area is named by a number nobody else uses: its listing
// for a case variant or a stale temporary is spared.
bool JustMade(const std::string& path);
void ForgetJustMade();  // for dos::Reset
int ChangeMode(const std::string& path, mode_t mode);
int ChangeDescriptorMode(int fd, mode_t mode);  // fchmod
// getpid, asked of the kernel once per process (a child of fork asks anew).
pid_t ProcessId();
// realpath as a string (a look, kStat); false with errno set.
bool CanonicalPath(const std::string& path, std::string* canonical);
// getcwd as a string; false with errno set when the host cannot say.
bool WorkingDirectory(std::string* path);

struct HostName {
  std::string name;
  unsigned char type;  // d_type: DT_DIR, DT_REG, DT_LNK, DT_UNKNOWN ...
  ino_t inode;         // d_ino: the entry's inode on most file systems; 0 unknown
};
// The names of a directory without "." and "..", in the host's order. With
// `kept` the directory stays open after a good listing (its descriptor in
// *kept, else -1), for StatAt, until CloseDirectory: a look at an entry by
// name spares the host a walk along the whole path, which a tree walk pays
// once for every entry.
int ListDirectory(const std::string& path, std::vector<HostName>* names,
                  int* kept = nullptr);
// The names of an open directory (what ListDirectory reads), for a walk
// that opened it itself; 0, or -1 with errno set.
int ReadDirectoryNames(int fd, std::vector<HostName>* names);
// stat of an entry of a kept directory, as Stat of its whole path does.
int StatAt(Operation operation, int directory, const std::string& name, struct stat* info,
           int flags = 0);
void CloseDirectory(int directory);

}  // namespace platform::dos::host
