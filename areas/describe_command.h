// caldern-areas describe NAME: the list entry that the description of the
// archive on standard input makes for a file of that name. The menu's upload
// asks it so, and a sysop may look at an archive's entry before adding it.
#pragma once

#include "areas/invocation.h"
#include "areas/run.h"

namespace areas {

// Prints "Beschreibung aus FILE_ID.DIZ" (or DESC.SDI), then the entry's
// lines: 0. 1 when the archive carries no description or is none, 2 when
// standard input is no file that can be read.
int RunDescribe(const Invocation& invocation, Output* output);

}  // namespace areas
