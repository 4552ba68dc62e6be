// caldern-areas check: filearea.ctl and every list it names, read as the
// BBS reads them.
#pragma once

#include "areas/invocation.h"
#include "areas/run.h"

namespace areas {

// Prints one finding a line as FILE:LINE: text, in file order: 0 when there
// is none, 1 with findings, 2 when filearea.ctl or the settings cannot be read.
int RunCheck(const Invocation& invocation, Output* output);

}  // namespace areas
