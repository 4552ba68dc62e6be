// Entries appended to an area's file list by add and adopt: under the
// list's lock, the block made from the list as it is under that lock, so
// that nothing another writer (the menu's upload, a second command) adds
// meanwhile is lost or listed twice; or, for a dry run, the list before and
// after as the append would leave it.
#pragma once

#include <functional>
#include <string>

namespace areas {

// Makes the block of lines (each ended by CR LF) from the list's bytes;
// empty when there is nothing to add.
using BlockMaker = std::function<std::string(const std::string& list_bytes)>;

// Reads the list under its lock, makes the block and appends it in one
// write (in the list's own line end; a list that is not there is created
// only when the block is not empty, in the line end the upload gives a new
// list). 0, or the DOS error with *place saying where ("Write C:\...").
int AppendUnderListLock(const std::string& list_path, const BlockMaker& make,
                        std::string* place);

// For a dry run: the list's bytes and those the append would leave.
int PlanListAppend(const std::string& list_path, const BlockMaker& make,
                   std::string* before, std::string* after);

}  // namespace areas
