// The kernel's word on changes to the directories whose listings are kept
// (inotify) and to this process's mount table (/proc/self/mountinfo, which
// polls as changed after any mount or unmount). Internal to
// platform/dos/*.cc; listings.cc is its one user.
//
// A watch is put on the directory an open descriptor holds, before its
// names are read, so no change after the reading can go unreported. One
// watch serves every path that leads to the same directory.
#pragma once

#include <string>
#include <vector>

namespace platform::dos::change_watch {

// Watches the directory open as `directory` for entries made, removed or
// renamed in it and for its own move or removal: the watch's number, or -1
// when this host cannot watch (no inotify, no /proc, the watch limit).
int Watch(int directory);

// Watches the directory at `path` (no link followed) for its own move or
// removal only: the watch's number, or -1.
int WatchItself(const std::string& path);

// A change a watch saw: to the directory's entries, or to the directory
// itself (moved, removed, its file system unmounted, the watch gone).
struct Change {
  int watch;
  bool itself;
};

// The changes since the last call, in *changed. False when every kept
// listing must be forgotten: the mount table changed, events were lost,
// watching broke, or this is a child of fork (the watch queue belongs to
// the parent). Watching then starts anew at the next Watch.
bool Collect(std::vector<Change>* changed);

// Whether anything is watched: nothing to collect otherwise.
bool Active();

// Stops watching (dos::Reset, and everything forgotten).
void Reset();

}  // namespace platform::dos::change_watch
