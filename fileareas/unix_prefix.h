// Maximus for Unix (Platform "UNX"): MaxDir is the prefix the port is
// installed under, with its programs in bin\ and its control files in etc\.
// What the launcher needs of that layout: the control files' names as the
// port spells them, the check that the prefix holds the program to start,
// and the MAXIMUS variable through which fb (and max) find the system.
#pragma once

#include <string>
#include <string_view>

namespace fileareas {

// The path of a control file of the menu's table below MaxDir\etc, spelled
// as the port installs it ("colours.ctl" is etc\colors.ctl there).
std::string UnixControlFile(std::string_view name);

// Whether MaxDir holds etc\ and the program bin\NAME with its run bit. When
// it does not, the German message stands on row 21 of the current window
// until ENTER, and nothing is to be started.
bool UnixPrefixHolds(std::string_view program);

// MAXIMUS names the system's etc/max.prm by its host path while a program of
// the port runs, when the sysop has not set it: max changes into the prefix
// it was built for and would otherwise read that one's, and fb without it
// stops. UseMaximusVariable gives whether it set the variable; EndMaximusVariable
// removes it again then.
bool UseMaximusVariable();
void EndMaximusVariable(bool was_set_here);

}  // namespace fileareas
