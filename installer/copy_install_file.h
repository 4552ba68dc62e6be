// CopyInstallFile: one delivered file into MaxDir.
#pragma once

#include <cstddef>
#include <string_view>

namespace installer {

inline constexpr size_t kCopyBufferBytes = 1024;

// What became of one delivered file.
enum class InstallCopy {
  kCopied,     // the destination holds it (or is the source itself)
  kMissing,    // no such file in the delivery directory
  kNotOpened,  // there, but not to be opened for reading and writing
};

// Copies Source to Destination, both DOS paths, and says how it went.
// - A source that cannot be opened for reading and writing (missing,
//   read-only, on a read-only medium) is not copied: nothing is created or
//   shown; the caller tells the sysop.
// - A source and destination that are one file (the same device and inode,
//   whatever the names) leave it unchanged.
// - The copy is written under a temporary name beside the destination and
//   renamed over it when complete, so an earlier file is replaced whole or not
//   at all; a disk that fills up, a read or write error and a destination that
//   cannot be created end the program with a run-time error report.
// - The copy carries the source's run bit and nothing else of its
//   attributes; it bears the time of copying.
InstallCopy CopyInstallFile(std::string_view source, std::string_view destination);

}  // namespace installer
