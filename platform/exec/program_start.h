// The start both screen programs share, before the screen is taken: the
// drive table from CALDERN_DRIVES, the start drive and directory from the
// host working directory, then the terminal.
#pragma once

namespace platform {

// Returns with the terminal set up. A failure goes to standard error as
// "PROGRAM: message" and ends the process: status 1 for a malformed
// CALDERN_DRIVES (the message names the entry) or no terminal, 15 (DOS's
// invalid drive) for a working directory that lies on no drive.
void StartProgram(const char* program, bool with_mouse);

}  // namespace platform
