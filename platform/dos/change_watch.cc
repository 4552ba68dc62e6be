// Directory and mount-table change notification; see change_watch.h.
#include "platform/dos/change_watch.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <stdio.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform::dos::change_watch {
namespace {

int watcher = -1;
int mount_table = -1;
// Set in a child of fork: the inherited watch queue is shared with the
// parent, and each event goes to whichever process reads it first.
bool forked = false;

void AfterFork() {
  forked = true;
}

void CloseBoth() {
  if (watcher >= 0) ::close(watcher);
  if (mount_table >= 0) ::close(mount_table);
  watcher = mount_table = -1;
}

bool Start() {
  if (forked) {
    // The parent's descriptors are not ours to read; closing our copies
    // leaves its watches as they are.
    CloseBoth();
    forked = false;
  }
  if (watcher >= 0) return true;
  static const int registered = ::pthread_atfork(nullptr, nullptr, AfterFork);
  (void)registered;
  watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // Opened after the watcher: a mount in between is a change before any
  // listing is read, which no listing needs to hear of.
  if (watcher >= 0) mount_table = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (mount_table < 0) CloseBoth();
  return watcher >= 0;
}

}  // namespace

int Watch(int directory) {
  if (!Start()) return -1;
  // The directory the descriptor holds, not whatever its path names by now.
  char path[48];
  snprintf(path, sizeof path, "/proc/self/fd/%d", directory);
  // IN_MASK_ADD: a directory watched for itself alone keeps that too.
  return ::inotify_add_watch(watcher, path,
                             IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                 IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR |
                                 IN_MASK_ADD);
}

int WatchItself(const std::string& path) {
  if (!Start()) return -1;
  // No event that may happen to an entry (IN_ATTRIB and the like): a watch
  // asking for one makes the kernel mark every cached entry of the
  // directory, which for /tmp takes tens of milliseconds, and reports each
  // touch of any file there.
  return ::inotify_add_watch(
      watcher, path.c_str(),
      IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW | IN_MASK_ADD);
}

bool Active() {
  return watcher >= 0 || forked;
}

bool Collect(std::vector<Change>* changed) {
  changed->clear();
  if (forked) {
    Reset();
    return false;
  }
  if (watcher < 0) return true;
  // The mount table reports a change as a priority event once per change
  // and per open description; the poll itself takes the report.
  struct pollfd looks[2] = {{watcher, POLLIN, 0}, {mount_table, POLLPRI, 0}};
  int ready;
  do ready = ::poll(looks, 2, 0);
  while (ready < 0 && errno == EINTR);
  if (ready == 0) return true;
  if (ready < 0 || looks[1].revents != 0 || (looks[0].revents & ~POLLIN) != 0) {
    Reset();
    return false;
  }
  alignas(struct inotify_event) char buffer[8192];
  for (;;) {
    const ssize_t got = ::read(watcher, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return true;
    if (got <= 0) break;  // an error, or an end a watch queue never has
    bool lost = false;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof *event + event->len);
      if ((event->mask & IN_Q_OVERFLOW) != 0) lost = true;
      // An event about the watched directory itself names no entry.
      changed->push_back({event->wd, event->len == 0});
    }
    if (lost) break;
  }
  Reset();
  return false;
}

void Reset() {
  CloseBoth();
  forked = false;
}

}  // namespace platform::dos::change_watch
