// caldern-comspec's messages: kept in CP437 like every text of the system,
// shown on standard error in the terminal's UTF-8.
#pragma once

#include <string>

namespace comspec {

// Writes "caldern-comspec: MESSAGE" and a line end (a message may hold
// further lines); gives the status 1.
// At a terminal it then waits for ENTER: CALDERN takes the screen back as
// soon as we end, and the sysop would never see the message.
int Fail(const std::string& cp437_message);

// "--- Weiter mit ENTER ---" (after a blank line, unless a full page of
// output leaves no row for one) and the wait for it. False when a watched
// signal ended the wait.
bool WaitForEnter(bool blank_line = true);

}  // namespace comspec
