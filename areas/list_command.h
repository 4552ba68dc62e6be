// caldern-areas list: one row per area in file order.
#pragma once

#include "areas/invocation.h"
#include "areas/run.h"

namespace areas {

// Prints the rows aligned for a person or tab-separated for a script: 0, or
// 2 when filearea.ctl cannot be read.
int RunList(const Invocation& invocation, Output* output);

}  // namespace areas
