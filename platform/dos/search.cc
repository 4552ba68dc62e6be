// The DOS directory search: wildcard patterns, attribute masks and the
// order a CD-ROM gives its entries in.
#include <errno.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/host.h"
#include "platform/dos/internal.h"
#include "platform/text/cp437.h"

namespace platform::dos {
namespace {

bool SameLetter(char a, char b) {
  return cp437::FoldCase(static_cast<uint8_t>(a)) ==
         cp437::FoldCase(static_cast<uint8_t>(b));
}

// '*' any run of characters, '?' exactly one; letters without case.
bool Glob(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || SameLetter(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The attributes a host entry shows as: dot files hidden, anything that is
// neither a file nor a directory (a device, a pipe) a system entry, a file
// without its owner's write bit read-only.
uint8_t AttributesOf(std::string_view name, const struct stat& info) {
  uint8_t attributes = 0;
  if (S_ISDIR(info.st_mode))
    attributes |= kDirectory;
  else if (S_ISREG(info.st_mode))
    attributes |= kArchive;
  else
    attributes |= kSystem;
  if (!name.empty() && name[0] == '.') attributes |= kHidden;
  if ((info.st_mode & S_IWUSR) == 0) attributes |= kReadOnly;
  return attributes;
}

std::basic_string_view<unsigned char> Bytes(const std::string& s) {
  return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// By the name upper-cased (a to z only) byte by byte, exact bytes breaking
// ties: the order of a CD-ROM's directory. The upper-cased names are made
// once each, not at every comparison, and indices move instead of items.
template <typename T, typename NameOf>
void SortAsCdRom(const std::vector<std::string>& upper, NameOf name_of,
                 std::vector<T>* items) {
  std::vector<uint32_t> order(items->size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    if (int c = Bytes(upper[a]).compare(Bytes(upper[b])); c != 0) return c < 0;
    return Bytes(name_of((*items)[a])) < Bytes(name_of((*items)[b]));
  });
  std::vector<T> sorted;
  sorted.reserve(order.size());
  for (uint32_t i : order) sorted.push_back(std::move((*items)[i]));
  *items = std::move(sorted);
}

// Whether a host name stands for itself in CP437 both ways: printable ASCII
// does, which spares most names the conversion there and back.
bool PlainAscii(const std::string& name) {
  for (char c : name)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

// Whether an entry of a listed directory stays in the drive: a link that
// leads out of it is no entry of the drive (a CD's files.bbs that points at
// a host file, a directory link to "/").
bool StaysOnDrive(const internal::Drive& drive, const std::string& directory, int listing,
                  const host::HostName& entry) {
  if (drive.trusted || (entry.type != DT_LNK && entry.type != DT_UNKNOWN)) return true;
  if (entry.type == DT_UNKNOWN) {
    struct stat info;
    if (host::StatAt(Operation::kSearch, listing, entry.name, &info,
                     AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISLNK(info.st_mode))
      return true;  // the look that follows says what it is
  }
  std::string real;
  return host::CanonicalPath(internal::Child(directory, entry.name), &real) &&
         internal::OnDrive(drive, real);
}

// A search's directory as read: its host path and drive, the pattern's
// name part, and the listing, kept open for looks at its entries.
struct Listed {
  std::string host;
  const internal::Drive* drive = nullptr;
  std::string_view name_part;
  std::vector<host::HostName> names;
  int listing = -1;
  Listed() = default;
  Listed(const Listed&) = delete;
  Listed& operator=(const Listed&) = delete;
  ~Listed() { host::CloseDirectory(listing); }
};

// The pattern's directory found and read: kOk (nothing listed for a pattern
// with no name after its last '\'), else the DOS error.
int ListSearched(std::string_view pattern, Listed* listed) {
  size_t split = pattern.find_last_of("\\/");
  std::string_view directory_part;
  if (split != std::string_view::npos) {
    directory_part = pattern.substr(0, split + 1);
    listed->name_part = pattern.substr(split + 1);
  } else if (pattern.size() >= 2 && pattern[1] == ':') {
    directory_part = pattern.substr(0, 2);
    listed->name_part = pattern.substr(2);
  } else {
    listed->name_part = pattern;
  }

  internal::DosPath directory, spelled;
  if (!internal::ParsePath(directory_part, &directory)) return kInvalidDrive;
  struct stat info;
  int error =
      internal::ResolvePath(directory, Operation::kStat, &listed->host, &spelled, &info);
  if (error == kFileNotFound || (error == kOk && !S_ISDIR(info.st_mode)))
    return kPathNotFound;
  if (error != kOk) return error;
  if (listed->name_part.empty()) return kOk;

  listed->drive = internal::DriveOf(directory.drive);
  if (host::ListDirectory(listed->host, &listed->names, &listed->listing) != 0)
    return DosErrorOf(Operation::kSearch, errno);
  return kOk;
}

// The CP437 name of a listed entry the pattern finds. A name that cannot be
// written in CP437, or not named back the same way, could not be opened by
// what the search gives, and a link that leads off the drive is no entry of
// it: false for both.
bool Matching(const Listed& listed, const host::HostName& entry, std::string* name) {
  if (PlainAscii(entry.name))
    *name = entry.name;
  else if (!cp437::FromUtf8(entry.name, name) || cp437::ToUtf8(*name) != entry.name)
    return false;
  return WildcardMatch(listed.name_part, *name) &&
         StaysOnDrive(*listed.drive, listed.host, listed.listing, entry);
}

}  // namespace

// DOS matched name and extension apart, so that "FILES.*" also finds FILES,
// "*.*" every name, and "*." the names without an extension.
bool WildcardMatch(std::string_view pattern, std::string_view name) {
  if (Glob(pattern, name)) return true;
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
    return Glob(pattern.substr(0, pattern.size() - 2), name);
  if (!pattern.empty() && pattern.back() == '.' && pattern != "." && pattern != "..")
    return name.find('.') == std::string_view::npos &&
           Glob(pattern.substr(0, pattern.size() - 1), name);
  return false;
}

int FindEntries(std::string_view pattern, uint8_t attributes,
                std::vector<DirectoryEntry>* entries) {
  entries->clear();
  Listed listed;
  if (int error = ListSearched(pattern, &listed); error != kOk) return error;
  // Entries with these attributes show only when the mask asks for them.
  constexpr uint8_t kOnRequest = kHidden | kSystem | kDirectory;
  std::vector<std::string> upper;  // of each entry's name, for the order
  for (const host::HostName& entry : listed.names) {
    std::string name;
    if (!Matching(listed, entry, &name)) continue;
    struct stat entry_info;
    if (host::StatAt(Operation::kSearch, listed.listing, entry.name, &entry_info) != 0)
      continue;  // a dangling link, or gone since readdir
    uint8_t entry_attributes = AttributesOf(name, entry_info);
    if ((entry_attributes & kOnRequest & ~attributes) != 0) continue;
    int64_t size = S_ISREG(entry_info.st_mode) ? entry_info.st_size : 0;
    upper.push_back(cp437::UpperAscii(name));
    entries->push_back({std::move(name), entry_attributes, size,
                        static_cast<uint64_t>(entry_info.st_dev),
                        static_cast<uint64_t>(entry_info.st_ino)});
  }
  SortAsCdRom(
      upper, [](const DirectoryEntry& entry) -> const std::string& { return entry.name; },
      entries);
  return kOk;
}

int FindFileNames(std::string_view pattern, std::vector<std::string>* names) {
  names->clear();
  Listed listed;
  if (int error = ListSearched(pattern, &listed); error != kOk) return error;
  std::vector<std::string> upper;
  for (const host::HostName& entry : listed.names) {
    // The listing says what most entries are; a link, or an entry of a
    // file system that does not say, is looked at (through the link).
    const bool looked_for =
        entry.type == DT_REG || entry.type == DT_LNK || entry.type == DT_UNKNOWN;
    if (!looked_for || entry.name[0] == '.') continue;
    std::string name;
    if (!Matching(listed, entry, &name)) continue;
    struct stat info;
    if (entry.type != DT_REG &&
        (host::StatAt(Operation::kSearch, listed.listing, entry.name, &info) != 0 ||
         !S_ISREG(info.st_mode)))
      continue;
    upper.push_back(cp437::UpperAscii(name));
    names->push_back(std::move(name));
  }
  SortAsCdRom(
      upper, [](const std::string& name) -> const std::string& { return name; }, names);
  return kOk;
}

}  // namespace platform::dos
