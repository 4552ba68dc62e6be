// CALDERN's four settings, the parameter file "CALDERN.PAR" that keeps them,
// and the set-up screen that asks for them. The set-up screen, the writer and
// the directory steps are shared with the installer.
#pragma once

#include <string>
#include <string_view>

namespace settings {

struct ToolParameterSet {
  std::string Platform;    // at most 3 characters: "DOS" or "OS2"
  std::string EditorPath;  // at most 255 characters each
  std::string MaxDir;
  std::string CdListDir;
};

// The one instance per program.
ToolParameterSet& ToolParameters();
void ResetToolParameters();  // for tests

// Reads "CALDERN.PAR" from the current directory, or runs RunSetupDialog
// when it is missing.
void LoadToolParameters();
// The set-up of a first start; ESC at any of its questions ends the program
// with status 0 and nothing written.
void RunSetupDialog();
// Reads the four settings from the named parameter file as they stand
// there: the first three characters of line 1, lines 2 to 4 up to 255
// characters each. Settings whose lines are missing are empty; lines after
// the fourth are ignored. A failure, the open included, ends the program
// with a run-time error report. The installer's way to a kept "CALDERN.PAR".
void ReadParameterFile(std::string_view file_name);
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
// Writes the four lines, each ended by CR LF, under a temporary name and
// renames it, so the file is never half written.
void WriteParameterFile(std::string_view file_name);
// Trusts the drive that holds MaxDir: its links lead where the sysop put
// the BBS's files and are followed, also off the drive.
void TrustMaxDirDrive();
// Makes MaxDir current and creates CdListDir.
void PrepareMaxDirectories();

}  // namespace settings
