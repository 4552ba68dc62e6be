/*
 * Finds the running program's directory through the kernel's link to it, and a bare program name
 * through PATH. The two searches share no state, and each writes its result only when it returns
 * true.
 */
#include "platform/exec/program_location.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/process/environment.h"

namespace platform::exec {
namespace {

// A directory can carry the execute bit too, so access alone would not do.
bool IsRunnableFile(const std::string& host_path) {
  struct stat info {};
  return stat(host_path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         access(host_path.c_str(), X_OK) == 0;
}

}  // namespace

bool OwnDirectory(std::string* host_directory) {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink cuts a long path silently and adds no NUL, so a completely filled buffer counts as
  // cut off.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return false;
  std::string path(buffer, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return false;
  *host_directory = slash == 0 ? "/" : path.substr(0, slash);
  return true;
}

bool FindOnPath(std::string_view name, std::string* host_path) {
  if (name.empty() || name.find('/') != std::string_view::npos) return false;
  const std::string path =
      GetEnvironment("PATH").value_or("/usr/local/bin:/usr/bin:/bin");
  size_t begin = 0;
  for (;;) {
    // "/a::/b" gives "/a", then an empty entry, then "/b", where end is npos and substr takes the
    // rest.
    const size_t end = path.find(':', begin);
    std::string directory =
        path.substr(begin, end == std::string::npos ? end : end - begin);
    if (directory.empty()) directory.push_back('.');
    std::string candidate = directory + "/" + std::string(name);
    if (IsRunnableFile(candidate)) {
      // A relative entry of PATH names a file in the working directory; the
      // interpreter is started there from another one, so make it absolute.
      if (candidate.front() != '/') {
        char cwd[PATH_MAX];
        // Without a working directory the match cannot be made absolute, so the search fails here
        // and tries no later entry.
        if (getcwd(cwd, sizeof cwd) == nullptr) return false;
        candidate = std::string(cwd) + "/" + candidate;
      }
      *host_path = candidate;
      return true;
    }
    if (end == std::string::npos) return false;
    begin = end + 1;
  }
}

}  // namespace platform::exec
