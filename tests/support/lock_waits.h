// Whether a process waits for a file lock, as the kernel lists each blocked
// waiter in /proc/locks: what a test waits on instead of a fixed time.
#pragma once

#include <sys/types.h>

namespace test_support {

// True when `pid` is blocked on a lock now.
bool WaitsForLock(pid_t pid);
// Looks again and again until `pid` waits for a lock: true then; false when
// the process has ended (a zombie counts as ended) or after half a minute,
// which only a hang takes.
bool AwaitLockWait(pid_t pid);

}  // namespace test_support
