// caldern-areas undo: the last import taken back when nothing it added has
// changed since.
#pragma once

#include "areas/invocation.h"
#include "areas/run.h"

namespace areas {

// Takes the last import back (only shows what it would do with --dry-run):
// 0 when done, 1 when there is no import to take back or something it added
// has changed (named, nothing touched), 2 when the journal or a file cannot
// be read or written.
int RunUndo(const Invocation& invocation, Output* output);

}  // namespace areas
