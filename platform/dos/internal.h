// What the parts of the DOS layer share: the drive table's entries and DOS
// paths taken apart into components. Internal to platform/dos/*.cc.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/host.h"

namespace platform::dos::internal {

struct Drive {
  std::string root;       // host directory as configured, no closing '/'
  std::string canonical;  // the same with symbolic links resolved
  // The current directory below the root, one CP437 name per level, spelled
  // as the host spells it.
  std::vector<std::string> current;
  // The drive that holds MaxDir: its links are the sysop's own and are
  // followed wherever they lead.
  bool trusted = false;
};

// The drive of a letter (either case), nullptr when it names none.
Drive* DriveOf(char letter);

// The drive whose root (as configured or with links resolved) is the
// deepest ancestor of an absolute host path, and the CP437 names below it;
// false when no drive holds it or a name cannot be written in CP437
// (*letter then tells which).
bool DriveOfHostPath(const std::string& path, char* letter,
                     std::vector<std::string>* names);

// Whether a host path with its links resolved (realpath) lies in a drive:
// its root or below.
bool OnDrive(const Drive& drive, const std::string& canonical_path);
// Whether a host path below a drive's root stays in the drive when its
// links are followed: 0, else 5 (access denied), or the error of looking.
int StaysOnDrive(const Drive& drive, const std::string& host);
// Whether StaysOnDrive has anything to look at for a host path of the drive
// (an untrusted drive, a path below its root).
bool LinksToCheck(const Drive& drive, const std::string& host);

// An absolute DOS path: a drive letter 'A'..'Z' and the names below its
// root (CP437, never empty, "." or "..").
struct DosPath {
  char drive = 0;
  std::vector<std::string> names;
};

// Normalising without joining the parts: false when the drive names none.
// *drive_given tells whether the path began with a drive letter and colon.
bool ParsePath(std::string_view path, DosPath* parsed, bool* drive_given = nullptr);
std::string JoinPath(const DosPath& path);  // "X:\A\B", the root "X:\"
// Host path of a drive root and CP437 names below it.
std::string HostPathOf(const Drive& drive, const std::vector<std::string>& names);

// ResolvePath without the look at where links lead (StaysOnDrive): for a
// caller whose open itself refuses links on the way.
int ResolveInDrive(const DosPath& path, Operation look, std::string* host,
                   DosPath* spelled, struct stat* info);
// Resolves every name of the path (see Resolve). On success *host is the
// host path, *spelled the names as the host spells them and *info the
// stat of the last one; the looks at names count as `look` for the fault
// seam.
int ResolvePath(const DosPath& path, Operation look, std::string* host, DosPath* spelled,
                struct stat* info);
// A DOS path resolved to an existing regular file. Directories, devices,
// pipes and sockets are no files to DOS: 5 (a pipe would also hang the
// open).
// *absolute (when asked for) is its absolute DOS form, from the same parse.
// With `links`, the look at the links along the path is left to the open
// that follows: *links is then the drive whose links the open must keep to
// it, or nullptr when there are none to look at (a trusted drive).
int ResolveFile(std::string_view path, std::string* host, struct stat* info,
                std::string* absolute = nullptr, const Drive** links = nullptr);
// Resolves a DOS path that must name an existing directory: *host and
// *info as ResolvePath gives them; a file or nothing there is error 3, an
// unknown drive 15.
int ResolveDirectory(std::string_view path, std::string* host, struct stat* info);
// Resolves the directory that holds the path's last name (3 when it is
// missing or no directory); *name is that last name. The root has none: 5.
int ResolveParent(const DosPath& path, std::string* directory, std::string* name);
// The host path of a name in a host directory.
std::string Child(const std::string& directory, const std::string& host_name);
// The host name in a directory that is a case variant of a CP437 name (the
// caller's look at its exact spelling has missed): the exact one if it has
// come since, else the byte-wise smallest of several: 0, 2 when there is
// none, or the error of reading the directory. *kept (when asked) tells
// that a listing kept for the operation answered (listings.h).
using HostEntry = host::HostName;
// Whether a name has no spelling but its own: ASCII digits and signs alone,
// no letter of any case.
bool Caseless(std::string_view name);
int FindCaseVariant(const std::string& directory, std::string_view name, HostEntry* found,
                    bool* kept = nullptr);
// Whether DOS would create a name: no control characters, wildcards or
// characters of its own syntax ("*:<>?|).
bool CreatableName(std::string_view name);

// Resolves all but the last name, which may be missing: the host spelling
// of a case variant when one exists, else the name as given. Bytes DOS does
// not allow in a name are error 3; a path naming the root is error 5.
// With `named`, the look at the name that was found (lstat), st_mode 0
// when there is none.
int ResolveCreatable(const DosPath& path, std::string* host,
                     struct stat* named = nullptr);

// Forgets a temporary of a replacement that is no longer written (its File
// went without a commit), so that the program's end does not look for it.
void ForgetTemporary(const std::string& temporary) noexcept;

}  // namespace platform::dos::internal
