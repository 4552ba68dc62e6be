// caldern-comspec's messages: kept in CP437 like every text of the system,
// shown on standard error in the terminal's UTF-8.
#pragma once

#include <string>

namespace comspec {

// Writes "caldern-comspec: MESSAGE" and a line end; gives the status 1.
int Fail(const std::string& cp437_message);

}  // namespace comspec
