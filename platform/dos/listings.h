// The per-run memory of directory listings that the case-insensitive name
// look-up reads, and that look-up itself. Internal to platform/dos/*.cc.
//
// A listing is kept only when it can never answer stale. It is kept with
// the directory's device, inode and change time as its descriptor gave them
// just before the names were read, and used again only while a stat of the
// directory's path gives the same three: any entry made, removed or renamed
// in a directory sets its change time to the moment of the change, which no
// program can set back. A listing is kept only when that change time lies at
// least two seconds before the moment the reading began: within one tick of
// the file system's clock (a whole second on ext4 with small inodes) a
// second change would leave the change time as it was. Only the
// file systems named in listings.cc keep their listings, those whose every
// directory's change time follows each change by this machine's clock: not
// a network file system (another machine's clock, cached times), nor FAT,
// whose root directory keeps no times at all. Whatever this program itself
// creates, renames or removes forgets the listing of the directory it wrote
// into at once.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/dos/host.h"

namespace platform::dos::listings {

// The host name in a host directory that DOS takes for a CP437 name: its
// exact spelling when the directory holds it, else the byte-wise smallest of
// its case variants. `known` is the directory's stat (links followed) when
// the caller has just made one; without it a kept listing costs one stat.
// 0, 2 when there is none, or the DOS error of reading the directory.
int Find(const std::string& directory, const struct stat* known, std::string_view name,
         host::HostName* found);

// Whether a listing of the directory is kept (it may still prove stale).
bool Holds(const std::string& directory);

// This program wrote `path` (created, renamed or removed it): the listings
// of the directory that holds it and of the path itself are forgotten.
void Forget(const std::string& path);

// Every listing forgotten (dos::Reset).
void Reset();

// For tests: the clock that says how old a directory's change time is runs
// this many seconds ahead, so that a directory made a moment ago counts as
// settled. 0 again by Reset.
void SetClockAheadForTests(double seconds);

}  // namespace platform::dos::listings
