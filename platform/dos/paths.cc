// DOS paths: normalising against the drives' current directories and
// resolving to host paths with DOS's indifference to case.
//
// Resolving first looks at the whole host path as spelled, one stat, since
// almost every name the program uses exists as written. Only when that
// misses does it go name by name, reading a directory where the exact name
// is missing to find a case variant.
#include <errno.h>

#include <algorithm>
#include <filesystem>

#include "platform/console/cp437.h"
#include "platform/dos/host.h"
#include "platform/dos/internal.h"

namespace platform::dos {
namespace internal {
namespace {

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// CP437 names equal when letters (ASCII and the code page's own) are
// compared without case.
bool SameFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (cp437::FoldCase(static_cast<uint8_t>(a[i])) !=
        cp437::FoldCase(static_cast<uint8_t>(b[i])))
      return false;
  return true;
}

std::string HostSpelling(std::string_view name) {
  return cp437::ToUtf8(name);
}

}  // namespace

std::string Child(const std::string& directory, const std::string& host_name) {
  return directory == "/" ? "/" + host_name : directory + "/" + host_name;
}

bool Caseless(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && !((byte | 0x20) >= 'a' && (byte | 0x20) <= 'z');
  });
}

int FindCaseVariant(const std::string& directory, std::string_view name,
                    HostEntry* found) {
  // A name of ASCII digits and signs alone (an area's list directory "1234")
  // has no other case: its only spelling is the exact one the caller's stat
  // has just missed, so the directory is not read. Reading it made each new
  // area of an import cost a listing of every area made before.
  if (Caseless(name)) return kFileNotFound;
  // Nothing but this program has written into a directory it made a moment
  // ago: it holds no variant of any name.
  if (host::JustMade(directory)) return kFileNotFound;
  std::vector<host::HostName> names;
  if (host::ListDirectory(directory, &names) != 0)
    return DosErrorOf(Operation::kSearch, errno);
  bool any = false;
  for (const host::HostName& entry : names) {
    std::string cp;
    if (!cp437::FromUtf8(entry.name, &cp) || !SameFolded(cp, name)) continue;
    if (!any || entry.name < found->name) *found = entry;
    any = true;
  }
  return any ? kOk : kFileNotFound;
}

// Besides what the host refuses, DOS's own syntax and the wildcards.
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
  for (const std::string& name : names) host = Child(host, HostSpelling(name));
  return host;
}

// Resolving without the look at where links lead.
int ResolveInDrive(const DosPath& path, Operation look, std::string* host,
                   DosPath* spelled, struct stat* info) {
  const Drive* drive = DriveOf(path.drive);
  if (drive == nullptr) return kInvalidDrive;
  bool nameable = std::none_of(path.names.begin(), path.names.end(), [](auto& name) {
    return name.find('\0') != std::string::npos;
  });
  std::string whole = HostPathOf(*drive, path.names);
  if (nameable && host::Stat(look, whole, info) == 0) {
    *host = whole;
    *spelled = path;
    return kOk;
  }
  if (nameable && errno != ENOENT && errno != ENOTDIR) return DosErrorOf(look, errno);
  if (path.names.empty()) return kPathNotFound;  // the root itself is gone

  // Name by name: a missing directory is 3, a missing last name 2.
  std::string prefix = drive->root;
  DosPath result{path.drive, {}};
  for (size_t i = 0; i < path.names.size(); ++i) {
    const std::string& name = path.names[i];
    bool last = i + 1 == path.names.size();
    int missing = last ? kFileNotFound : kPathNotFound;
    if (name.find('\0') != std::string::npos) return missing;
    std::string candidate = Child(prefix, HostSpelling(name));
    std::string spelling = name;
    bool directory;
    if (host::Stat(look, candidate, info) == 0) {
      directory = S_ISDIR(info->st_mode);
    } else {
      if (errno == ENOTDIR) return kPathNotFound;
      if (errno != ENOENT) return DosErrorOf(look, errno);
      HostEntry variant;
      int error = FindCaseVariant(prefix, name, &variant);
      if (error == kFileNotFound) return missing;
      if (error != kOk) return error;
      candidate = Child(prefix, variant.name);
      cp437::FromUtf8(variant.name, &spelling);
      // A directory on the way needs no stat of its own: readdir said so.
      directory = variant.type == DT_DIR;
      if (last || !directory) {
        if (host::Stat(look, candidate, info) != 0)
          return errno == ENOENT ? missing : DosErrorOf(look, errno);
        directory = S_ISDIR(info->st_mode);
      }
    }
    if (!last && !directory) return kPathNotFound;
    prefix = candidate;
    result.names.push_back(spelling);
  }
  *host = prefix;
  *spelled = result;
  return kOk;
}

// The names below the root are looked at without following them (one look
// each), and only a path with a link among them is resolved whole and its
// place compared with the root: most paths have none.
int StaysOnDrive(const Drive& drive, const std::string& host) {
  if (drive.trusted || host.size() <= drive.root.size()) return kOk;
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
  std::string exact = Child(directory, HostSpelling(name));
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
  error = FindCaseVariant(directory, name, &variant);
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
