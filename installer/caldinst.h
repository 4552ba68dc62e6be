// CALDINST, the installer: asks the four settings on the set-up screen,
// writes "CALDERN.PAR" into MaxDir, copies the delivered program files from
// the current directory into MaxDir, prepares the directories and leaves
// MaxDir current, so that CALDERN is then started there by its name.
//
// The installer keeps no state of its own; its settings are the shared
// settings::ToolParameters(), which tests reset with settings::ResetToolParameters.
#pragma once

namespace installer {

// The installer's run, from the toolkit's start-up steps to the wait after
// the closing lines. It returns when the sysop has pressed ENTER: true when
// every delivered file got into MaxDir (the caller ends with status 0),
// false when one was missing or could not be copied, as the closing lines
// then say (status 1). File failures it does not handle end the program
// with a run-time error report.
bool RunCaldinst();

}  // namespace installer
