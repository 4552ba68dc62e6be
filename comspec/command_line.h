// The command line caldern-comspec receives, as COMMAND.COM /C took it: the
// switch, then the command, split at blanks into the program and its
// arguments. Texts are CP437.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comspec {

// The command after a leading "/C" (either case, blanks before and after it
// skipped, a blank after the switch not required: "/CDIR" runs DIR). False
// when the line does not begin with the switch.
bool CommandAfterSwitch(std::string_view line, std::string* command);

// DOS splitting: words separated by blanks and tabs, nothing else special:
// quotes, ';', '$', '`' and '\' are characters like any other.
std::vector<std::string> SplitWords(std::string_view command);

// The command line with its first word taken off: the program's own tail,
// exactly as typed, with the blanks before it dropped and any at its end kept.
std::string TailAfterFirstWord(std::string_view command);

}  // namespace comspec
