// DOS paths: normalising against the drives' current directories and
// resolving to host paths with DOS's indifference to case.
//
// Resolving first looks at the whole host path as spelled, one stat, since
// almost every name the program uses exists as written. Only when that
// misses does it look for the last name in its parent as spelled, and then
// go name by name, reading a directory where the exact name is missing to
// find a case variant.
#include <errno.h>

#include <algorithm>
#include <filesystem>

#include "platform/dos/host.h"
#include "platform/dos/internal.h"
#include "platform/dos/listings.h"
#include "platform/text/cp437.h"

namespace platform::dos {
namespace internal {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

std::string HostSpelling(std::string_view name) {
  return cp437::ToUtf8(name);
}

}  // namespace

std::string Child(const std::string& directory, const std::string& host_name) {
  std::string child;
  child.reserve(directory.size() + 1 + host_name.size());
  child.append(directory);
  if (directory != "/") child.push_back('/');
  child.append(host_name);
  return child;
}

bool Caseless(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && !((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
  });
}

int FindCaseVariant(const std::string& directory, std::string_view name, HostEntry* found,
                    bool* kept) {
  if (kept != nullptr) *kept = false;
  // A name of ASCII digits and signs alone (an area's list directory "1234")
  // has no other case: its only spelling is the exact one the caller's stat
  // has just missed, so the directory is not read (an import would else read
  // its list directory once for each new area).
  if (Caseless(name)) return kFileNotFound;
  // Nothing but this program has written into a directory it made a moment
  // ago: it holds no variant of any name.
  if (host::JustMade(directory)) return kFileNotFound;
  return listings::Find(directory, name, found, kept);
}

bool CreatableName(std::string_view name) {
  for (unsigned char c : name)
    if (c < 0x20 ||
        std::string_view("\"*:<>?|").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  return true;
}

bool ParsePath(std::string_view path, DosPath* parsed, bool* drive_given) {
  bool given = path.size() >= 2 && path[1] == ':';
  if (drive_given != nullptr) *drive_given = given;
  char letter = given ? path[0] : CurrentDrive();
  Drive* drive = DriveOf(letter);
  if (drive == nullptr) return false;
  parsed->drive = static_cast<char>(cp437::FoldCase(static_cast<uint8_t>(letter)));
  std::string_view rest = given ? path.substr(2) : path;
  if (!rest.empty() && IsSeparator(rest[0]))
    parsed->names.clear();
  else
    parsed->names = drive->current;
  size_t start = 0;
  while (start <= rest.size()) {
    size_t end = start;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    std::string_view name = rest.substr(start, end - start);
    start = end + 1;
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      // At the root ".." stays there: no path leaves its drive.
      if (!parsed->names.empty()) parsed->names.pop_back();
      continue;
    }
    parsed->names.emplace_back(name);
  }
  return true;
}

std::string JoinPath(const DosPath& path) {
  std::string joined(1, path.drive);
  joined += ":\\";
  for (size_t i = 0; i < path.names.size(); ++i) {
    if (i > 0) joined += '\\';
    joined += path.names[i];
  }
  return joined;
}

std::string HostPathOf(const Drive& drive, const std::vector<std::string>& names) {
  std::string host = drive.root;
  size_t size = host.size();
  for (const std::string& name : names) size += 1 + name.size();
  host.reserve(size);
  for (const std::string& name : names) {
    if (host != "/") host.push_back('/');
    cp437::AppendUtf8(name, &host);
  }
  return host;
}

namespace {

// The case variant of `name` in `directory` and its stat: *host its host
// path, *host_name its host spelling. A kept listing whose name no longer
// opens is read again once. 2 when there is none, 3 when a name on the way
// is no directory, or the look's error.
int LookAtVariant(const std::string& directory, std::string_view name, Operation look,
                  std::string* host, std::string* host_name, struct stat* info) {
  for (bool again = false;; again = true) {
    HostEntry variant;
    bool kept = false;
    if (int error = FindCaseVariant(directory, name, &variant, &kept); error != kOk)
      return error;
    *host = Child(directory, variant.name);
    if (host::Stat(look, *host, info) == 0) {
      *host_name = std::move(variant.name);
      return kOk;
    }
    if (errno == ENOTDIR) return kPathNotFound;
    if (errno != ENOENT) return DosErrorOf(look, errno);
    if (!kept || again) return kFileNotFound;
    listings::Drop(directory);
  }
}

// The last name in the directory that holds it as spelled (the common wrong
// case: FILES.BBS for files.bbs). kParentNotAsSpelled when the parent
// cannot be looked at as spelled: the walk name by name then finds which
// name it is.
constexpr int kParentNotAsSpelled = -1;

int ResolveLastName(const Drive& drive, const DosPath& path, Operation look,
                    std::string* host, DosPath* spelled, struct stat* info) {
  const std::vector<std::string> above(path.names.begin(), path.names.end() - 1);
  const std::string parent = HostPathOf(drive, above);
  struct stat parent_info;
  if (host::Stat(look, parent, &parent_info) != 0) return kParentNotAsSpelled;
  if (!S_ISDIR(parent_info.st_mode)) return kPathNotFound;
  std::string host_name;
  if (int error = LookAtVariant(parent, path.names.back(), look, host, &host_name, info);
      error != kOk)
    return error == kPathNotFound ? kFileNotFound : error;
  *spelled = path;
  cp437::FromUtf8(host_name, &spelled->names.back());
  return kOk;
}

// Name by name from the drive's root: each name as spelled, else its case
// variant. A missing directory is 3, a missing last name 2.
int ResolveNameByName(const Drive& drive, const DosPath& path, Operation look,
                      std::string* host, DosPath* spelled, struct stat* info) {
  std::string prefix = drive.root;
  DosPath result{path.drive, {}};
  result.names.reserve(path.names.size());
  for (size_t i = 0; i < path.names.size(); ++i) {
    const std::string& name = path.names[i];
    const bool last = i + 1 == path.names.size();
    const int missing = last ? kFileNotFound : kPathNotFound;
    if (name.find('\0') != std::string::npos) return missing;
    std::string candidate = Child(prefix, HostSpelling(name));
    std::string spelling = name;
    if (host::Stat(look, candidate, info) != 0) {
      if (errno == ENOTDIR) return kPathNotFound;
      if (errno != ENOENT) return DosErrorOf(look, errno);
      std::string host_name;
      const int error = LookAtVariant(prefix, name, look, &candidate, &host_name, info);
      if (error == kFileNotFound || error == kPathNotFound) return missing;
      if (error != kOk) return error;
      cp437::FromUtf8(host_name, &spelling);
    }
    if (!last && !S_ISDIR(info->st_mode)) return kPathNotFound;
    prefix = std::move(candidate);
    result.names.push_back(std::move(spelling));
  }
  *host = std::move(prefix);
  *spelled = std::move(result);
  return kOk;
}

}  // namespace

int ResolveInDrive(const DosPath& path, Operation look, std::string* host,
                   DosPath* spelled, struct stat* info) {
  const Drive* drive = DriveOf(path.drive);
  if (drive == nullptr) return kInvalidDrive;
  const bool nameable =
      std::none_of(path.names.begin(), path.names.end(),
                   [](auto& name) { return name.find('\0') != std::string::npos; });
  if (nameable) {
    std::string whole = HostPathOf(*drive, path.names);
    if (host::Stat(look, whole, info) == 0) {
      *host = std::move(whole);
      *spelled = path;
      return kOk;
    }
    if (errno != ENOENT && errno != ENOTDIR) return DosErrorOf(look, errno);
  }
  if (path.names.empty()) return kPathNotFound;  // the root itself is gone
  if (nameable) {
    const int error = ResolveLastName(*drive, path, look, host, spelled, info);
    if (error != kParentNotAsSpelled) return error;
  }
  return ResolveNameByName(*drive, path, look, host, spelled, info);
}

// Most paths have no link at all, which one look tells. Otherwise the names
// below the root are looked at without following them (one look each), and
// only a path with a link among them is resolved whole and its place
// compared with the root.
bool LinksToCheck(const Drive& drive, const std::string& host) {
  return !drive.trusted && host.size() > drive.root.size();
}

int StaysOnDrive(const Drive& drive, const std::string& host) {
  if (!LinksToCheck(drive, host)) return kOk;
  switch (host::LinkFree(Operation::kStat, host)) {
    case 1:
      return kOk;
    case 0:
      break;  // a link somewhere: which one, below
    default:
      // A host without openat2 (or a sandbox refusing it) is asked name by
      // name; any other failure is the look's own.
      if (!host::LinkFreeUnavailable(errno))
        return errno == ENOENT ? kFileNotFound : DosErrorOf(Operation::kStat, errno);
  }
  size_t at = drive.root == "/" ? 1 : drive.root.size() + 1;
  for (;;) {
    const size_t end = host.find('/', at);
    struct stat info;
    if (host::LinkStat(Operation::kStat, host.substr(0, end), &info) != 0)
      return errno == ENOENT ? kFileNotFound : DosErrorOf(Operation::kStat, errno);
    if (S_ISLNK(info.st_mode)) {
      std::string real;
      if (!host::CanonicalPath(host, &real))
        return errno == ENOENT ? kFileNotFound : DosErrorOf(Operation::kStat, errno);
      return OnDrive(drive, real) ? kOk : kAccessDenied;
    }
    if (end == std::string::npos) return kOk;
    at = end + 1;
  }
}

int ResolvePath(const DosPath& path, Operation look, std::string* host, DosPath* spelled,
                struct stat* info) {
  int error = ResolveInDrive(path, look, host, spelled, info);
  if (error != kOk) return error;
  return StaysOnDrive(*DriveOf(path.drive), *host);
}

int ResolveDirectory(std::string_view path, std::string* host, struct stat* info) {
  DosPath parsed, spelled;
  if (!ParsePath(path, &parsed)) return kInvalidDrive;
  const int code = ResolvePath(parsed, Operation::kStat, host, &spelled, info);
  if (code != kOk) return code == kFileNotFound ? kPathNotFound : code;
  return S_ISDIR(info->st_mode) ? kOk : kPathNotFound;
}

int ResolveParent(const DosPath& path, std::string* directory, std::string* name) {
  if (path.names.empty()) return kAccessDenied;
  *name = path.names.back();
  DosPath parent{path.drive, {path.names.begin(), path.names.end() - 1}};
  // The directory made a moment ago, spelled as it was made: its path was
  // resolved (and kept to its drive) by the making, and nothing of ours was
  // created or renamed since; an import's list directory is then not looked
  // at again before its list is written into it.
  if (const Drive* drive = DriveOf(path.drive);
      drive != nullptr && !parent.names.empty()) {
    std::string made = HostPathOf(*drive, parent.names);
    if (host::JustMade(made)) {
      *directory = std::move(made);
      return kOk;
    }
  }
  DosPath spelled;
  struct stat info;
  int error = ResolvePath(parent, Operation::kStat, directory, &spelled, &info);
  if (error == kFileNotFound) return kPathNotFound;
  if (error != kOk) return error;
  return S_ISDIR(info.st_mode) ? kOk : kPathNotFound;
}

int ResolveCreatable(const DosPath& path, std::string* host, struct stat* named) {
  struct stat own;
  struct stat& info = named != nullptr ? *named : own;
  info.st_mode = 0;
  std::string directory, name;
  int error = ResolveParent(path, &directory, &name);
  if (error != kOk) return error;
  if (!CreatableName(name)) return kPathNotFound;
  // The name itself is looked at, not where a link there leads: a file is
  // never created through a link (it would write wherever the link points).
  // A directory made a moment ago holds no name yet, and the creating open
  // refuses a link that another program put there since (O_NOFOLLOW, or
  // O_EXCL and a rename over it): nothing to look at.
  std::string exact = Child(directory, HostSpelling(name));
  if (host::JustMade(directory)) {
    *host = exact;
    return kOk;
  }
  if (host::LinkStat(Operation::kStat, exact, &info) == 0) {
    *host = exact;
    return S_ISLNK(info.st_mode) ? kAccessDenied : kOk;
  }
  info.st_mode = 0;
  if (errno != ENOENT) {
    *host = exact;
    return kOk;
  }
  // Never FILES.BBS beside files.bbs: the name that exists in another case
  // is the one written.
  HostEntry variant;
  bool kept = false;
  error = FindCaseVariant(directory, name, &variant, &kept);
  // A kept listing's name that is gone by now: the directory is read again.
  if (error == kOk && kept &&
      host::LinkStat(Operation::kStat, Child(directory, variant.name), &info) != 0 &&
      errno == ENOENT) {
    listings::Drop(directory);
    error = FindCaseVariant(directory, name, &variant);
  }
  info.st_mode = 0;
  if (error == kFileNotFound) {
    *host = exact;
    return kOk;
  }
  if (error != kOk) return error;
  *host = Child(directory, variant.name);
  if (variant.type == DT_LNK) return kAccessDenied;
  if (variant.type == DT_UNKNOWN || named != nullptr) {
    if (host::LinkStat(Operation::kStat, *host, &info) != 0) {
      info.st_mode = 0;
      return kOk;
    }
    if (S_ISLNK(info.st_mode)) return kAccessDenied;
  }
  return kOk;
}

}  // namespace internal

bool Normalise(std::string_view path, std::string* absolute) {
  internal::DosPath parsed;
  if (!internal::ParsePath(path, &parsed)) return false;
  *absolute = internal::JoinPath(parsed);
  return true;
}

int Resolve(std::string_view path, std::string* host_path) {
  internal::DosPath parsed, spelled;
  if (!internal::ParsePath(path, &parsed)) return kInvalidDrive;
  struct stat info;
  return internal::ResolvePath(parsed, Operation::kStat, host_path, &spelled, &info);
}

int ResolveForCreate(std::string_view path, std::string* host_path) {
  internal::DosPath parsed;
  if (!internal::ParsePath(path, &parsed)) return kInvalidDrive;
  return internal::ResolveCreatable(parsed, host_path);
}

bool LeadsOffDrive(std::string_view path) {
  internal::DosPath parsed, spelled;
  if (!internal::ParsePath(path, &parsed)) return false;
  std::string host;
  struct stat info;
  return internal::ResolveInDrive(parsed, Operation::kStat, &host, &spelled, &info) ==
             kOk &&
         internal::StaysOnDrive(*internal::DriveOf(parsed.drive), host) == kAccessDenied;
}

bool DosPathOfHost(std::string_view host_path, std::string* dos_path) {
  std::filesystem::path path(host_path);
  if (path.is_relative()) {
    std::string cwd;
    if (!host::WorkingDirectory(&cwd)) return false;
    path = std::filesystem::path(cwd) / path;
  }
  std::string normal = path.lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  internal::DosPath parsed;
  if (!internal::DriveOfHostPath(normal, &parsed.drive, &parsed.names)) return false;
  *dos_path = internal::JoinPath(parsed);
  return true;
}

std::string PlaceOf(std::string_view operation, std::string_view path) {
  std::string absolute;
  if (!Normalise(path, &absolute)) absolute = path;
  return std::string(operation) + " " + absolute;
}

std::string PlaceOf(std::string_view operation, const File& file) {
  if (file.absolute.empty()) return PlaceOf(operation, file.path);
  return std::string(operation) + " " + file.absolute;
}

}  // namespace platform::dos
