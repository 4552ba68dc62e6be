// caldern-areas adopt and add: files taken into an area's list, with the
// description their archive carries. adopt adds what lies in an area's
// Download directory and no line of its list names; add is the menu's
// upload from the shell.
#pragma once

#include "areas/invocation.h"
#include "areas/run.h"

namespace areas {

// Adopts the unlisted files of every area (--area N: of that one), in name
// order, each list appended to in one block under its lock; --dry-run
// prints the diff of each list instead. 0 when done (also with nothing to
// adopt), 2 when the area is not there or a list cannot be read or written.
int RunAdopt(const Invocation& invocation, Output* output);

// Copies each FILE into the area (never over a file the area already
// holds) and adds its line to the area's list; --dry-run prints the diff
// of the list and the copies. 0 when done; 1 when the area takes no files
// or a name is already there; 2 when the area is not there, a FILE cannot
// be used, or a copy or the list fails. Nothing is copied or written when
// any FILE or the area is refused.
int RunAdd(const Invocation& invocation, Output* output);

}  // namespace areas
