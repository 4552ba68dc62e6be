// One small text member of an archive a BBS carries (ZIP, LHA, RAR, 7-Zip,
// CAB, tar and its compressed forms), read through libarchive straight into
// memory: nothing is ever unpacked to disk. The file is opened as every DOS
// file is (dos::OpenForReading: a regular file only, no link off an
// untrusted drive) and read only as far as the member needs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::archive {

enum class MemberRead {
  kFound,       // the member's bytes, at most the limit
  kAbsent,      // an archive without such a member at its top level
  kNotArchive,  // no format libarchive reads (a text file, an ARJ)
  kDamaged,     // an archive whose headers or member break off
};

struct Member {
  MemberRead read = MemberRead::kAbsent;
  std::string name;   // the member's name as the archive spells it
  std::string bytes;  // its first `limit` bytes
};

// Looks for the first regular file at the archive's top level whose name is
// one of `names` (compared without regard to the case of a to z; "./" in
// front counts as the top level, a name with a directory does not). Links,
// directories and devices of that name, and an encrypted member, are
// passed over. The search stops
// where passing over further members would cost decompressing a great deal
// (a solid archive, a compressed tar) or after very many headers: such an
// archive counts as having no member. 0 and *member; the DOS error when the
// file cannot be opened or read.
int ReadTopLevelMember(std::string_view dos_path, const std::vector<std::string>& names,
                       size_t limit, Member* member);
// The same for the file open as standard input, which the caller opened by
// the DOS layer's rules and handed over: a regular file, so that the ZIP
// reader can seek in it. A pipe or terminal there is error 5.
int ReadInputMember(const std::vector<std::string>& names, size_t limit, Member* member);

}  // namespace platform::archive
