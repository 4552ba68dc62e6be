// The one file copy of the file-area tools and what became of it.
#pragma once

#include <cstdint>
#include <string_view>

namespace fileareas {

// How a copy, or a dialogue that ends in one, ended.
enum class CopyResult {
  kCopied,            // the target holds the source's bytes
  kLeft,              // the sysop left the dialogue (ESC, or N): nothing written
  kSourceUnreadable,  // the source could not be opened
  kTargetFull,        // the disk ran full: the short copy is gone
};

struct CopyReport {
  CopyResult result = CopyResult::kLeft;
  // The bytes written, when all of them passed through the program (a file
  // of at most one block, as a FILES.BBS is): their size and checksum
  // (FNV-1a, 64 bits), so that the import's journal need not read the list
  // back. Not known after a larger copy or one the kernel made.
  bool bytes_known = false;
  uint64_t size = 0;
  uint64_t checksum = 0;
};

// Copies the source over the target, whole or not at all (the old target
// stays until the copy is complete). A source that cannot be opened, or a
// target disk that runs full, is told on the tools' row until ENTER and
// returned; any other failure is a run-time error. A target that is the
// source itself is left as it is and counts as copied.
CopyReport CopyFile(std::string_view source, std::string_view target);
// The same copy without a word, for caldern-areas: whether it was made, or
// why not. Any other failure is a run-time error, as in CopyFile.
CopyReport CopyWhole(std::string_view source, std::string_view target);

}  // namespace fileareas
