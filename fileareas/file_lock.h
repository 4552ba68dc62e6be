// Waiting for a file that another CALDERN writes.
#pragma once

#include "platform/dos/dos.h"

namespace fileareas {

// Takes the file's lock (LockFile) for a run of writes. While another
// CALDERN holds it, a line on the prompt row says so and the lock is tried
// again every 100 ms; ESC leaves (false, nothing locked), other keys typed
// meanwhile are passed over. Without a console (caldern-areas) it waits
// for the lock in silence. A lock that
// cannot be taken for another reason ends with the run-time error.
bool WaitForLock(platform::dos::File& file);

}  // namespace fileareas
