// Host files outside the drives, for caldern-comspec: the directories of
// the host PATH it looks for programs in, the heads of the files it finds,
// and its scratch directory. Through the same door (host.h) and fault seam
// as the drives' files, with DOS error numbers.
#include <errno.h>
#include <fcntl.h>

#include "platform/dos/dos.h"
#include "platform/dos/host.h"
#include "platform/dos/internal.h"
#include "platform/process/environment.h"
#include "platform/process/write_all.h"
#include "platform/text/cp437.h"

namespace platform::dos {

int FindInHostDirectory(std::string_view host_directory, std::string_view name,
                        std::string* host_path) {
  if (name.empty()) return kFileNotFound;
  // An empty PATH entry means the working directory, as in every shell.
  const std::string directory =
      host_directory.empty() ? "." : std::string(host_directory);
  const std::string exact = internal::Child(directory, cp437::ToUtf8(name));
  struct stat info {};
  if (host::LinkStat(Operation::kStat, exact, &info) == 0) {
    *host_path = exact;
    return kOk;
  }
  internal::HostEntry variant;
  const int error = internal::FindCaseVariant(directory, name, &variant);
  if (error == kOk) *host_path = internal::Child(directory, variant.name);
  return error;
}

bool IsRegularHostFile(const std::string& host_path) {
  struct stat info {};
  return host::Stat(Operation::kStat, host_path, &info) == 0 && S_ISREG(info.st_mode);
}

int ReadHostHead(const std::string& host_path, size_t size, std::string* head) {
  const int fd = host::Open(Operation::kOpen, host_path, O_RDONLY);
  if (fd < 0) return DosErrorOf(Operation::kOpen, errno);
  head->assign(size, '\0');
  size_t got = 0;
  int error = kOk;
  while (got < size) {
    const ssize_t n = host::Read(fd, head->data() + got, size - got);
    if (n < 0) error = DosErrorOf(Operation::kRead, errno);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  host::Close(fd);
  head->resize(got);
  return error;
}

int ReadHostFile(const std::string& host_path, std::string* bytes) {
  struct stat info {};
  if (host::Stat(Operation::kStat, host_path, &info) != 0)
    return DosErrorOf(Operation::kStat, errno);
  return ReadHostHead(host_path, static_cast<size_t>(info.st_size), bytes);
}

int WriteHostFile(const std::string& host_path, std::string_view bytes) {
  const int fd =
      host::Open(Operation::kCreate, host_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return DosErrorOf(Operation::kCreate, errno);
  errno = 0;
  int error = kOk;
  // A write that takes nothing without an errno is a full disk.
  if (!WriteAll(fd, bytes, nullptr, host::Write))
    error = errno == 0 ? kDiskWriteError : DosErrorOf(Operation::kWrite, errno);
  if (host::Close(fd) != 0 && error == kOk) error = DosErrorOf(Operation::kClose, errno);
  return error;
}

int MakeScratchDirectory(std::string_view name, std::string* host_path) {
  const std::string base = GetEnvironment("TMPDIR").value_or("");
  std::string pattern = base.empty() ? std::string("/tmp") : base;
  pattern += '/';
  pattern += name;
  pattern += "-XXXXXX";
  if (host::MakeTemporaryDirectory(&pattern) != 0)
    return DosErrorOf(Operation::kMakeDirectory, errno);
  *host_path = pattern;
  return kOk;
}

void RemoveHostTree(const std::string& host_path) {
  std::vector<host::HostName> names;
  if (host::ListDirectory(host_path, &names) == 0) {
    for (const host::HostName& entry : names) {
      const std::string path = internal::Child(host_path, entry.name);
      bool directory = entry.type == DT_DIR;
      struct stat info {};
      if (entry.type == DT_UNKNOWN && host::LinkStat(Operation::kStat, path, &info) == 0)
        directory = S_ISDIR(info.st_mode);
      if (directory)
        RemoveHostTree(path);
      else
        host::Unlink(path);
    }
  }
  host::RemoveDirectory(host_path);
}

}  // namespace platform::dos
