// caldern-areas import: the menu's CD-ROM import without its dialogue.
#pragma once

#include "areas/invocation.h"
#include "areas/run.h"

namespace areas {

// Imports the CD-ROM's areas (with --dry-run shows the diff of filearea.ctl
// and writes nothing): 0 when done, 1 on a conflict of the area range, 2
// when the drive does not exist, the answers are bad or what is needed
// cannot be read.
int RunImport(const Invocation& invocation, Output* output);

}  // namespace areas
