// Kept directory listings for the case-insensitive look-up; see listings.h
// for when a listing is kept and why it is never stale.
#include "platform/dos/listings.h"

#include <errno.h>
#include <linux/magic.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/dos/change_watch.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace platform::dos::listings {
namespace {

struct Entry {
  std::string folded;  // the CP437 name, letters folded
  host::HostName name;
};

struct Listing {
  dev_t device;
  ino_t inode;
  int watch;
  bool chains;                 // its entries' inodes are their directories' own
  std::vector<Entry> entries;  // by folded name, then by host bytes
};

// Names kept in all, a few megabytes, and watches held; beyond either
// everything is forgotten and kept anew, which costs one reading of each
// directory used again. The watches stay well below the host's limit, which
// other programs of the sysop's share.
constexpr size_t kMostNames = 65536;
constexpr size_t kMostWatches = 4096;
constexpr size_t kMostRestless = 65536;

std::unordered_map<std::string, Listing> kept;
size_t kept_names = 0;
// The paths each watch was kept for: one directory may be reached by more.
std::unordered_map<int, std::vector<std::string>> paths_of_watch;
std::unordered_set<std::string> restless;
// Drive roots whose every directory from the top down, the root itself
// included, is watched for its own move or removal: the root's path names
// the directory it named when it was read until a watch reports otherwise.
std::unordered_set<std::string> rooted;
std::unordered_map<std::string, bool> ways;  // whether each root's way is watched
std::unordered_set<int> way_watches;

// What a device's file system allows, asked once per device.
enum class Keeping { kNot, kKept, kChained };
std::unordered_map<dev_t, Keeping> devices;

std::string Folded(std::string_view cp437_name) {
  std::string folded(cp437_name);
  for (char& c : folded) c = static_cast<char>(cp437::FoldCase(static_cast<uint8_t>(c)));
  return folded;
}

// Local discs, where every change passes this machine's kernel and is
// reported to a watch: not a network or user-space (FUSE) file system.
// Where a directory entry's inode is known to be the one its directory's
// stat gives, an entry may prove its directory's listing; an overlay's and
// UDF's entries may give another number.
Keeping KeepingOf(const std::string& directory, dev_t device) {
  if (auto it = devices.find(device); it != devices.end()) return it->second;
  long type = 0;
  if (!host::FileSystemType(directory, &type)) return Keeping::kNot;  // asked again
  static constexpr long kChaining[] = {EXT4_SUPER_MAGIC,  XFS_SUPER_MAGIC,
                                       BTRFS_SUPER_MAGIC, TMPFS_MAGIC,
                                       F2FS_SUPER_MAGIC,  ISOFS_SUPER_MAGIC};
  static constexpr long kKeeping[] = {OVERLAYFS_SUPER_MAGIC, UDF_SUPER_MAGIC};
  Keeping keeping = Keeping::kNot;
  if (std::find(std::begin(kChaining), std::end(kChaining), type) != std::end(kChaining))
    keeping = Keeping::kChained;
  else if (std::find(std::begin(kKeeping), std::end(kKeeping), type) !=
           std::end(kKeeping))
    keeping = Keeping::kKept;
  devices[device] = keeping;
  return keeping;
}

void MarkRestless(const std::string& directory) {
  if (restless.size() >= kMostRestless) restless.clear();
  restless.insert(directory);
}

void Erase(std::unordered_map<std::string, Listing>::iterator it) {
  kept_names -= it->second.entries.size();
  kept.erase(it);
}

// A listing that changed: forgotten, and its directory restless.
void Drop(std::unordered_map<std::string, Listing>::iterator it) {
  MarkRestless(it->first);
  Erase(it);
}

void ForgetAll() {
  kept.clear();
  kept_names = 0;
  paths_of_watch.clear();
  rooted.clear();
  ways.clear();
  way_watches.clear();
  change_watch::Reset();
}

// Watches each directory on the way to a drive root for itself, once. A
// link on the way is refused by the watch: a link can be pointed elsewhere
// with no change to any directory watched.
bool WayWatched(const std::string& root) {
  if (auto it = ways.find(root); it != ways.end()) return it->second;
  bool watched = !root.empty() && root[0] == '/';
  for (size_t end = root.find('/', 1); watched && root.size() > 1;
       end = root.find('/', end + 1)) {
    const int watch = change_watch::WatchItself(root.substr(0, end));
    watched = watch >= 0;
    if (watched) way_watches.insert(watch);
    if (end == std::string::npos) break;
  }
  ways[root] = watched;
  return watched;
}

// What the kernel reported since the last look-up forgets the listings it
// concerns, before any is used.
void Collect() {
  if (kept.empty() && !change_watch::Active()) return;
  static std::vector<change_watch::Change> changed;
  if (!change_watch::Collect(&changed)) {
    ForgetAll();
    return;
  }
  for (const change_watch::Change& change : changed) {
    if (change.itself && way_watches.count(change.watch) != 0) {
      ForgetAll();
      return;
    }
    const int watch = change.watch;
    auto paths = paths_of_watch.find(watch);
    if (paths == paths_of_watch.end()) continue;
    for (const std::string& path : paths->second)
      if (auto it = kept.find(path); it != kept.end() && it->second.watch == watch)
        Drop(it);
    paths_of_watch.erase(paths);
  }
}

// The exact spelling among the names that fold alike, else the smallest.
int LookUp(const Listing& listing, std::string_view name, host::HostName* found) {
  const std::string folded = Folded(name);
  auto it = std::lower_bound(
      listing.entries.begin(), listing.entries.end(), folded,
      [](const Entry& entry, const std::string& key) { return entry.folded < key; });
  if (it == listing.entries.end() || it->folded != folded) return kFileNotFound;
  const std::string exact = cp437::ToUtf8(name);
  auto chosen = it;
  for (; it != listing.entries.end() && it->folded == folded; ++it)
    if (it->name.name == exact) {
      chosen = it;
      break;
    }
  *found = chosen->name;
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

Listing* Keep(const std::string& directory, const struct stat& stamp, int watch,
              Keeping keeping, std::vector<host::HostName>& names) {
  if (names.size() > kMostNames) return nullptr;
  if (kept_names + names.size() > kMostNames || paths_of_watch.size() >= kMostWatches) {
    // The new watch goes with the old ones.
    ForgetAll();
    return nullptr;
  }
  Listing fresh{stamp.st_dev, stamp.st_ino, watch, keeping == Keeping::kChained, {}};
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
  std::vector<std::string>& paths = paths_of_watch[watch];
  if (std::find(paths.begin(), paths.end(), directory) == paths.end())
    paths.push_back(directory);
  return &(kept[directory] = std::move(fresh));
}

bool Proves(const Proof& proof, const Listing& listing) {
  if (proof.inode != 0)
    return proof.device == listing.device && proof.inode == listing.inode;
  return proof.known != nullptr && proof.known->st_dev == listing.device &&
         proof.known->st_ino == listing.inode;
}

}  // namespace

int Find(const std::string& directory, const Proof& proof, std::string_view name,
         host::HostName* found, Proof* next) {
  if (next != nullptr) *next = Proof{};
  // A proof by an entry comes from a listing that answered in this look-up,
  // after the reports were collected.
  if (proof.inode == 0) Collect();
  // A drive's root whose way is watched needs no stat; the way is watched
  // before the stat or the reading that the root's listing then rests on.
  const bool way_watched = proof.drive_root && WayWatched(directory);
  Listing* listing = nullptr;
  if (auto it = kept.find(directory); it != kept.end()) {
    const bool by_way = way_watched && rooted.count(directory) != 0;
    Proof given = proof;
    struct stat now;
    if (!by_way && given.inode == 0 && given.known == nullptr &&
        host::Stat(Operation::kSearch, directory, &now) == 0)
      given.known = &now;
    if (by_way || Proves(given, it->second))
      listing = &it->second;
    else
      Erase(it);  // the path names another directory by now: read what it names
  }
  if (listing == nullptr) {
    std::vector<host::HostName> names;
    struct stat stamp;
    int watch = -1;
    if (host::ListDirectoryWatched(directory, &names, &stamp, &watch) != 0) {
      const int error = DosErrorOf(Operation::kSearch, errno);
      MarkRestless(directory);
      return error;
    }
    const Keeping keeping =
        watch >= 0 ? KeepingOf(directory, stamp.st_dev) : Keeping::kNot;
    if (keeping != Keeping::kNot) listing = Keep(directory, stamp, watch, keeping, names);
    if (listing == nullptr) {
      MarkRestless(directory);
      return Scan(names, name, found);
    }
  }
  if (way_watched) rooted.insert(directory);
  const int error = LookUp(*listing, name, found);
  if (error == kOk && next != nullptr && listing->chains && found->type == DT_DIR &&
      found->inode != 0)
    *next = Proof{nullptr, listing->device, found->inode, false};
  return error;
}

bool Holds(const std::string& directory) {
  return kept.find(directory) != kept.end();
}

bool Restless(const std::string& directory) {
  return restless.find(directory) != restless.end();
}

void Forget(const std::string& path) {
  // Restless even when not kept: a directory this program writes into is
  // not read on the way while it is being filled (an import's list
  // directory gets a new entry per area).
  const size_t slash = path.find_last_of('/');
  const std::string parent = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  MarkRestless(parent);
  if (kept.empty()) return;
  if (auto it = kept.find(path); it != kept.end()) Drop(it);
  if (auto it = kept.find(parent); it != kept.end()) Drop(it);
}

void Reset() {
  ForgetAll();
  restless.clear();
  devices.clear();
}

}  // namespace platform::dos::listings
