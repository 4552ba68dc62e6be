// The descriptors the test process holds open, counted in /proc/self/fd: a
// test takes the count before and after a run to show that no way out of it
// (a read error, a run-time error) leaves a descriptor open behind it.
#pragma once

#include <filesystem>

namespace test_support {

// The directory listing holds one descriptor of its own, in every count.
inline int OpenDescriptors() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    static_cast<void>(entry);
    ++count;
  }
  return count;
}

}  // namespace test_support
