// The tree walk of the CD-ROM import's scan. Each directory costs one open,
// one fstat and its listing, as for find: the kind of an entry comes from
// the listing itself (d_type), so a file is only looked at when its name
// matches and it is a link, and a directory's identity and file system come
// from the descriptor the walk lists it through.
#include "platform/dos/tree.h"

#include <errno.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <utility>

#include "platform/dos/dos.h"
#include "platform/dos/host.h"
#include "platform/dos/internal.h"
#include "platform/text/cp437.h"

namespace platform::dos {
namespace {

struct Name {
  std::string host;  // as the host spells it
  std::string dos;   // CP437, or the shown form when `trouble` says so
  NameTrouble trouble = NameTrouble::kNone;
};

// The length of the well-formed UTF-8 character at the start of the text;
// 0 when its first byte begins none.
size_t Utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead < 0x80   ? 1
                        : lead < 0xC2 ? 0
                        : lead < 0xE0 ? 2
                        : lead < 0xF0 ? 3
                        : lead < 0xF5 ? 4
                                      : 0;
  if (length == 0 || length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  return length;
}

// The CP437 form of a host name, and whether DOS can use it. A name that
// CP437 cannot write is shown character by character, '?' for each one it
// lacks, so that the sysop still sees which directory it is.
Name DosNameOf(const std::string& host) {
  Name name{host, {}, NameTrouble::kNone};
  // ASCII, most names on a CD, stands for itself and needs no conversion.
  const bool ascii = std::all_of(host.begin(), host.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x80;
  });
  if (ascii) {
    name.dos = host;
  } else if (!cp437::FromUtf8(host, &name.dos) || cp437::ToUtf8(name.dos) != host) {
    name.trouble = NameTrouble::kNotCp437;
    name.dos.clear();
    for (size_t at = 0; at < host.size();) {
      const size_t length = Utf8Length(std::string_view(host).substr(at));
      std::string one;
      if (length > 0 && cp437::FromUtf8(host.substr(at, length), &one) && one.size() == 1)
        name.dos += one;
      else
        name.dos += '?';
      // A byte that begins no character is one '?'; the next may begin one.
      at += length > 0 ? length : 1;
    }
    return name;
  }
  if (name.dos.find_first_of("\\/:*?\"<>|") != std::string::npos)
    name.trouble = NameTrouble::kDosSyntax;
  return name;
}

// The order of a CD-ROM's directory: the name upper-cased (a to z only),
// byte by byte, exact bytes breaking ties. The upper-cased names are made
// once each, not at every comparison.
template <typename T, typename Key>
void SortAsCdRom(std::vector<T>* items, Key key) {
  auto bytes = [](std::string_view s) {
    return std::basic_string_view<unsigned char>(
        reinterpret_cast<const unsigned char*>(s.data()), s.size());
  };
  if (items->size() < 2) return;
  std::vector<std::pair<std::string, uint32_t>> order;
  order.reserve(items->size());
  for (uint32_t i = 0; i < items->size(); ++i)
    order.emplace_back(cp437::UpperAscii(key((*items)[i])), i);
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if (int c = bytes(a.first).compare(bytes(b.first)); c != 0) return c < 0;
    return bytes(key((*items)[a.second])) < bytes(key((*items)[b.second]));
  });
  std::vector<T> sorted;
  sorted.reserve(items->size());
  for (const auto& [upper, i] : order) sorted.push_back(std::move((*items)[i]));
  *items = std::move(sorted);
}

bool Ascii(std::string_view name) {
  for (char c : name)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// The kind of an entry as the listing gave it; a file system that does not
// say (DT_UNKNOWN) is asked, without following a link.
unsigned char KindOf(int directory, const host::HostName& entry) {
  if (entry.type != DT_UNKNOWN) return entry.type;
  struct stat info;
  if (host::StatAt(Operation::kSearch, directory, entry.name, &info,
                   AT_SYMLINK_NOFOLLOW) != 0)
    return DT_UNKNOWN;
  if (S_ISDIR(info.st_mode)) return DT_DIR;
  if (S_ISLNK(info.st_mode)) return DT_LNK;
  return DT_REG;
}

// The levels whose descriptors stay open while the walk is below them.
constexpr int kKeptLevels = 64;

struct Walk {
  const internal::Drive& drive;
  std::string_view pattern;
  const TreeVisitor& visitor;
  uint64_t device;  // of the drive's root
  std::set<std::pair<uint64_t, uint64_t>> visited;

  // `parent` is the descriptor of the directory above (AT_FDCWD for the
  // top), `name` this one's host name in it: opened relative to its parent,
  // the host walks one name instead of the whole path again.
  void Enter(int parent, const std::string& name, const std::string& host_path,
             const std::string& dos_path, NameTrouble trouble, bool top, int depth) {
    const int fd = Open(parent, name, dos_path, trouble, top);
    if (fd < 0) return;
    std::vector<host::HostName> entries;
    if (host::ReadDirectoryNames(fd, &entries) != 0) {
      host::CloseDirectory(fd);
      Skip(dos_path, trouble, TreeSkip::kUnreadable);
      return;
    }
    TreeDirectory here{dos_path, trouble, {}};
    std::vector<Name> below;
    Sort(fd, host_path, entries, &here.matches, &below);
    if (!here.matches.empty() && visitor.listed) visitor.listed(here);
    // Each level keeps its descriptor open for the levels below; past a
    // depth no disc has, they are opened by their whole path instead, so
    // that a pathological tree cannot use up the descriptors.
    const bool keep = depth < kKeptLevels;
    if (!keep) host::CloseDirectory(fd);
    for (const Name& sub : below) {
      const std::string child = internal::Child(host_path, sub.host);
      Enter(keep ? fd : AT_FDCWD, keep ? sub.host : child, child,
            dos_path + sub.dos + "\\",
            trouble != NameTrouble::kNone ? trouble : sub.trouble, false, depth + 1);
    }
    if (keep) host::CloseDirectory(fd);
  }

  // The directory's descriptor, or -1 when it is not walked: unreadable (told
  // the visitor), on another file system (told), met before, or a link.
  int Open(int parent, const std::string& name, const std::string& dos_path,
           NameTrouble trouble, bool top) {
    // O_NOFOLLOW: a directory that became a link since it was listed is
    // not followed either. The top may be reached through the drive root's
    // own link (F=/media/cdrom).
    const int fd = host::OpenAt(Operation::kSearch, parent, name,
                                O_RDONLY | O_DIRECTORY | (top ? 0 : O_NOFOLLOW));
    if (fd < 0) {
      if (errno != ELOOP && errno != ENOTDIR)
        Skip(dos_path, trouble, TreeSkip::kUnreadable);
      return -1;
    }
    struct stat info;
    std::optional<TreeSkip> skip;
    if (host::StatDescriptor(fd, &info) != 0)
      skip = TreeSkip::kUnreadable;
    else if (static_cast<uint64_t>(info.st_dev) != device)
      skip = TreeSkip::kOtherFileSystem;
    else if (visited.insert({info.st_dev, info.st_ino}).second)
      return fd;
    host::CloseDirectory(fd);
    if (skip) Skip(dos_path, trouble, *skip);
    return -1;
  }

  // The entries of the directory open at `fd`: the names that match the
  // pattern into *matches and the directories to walk into *below, each in
  // a CD-ROM's order.
  void Sort(int fd, const std::string& host_path,
            const std::vector<host::HostName>& entries, std::vector<std::string>* matches,
            std::vector<Name>* below) const {
    for (const host::HostName& entry : entries) {
      const unsigned char kind = KindOf(fd, entry);
      const bool directory = kind == DT_DIR && entry.name[0] != '.';
      // An ASCII name is its own DOS name: it is matched as the host gave
      // it, and only a match or a directory is copied.
      if (Ascii(entry.name)) {
        const bool syntax = entry.name.find_first_of("\\/:*?\"<>|") != std::string::npos;
        const bool match = !syntax && WildcardMatch(pattern, entry.name) &&
                           (kind != DT_LNK || CountsAsFile(host_path, fd, entry.name));
        if (match) matches->push_back(entry.name);
        if (directory)
          below->push_back({entry.name, entry.name,
                            syntax ? NameTrouble::kDosSyntax : NameTrouble::kNone});
        continue;
      }
      Name dos_name = DosNameOf(entry.name);
      const bool match =
          dos_name.trouble == NameTrouble::kNone && WildcardMatch(pattern, dos_name.dos);
      if (directory) below->push_back(dos_name);
      if (!match) continue;
      if (kind == DT_LNK && !CountsAsFile(host_path, fd, entry.name)) continue;
      matches->push_back(std::move(dos_name.dos));
    }
    SortAsCdRom(matches, [](const std::string& s) -> std::string_view { return s; });
    SortAsCdRom(below, [](const Name& n) -> std::string_view { return n.dos; });
  }

  // A link to a file counts as that file, as a directory search of the
  // drive shows it: one to a directory is no list, one that leads nowhere
  // is no entry, and one that leads out of a drive that is not trusted is
  // none of the drive's (a CD's files.bbs pointing at a host file).
  bool CountsAsFile(const std::string& directory, int fd, const std::string& name) const {
    struct stat target;
    if (host::StatAt(Operation::kSearch, fd, name, &target) != 0 ||
        S_ISDIR(target.st_mode))
      return false;
    std::string real;
    return drive.trusted ||
           (host::CanonicalPath(internal::Child(directory, name), &real) &&
            internal::OnDrive(drive, real));
  }

  void Skip(const std::string& dos_path, NameTrouble trouble, TreeSkip why) const {
    if (visitor.skipped) visitor.skipped(dos_path, trouble, why);
  }
};

}  // namespace

int WalkTree(std::string_view directory, std::string_view pattern,
             const TreeVisitor& visitor) {
  internal::DosPath parsed, spelled;
  if (!internal::ParsePath(directory, &parsed)) return kInvalidDrive;
  std::string host;
  struct stat info;
  if (int code = internal::ResolvePath(parsed, Operation::kStat, &host, &spelled, &info);
      code != kOk)
    return code == kFileNotFound ? kPathNotFound : code;
  if (!S_ISDIR(info.st_mode)) return kPathNotFound;
  const internal::Drive& drive = *internal::DriveOf(parsed.drive);
  struct stat root;
  if (host::Stat(Operation::kStat, drive.root, &root) != 0)
    return DosErrorOf(Operation::kStat, errno);

  std::string top = internal::JoinPath(spelled);
  if (top.back() != '\\') top += '\\';
  Walk walk{drive, pattern, visitor, static_cast<uint64_t>(root.st_dev), {}};
  walk.Enter(AT_FDCWD, host, host, top, NameTrouble::kNone, true, 0);
  return kOk;
}

}  // namespace platform::dos
