// Kept directory listings for the case-insensitive look-up; see listings.h
// for when a listing is kept and why it is never stale.
#include "platform/dos/listings.h"

#include <errno.h>
#include <linux/magic.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/console/cp437.h"
#include "platform/dos/dos.h"

namespace platform::dos::listings {
namespace {

struct Entry {
  std::string folded;  // the CP437 name, letters folded
  host::HostName name;
};

struct Listing {
  dev_t device;
  ino_t inode;
  struct timespec changed;
  std::vector<Entry> entries;  // by folded name, then by host bytes
};

// The change time of a directory must lie this far before the reading
// began: a tick of a file system's clock is at most a second, and a second
// more allows for this machine's clock being slewed.
constexpr time_t kSettledSeconds = 2;
// Names kept in all, a few megabytes; beyond it everything is forgotten
// and kept anew, which costs one reading of each directory used again.
constexpr size_t kMostNames = 65536;

std::unordered_map<std::string, Listing> kept;
size_t kept_names = 0;
// Whether a device's file system is a local disc's, asked once per device.
std::unordered_map<dev_t, bool> local_devices;
int64_t clock_ahead_ns = 0;

std::string Folded(std::string_view cp437_name) {
  std::string folded(cp437_name);
  for (char& c : folded) c = static_cast<char>(cp437::FoldCase(static_cast<uint8_t>(c)));
  return folded;
}

bool Proves(const Listing& listing, const struct stat& info) {
  return listing.device == info.st_dev && listing.inode == info.st_ino &&
         listing.changed.tv_sec == info.st_ctim.tv_sec &&
         listing.changed.tv_nsec == info.st_ctim.tv_nsec;
}

int64_t Nanoseconds(const struct timespec& t) {
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Whether the change time lies a settled while before the reading began.
bool Settled(const struct timespec& changed, const struct timespec& started) {
  return Nanoseconds(started) + clock_ahead_ns - Nanoseconds(changed) >=
         int64_t{kSettledSeconds} * 1000000000;
}

// Local discs whose directories' change times come from this machine's
// clock as they change, the root's too (FAT's root has none; NTFS, UDF
// and the rarer ones are not known here well enough: read each time).
bool LocalFileSystem(const std::string& directory, dev_t device) {
  if (auto it = local_devices.find(device); it != local_devices.end()) return it->second;
  long type = 0;
  if (!host::FileSystemType(directory, &type)) return false;  // asked again next time
  // Not ISO 9660 either: two discs of a set, changed in the same drive,
  // may give their root the same device, inode and second.
  static constexpr long kLocal[] = {EXT4_SUPER_MAGIC,  XFS_SUPER_MAGIC,
                                    BTRFS_SUPER_MAGIC, TMPFS_MAGIC,
                                    F2FS_SUPER_MAGIC,  OVERLAYFS_SUPER_MAGIC};
  const bool local =
      std::find(std::begin(kLocal), std::end(kLocal), type) != std::end(kLocal);
  local_devices[device] = local;
  return local;
}

void Drop(std::unordered_map<std::string, Listing>::iterator it) {
  kept_names -= it->second.entries.size();
  kept.erase(it);
}

// The exact spelling among the names that fold alike, else the smallest.
int LookUp(const Listing& listing, std::string_view name, host::HostName* found) {
  const std::string folded = Folded(name);
  auto it = std::lower_bound(
      listing.entries.begin(), listing.entries.end(), folded,
      [](const Entry& entry, const std::string& key) { return entry.folded < key; });
  if (it == listing.entries.end() || it->folded != folded) return kFileNotFound;
  const std::string exact = cp437::ToUtf8(name);
  *found = it->name;
  for (; it != listing.entries.end() && it->folded == folded; ++it)
    if (it->name.name == exact) *found = it->name;
  return kOk;
}

// The same over names as the host gave them, for a listing not kept.
int Scan(const std::vector<host::HostName>& names, std::string_view name,
         host::HostName* found) {
  const std::string folded = Folded(name);
  const std::string exact = cp437::ToUtf8(name);
  bool any = false;
  std::string cp;
  for (const host::HostName& entry : names) {
    if (entry.name.size() < name.size() || !cp437::FromUtf8(entry.name, &cp) ||
        Folded(cp) != folded)
      continue;
    if (entry.name == exact) {
      *found = entry;
      return kOk;
    }
    if (!any || entry.name < found->name) *found = entry;
    any = true;
  }
  return any ? kOk : kFileNotFound;
}

void Keep(const std::string& directory, const struct stat& stamp,
          std::vector<host::HostName>& names, Listing** listing) {
  if (names.size() > kMostNames) return;
  if (kept_names + names.size() > kMostNames) {
    kept.clear();
    kept_names = 0;
  }
  Listing fresh{stamp.st_dev, stamp.st_ino, stamp.st_ctim, {}};
  fresh.entries.reserve(names.size());
  std::string cp;
  for (host::HostName& entry : names)
    if (cp437::FromUtf8(entry.name, &cp))
      fresh.entries.push_back({Folded(cp), std::move(entry)});
  std::sort(
      fresh.entries.begin(), fresh.entries.end(), [](const Entry& a, const Entry& b) {
        return a.folded != b.folded ? a.folded < b.folded : a.name.name < b.name.name;
      });
  kept_names += fresh.entries.size();
  *listing = &(kept[directory] = std::move(fresh));
}

}  // namespace

int Find(const std::string& directory, const struct stat* known, std::string_view name,
         host::HostName* found) {
  if (auto it = kept.find(directory); it != kept.end()) {
    struct stat now;
    if (known == nullptr && host::Stat(Operation::kSearch, directory, &now) == 0)
      known = &now;
    if (known != nullptr && Proves(it->second, *known))
      return LookUp(it->second, name, found);
    Drop(it);
  }
  std::vector<host::HostName> names;
  struct stat stamp;
  struct timespec started;
  if (host::ListDirectoryStamped(directory, &names, &stamp, &started) != 0)
    return DosErrorOf(Operation::kSearch, errno);
  Listing* listing = nullptr;
  if (Settled(stamp.st_ctim, started) && LocalFileSystem(directory, stamp.st_dev))
    Keep(directory, stamp, names, &listing);
  return listing != nullptr ? LookUp(*listing, name, found) : Scan(names, name, found);
}

bool Holds(const std::string& directory) {
  return kept.find(directory) != kept.end();
}

void Forget(const std::string& path) {
  if (kept.empty()) return;
  if (auto it = kept.find(path); it != kept.end()) Drop(it);
  const size_t slash = path.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  if (auto it = kept.find(parent); it != kept.end()) Drop(it);
}

void Reset() {
  kept.clear();
  kept_names = 0;
  local_devices.clear();
  clock_ahead_ns = 0;
}

void SetClockAheadForTests(double seconds) {
  clock_ahead_ns = static_cast<int64_t>(seconds * 1e9);
}

}  // namespace platform::dos::listings
