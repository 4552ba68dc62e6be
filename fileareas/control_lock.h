// filearea.ctl held for a run of writes (an import's blocks, an undo, the
// finishing of either): open and locked, the lock on the file the path
// names when it is taken.
#pragma once

#include <string>

#include "platform/dos/dos.h"

namespace fileareas {

// Opens the file (for appending, else for reading) and takes its lock,
// waiting as WaitForLock does (a line and ESC on the screen, silent
// without one). An undo replaces the file: a lock taken on the file the
// path named before is let go and taken again on the one it names now.
// 0 when held, -1 when the sysop left with ESC, else the DOS error of the
// open (the file stays closed). Without `wait`, a lock another holds is
// 33 (kLockViolation) at once.
int LockControlFile(const std::string& path, bool append, platform::dos::File* file,
                    bool wait = true);

}  // namespace fileareas
