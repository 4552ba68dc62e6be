// The per-run memory of directory listings that the case-insensitive name
// look-up reads, and that look-up itself. Internal to platform/dos/*.cc.
//
// A listing is kept only while the kernel reports every change to it: a
// watch (change_watch.h) is put on the directory before its names are
// read, and any entry made, removed or renamed there since, the directory
// itself moved or removed, a lost report or any mount or unmount forgets
// it before it is used again. Only the local file systems named in
// listings.cc keep listings; a network file system changes on other
// machines, which no watch here hears of. Whatever this program itself
// creates, renames or removes forgets the listing of the directory it wrote
// into at once, and such a directory, or one that changed, is afterwards
// read only when a name as spelled is missing in it (it is restless).
//
// A kept listing answers for the directory its path names now: proved by
// a stat of that path, by the entry of its parent's kept listing that
// named it (same device and inode) when that listing has just answered, or
// for a drive's root by watches on every directory on the way to it.
// Names found through kept listings alone, from a drive's root down, were
// no symbolic links.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/dos/host.h"

namespace platform::dos::listings {

// What shows which directory a path names now.
struct Proof {
  const struct stat* known = nullptr;  // the path's stat (links followed), just made
  // Or the entry that named it in its parent's kept listing, which has just
  // answered in the same look-up: that entry's device and inode.
  dev_t device = 0;
  ino_t inode = 0;
  // Or: the directory is a drive's root, whose path names the directory it
  // named at its reading as long as the directories on the way to it, each
  // watched for itself, report no move or removal.
  bool drive_root = false;
};

// The host name in a host directory that DOS takes for a CP437 name: its
// exact spelling when the directory holds it, else the byte-wise smallest of
// its case variants. Without a proof a kept listing costs one stat. With
// `next`, the proof for the name found, when it is a directory whose kept
// listing may be proved by its entry (else an empty proof).
// 0, 2 when there is none, or the DOS error of reading the directory.
int Find(const std::string& directory, const Proof& proof, std::string_view name,
         host::HostName* found, Proof* next = nullptr);

// Whether a listing of the directory is kept (it may still prove stale).
bool Holds(const std::string& directory);

// Whether the directory changed since its listing was read, was written by
// this program, or could not be read or kept: it is then read only when a
// name as spelled misses there.
bool Restless(const std::string& directory);

// This program wrote `path` (created, renamed or removed it): the listings
// of the directory that holds it and of the path itself are forgotten.
void Forget(const std::string& path);

// Every listing forgotten and every watch ended (dos::Reset).
void Reset();

}  // namespace platform::dos::listings
