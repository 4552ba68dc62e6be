#include "fileareas/control_lock.h"

#include "fileareas/file_lock.h"

namespace fileareas {
namespace dos = platform::dos;

int LockControlFile(const std::string& path, bool append, dos::File* file, bool wait) {
  for (;;) {
    *file = dos::File{};
    const int code =
        append ? dos::OpenForAppend(path, file) : dos::OpenForReading(path, file);
    if (code != dos::kOk) return code;
    if (!wait) {
      if (int locked = dos::LockFile(*file, false); locked != dos::kOk) {
        dos::Close(*file);
        return locked;
      }
    } else if (!WaitForLock(*file)) {
      dos::Close(*file);
      return -1;
    }
    // Held since: the file the path names now cannot be replaced by
    // another writer of ours before this one lets go.
    dos::File now;
    bool same = false;
    if (dos::OpenForReading(path, &now) == dos::kOk &&
        dos::SameFile(*file, now, &same) == dos::kOk && same) {
      dos::Close(now);
      return dos::kOk;
    }
    dos::Close(now);
    dos::Close(*file);
  }
}

}  // namespace fileareas
