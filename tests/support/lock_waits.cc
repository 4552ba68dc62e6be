/*
 * Polls /proc once a millisecond: first the lock table for a blocked entry of the process, then
 * its stat line, to give up early once it has ended.
 */
#include "tests/support/lock_waits.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace test_support {
namespace {

// Gone or a zombie: it will wait for nothing any more.
bool Ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  // The name in parentheses may itself hold spaces or ')', so the last one counts: in "4711 (a) b)
  // S 1" the state is S.
  const size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() || line[close + 2] == 'Z';
}

}  // namespace

bool WaitsForLock(pid_t pid) {
  // "1: -> FLOCK  ADVISORY  WRITE 4711 08:01:1234 0 EOF": a waiter.
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    std::string number, arrow, kind, advisory, access;
    pid_t owner = 0;
    // A holder's line has no arrow, so its second field is the lock's kind and fails the test.
    if (fields >> number >> arrow >> kind >> advisory >> access >> owner &&
        arrow == "->" && owner == pid)
      return true;
  }
  return false;
}

bool AwaitLockWait(pid_t pid) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < limit) {
    if (WaitsForLock(pid)) return true;
    if (Ended(pid)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

}  // namespace test_support
