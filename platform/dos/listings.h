// The case-insensitive name look-up and the listings it keeps for one
// operation. Internal to platform/dos/*.cc.
//
// Outside an operation (dos::OperationScope) every look-up reads its
// directory. Inside one, a directory once read answers the next look-ups
// in it until the operation ends or this program writes there (Forget); a
// name it gave that no longer opens is the caller's sign to Drop it and
// look again.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/host.h"

namespace platform::dos::listings {

// The host name in a host directory that DOS takes for a CP437 name: its
// exact spelling when the directory holds it, else the byte-wise smallest
// of its case variants. *kept tells whether a kept listing answered. 0, 2
// when there is none, or the DOS error of reading the directory.
int Find(const std::string& directory, std::string_view name, host::HostName* found,
         bool* kept = nullptr);

// The kept listing of the directory is forgotten (it gave a stale name).
void Drop(const std::string& directory);

// This program wrote `path` (created, renamed or removed it): the listings
// of the directory that holds it and of the path itself are forgotten.
void Forget(const std::string& path);

// The operation's bounds (OperationScope): listings are kept from the
// outermost Begin to its End, which forgets them all.
void Begin();
void End();

// Every listing forgotten, no operation open (dos::Reset).
void Reset();

}  // namespace platform::dos::listings
