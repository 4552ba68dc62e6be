// The one file copy of the file-area tools and its failure flag.
#pragma once

#include <cstdint>
#include <string_view>

namespace fileareas {

// The flag of the last file copy: true when its source could not be opened
// (or, here, when it stopped short and was removed).
bool CopyFailed();
void SetCopyFailed(bool failed);

// Copies the source over the target, whole or not at all (the old target
// stays until the copy is complete). A source that cannot be opened, or a
// target disk that runs full, is told on the tools' row until ENTER and sets
// CopyFailed;
// any other failure is a run-time error. A target that is the source itself
// is left as it is.
void CopyFile(std::string_view source, std::string_view target);
// The same copy without a word and without the flag, for caldern-areas:
// whether it was made, or why not (the target disk ran full: the short
// copy is gone). Any other failure is a run-time error, as in CopyFile.
enum class CopyOutcome { kCopied, kSourceUnreadable, kTargetFull };
CopyOutcome CopyWhole(std::string_view source, std::string_view target);
// What the last copy wrote, when all its bytes passed through the program
// (a file of at most one block, as a FILES.BBS is): true with its size and
// checksum (FNV-1a, 64 bits), so that the import's journal need not read
// the list back. False after a larger copy, one the kernel made, or none.
bool LastCopyChecksum(uint64_t* size, uint64_t* checksum);

}  // namespace fileareas
