// Writing all of a text to a descriptor: the one loop over short and
// interrupted writes, for the terminal's frames, the standard streams and the
// files of the programs caldern-comspec runs.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <string_view>

namespace platform {

// The write call the loop makes: write(2) itself, or a wrapper of the same
// shape (the DOS layer's, with its fault seam).
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);

// Writes `bytes` whole, going on after short writes and EINTR. False when a
// write fails or takes nothing (the rest is not written), or when `stop`
// says before a write that the rest is not wanted. Makes only
// async-signal-safe calls when `write_call` and `stop` do.
bool WriteAll(int fd, std::string_view bytes, bool (*stop)() = nullptr,
              WriteCall write_call = ::write);

}  // namespace platform
