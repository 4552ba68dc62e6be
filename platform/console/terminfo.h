// Whether the terminal TERM names can be driven: it must place the cursor
// anywhere on the screen, which a printing terminal or "dumb" cannot. The
// answer comes from the terminal's compiled terminfo entry, read from the
// places the curses library looks in.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::terminal {

// Whether a compiled terminfo entry (either header form) has the cursor
// addressing string ("cup"). False for bytes that are no such entry.
bool EntryAddressesCursor(std::string_view entry);

// The compiled entry of a terminal name: $TERMINFO, ~/.terminfo,
// $TERMINFO_DIRS (an empty part the system's places), /etc/terminfo,
// /lib/terminfo, /usr/share/terminfo, each in its letter or hex
// subdirectory. nullopt when none is found or the name cannot be one
// (empty, or holding a slash).
std::optional<std::string> ReadTerminfoEntry(std::string_view term);

// Empty when the terminal can be driven, else the "Kein Terminal" message:
// TERM unset or empty, "dumb", or an entry without cursor addressing. A
// name with no entry found is taken as one that can: most terminals that
// set TERM do, and refusing them for a missing database would be worse.
std::string RefusedTerminal(const std::optional<std::string>& term);

}  // namespace platform::terminal
