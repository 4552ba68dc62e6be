// The case-insensitive look-up and the listings kept for one operation.
#include "platform/dos/listings.h"

#include <errno.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace platform::dos::listings {
namespace {

struct Entry {
  std::string folded;  // the CP437 name, letters folded
  host::HostName name;
};
using Listing = std::vector<Entry>;  // by folded name, then by host bytes

// Names kept in all, a few megabytes: beyond it everything is forgotten
// and read anew, which costs one reading of each directory used again.
constexpr size_t kMostNames = 65536;

std::unordered_map<std::string, Listing> kept;
size_t kept_names = 0;
int open_operations = 0;

std::string Folded(std::string_view cp437_name) {
  std::string folded(cp437_name);
  for (char& c : folded) c = static_cast<char>(cp437::FoldCase(static_cast<uint8_t>(c)));
  return folded;
}

void Erase(std::unordered_map<std::string, Listing>::iterator it) {
  kept_names -= it->second.size();
  kept.erase(it);
}

// The exact spelling among the names that fold alike, else the smallest.
int LookUp(const Listing& listing, std::string_view name, host::HostName* found) {
  const std::string folded = Folded(name);
  auto it = std::lower_bound(
      listing.begin(), listing.end(), folded,
      [](const Entry& entry, const std::string& key) { return entry.folded < key; });
  if (it == listing.end() || it->folded != folded) return kFileNotFound;
  const std::string exact = cp437::ToUtf8(name);
  auto chosen = it;
  for (; it != listing.end() && it->folded == folded; ++it)
    if (it->name.name == exact) {
      chosen = it;
      break;
    }
  *found = chosen->name;
  return kOk;
}

Listing Sorted(std::vector<host::HostName>& names) {
  Listing listing;
  listing.reserve(names.size());
  std::string cp;
  for (host::HostName& entry : names)
    if (cp437::FromUtf8(entry.name, &cp))
      listing.push_back({Folded(cp), std::move(entry)});
  std::sort(listing.begin(), listing.end(), [](const Entry& a, const Entry& b) {
    return a.folded != b.folded ? a.folded < b.folded : a.name.name < b.name.name;
  });
  return listing;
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

}  // namespace

int Find(const std::string& directory, std::string_view name, host::HostName* found,
         bool* from_kept) {
  if (from_kept != nullptr) *from_kept = false;
  if (auto it = kept.find(directory); it != kept.end()) {
    if (from_kept != nullptr) *from_kept = true;
    return LookUp(it->second, name, found);
  }
  std::vector<host::HostName> names;
  if (host::ListDirectory(directory, &names) != 0)
    return DosErrorOf(Operation::kSearch, errno);
  if (open_operations == 0 || names.size() > kMostNames) return Scan(names, name, found);
  if (kept_names + names.size() > kMostNames) {
    kept.clear();
    kept_names = 0;
  }
  const Listing& listing = kept[directory] = Sorted(names);
  kept_names += listing.size();
  return LookUp(listing, name, found);
}

void Drop(const std::string& directory) {
  if (auto it = kept.find(directory); it != kept.end()) Erase(it);
}

void Forget(const std::string& path) {
  if (kept.empty()) return;
  const size_t slash = path.find_last_of('/');
  Drop(path);
  Drop(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash));
}

void Begin() {
  ++open_operations;
}

void End() {
  if (open_operations > 0 && --open_operations > 0) return;
  kept.clear();
  kept_names = 0;
}

void Reset() {
  open_operations = 0;
  End();
}

}  // namespace platform::dos::listings
