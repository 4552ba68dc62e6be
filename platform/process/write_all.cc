/*
 * Hands a buffer to a write call until nothing is left, each time dropping from the front of the
 * view what the call took.
 */
#include "platform/process/write_all.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool WriteAll(int fd, std::string_view bytes, bool (*stop)(), WriteCall write_call) {
  while (!bytes.empty()) {
    if (stop != nullptr && stop()) return false;
    const ssize_t put = write_call(fd, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(put));
  }
  return true;
}

}  // namespace platform
