// The set-up screen that asks for the four settings, shared by CALDERN's
// first start and the installer.
#pragma once

namespace settings {

// The set-up screen: fills the four fields from the keyboard. The editor is
// kept as typed, the other answers upper-cased (a to z); the Maximus and
// CD list directories may be typed as host paths ("/srv/bbs/MAX") and are
// stored as DOS paths; a Maximus directory that does not exist is said and
// asked again. False when the sysop leaves with ESC (fields then partly
// filled, nothing written).
bool AskToolParameters();
// The confirmation line below the answers ("Daten werden in Datei CALDERN.PAR
// abgespeichert ...") and the wait for ENTER; what is typed is not used.
// False when the sysop leaves with ESC instead.
bool ConfirmParameterSave();

}  // namespace settings
