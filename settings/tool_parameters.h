// CALDERN's four settings and the parameter file "CALDERN.PAR" that keeps
// them: its loading at start-up, its reader (tool_parameters_read.h) and
// writer, and the directory steps after the set-up. The writer and the
// directory steps are shared with the installer; the set-up screen that asks
// for the settings is setup_screen.h.
#pragma once

#include <string>
#include <string_view>

namespace settings {

struct ToolParameterSet {
  std::string Platform;    // at most 3 characters: "DOS", "OS2" or "UNX"
  std::string EditorPath;  // at most 255 characters each
  std::string MaxDir;
  std::string CdListDir;
};

// Whether the platform is one whose Maximus programs can be started: "DOS",
// "OS2" or "UNX", in capitals as the set-up stores it.
bool IsKnownPlatform(std::string_view platform);

// The one instance per program.
ToolParameterSet& ToolParameters();
void ResetToolParameters();  // for tests

// Reads "CALDERN.PAR" from the current directory, or runs RunSetupDialog
// when it is missing.
void LoadToolParameters();
// The set-up of a first start; ESC at any of its questions ends the program
// with status 0 and nothing written.
void RunSetupDialog();
// ReadParameterFile for a file that may be missing or unreadable: when the
// file opens it is read (its read errors still end the program) and kOk is
// returned; otherwise the DOS error of the open (kFileNotFound or
// kPathNotFound when it is not there), with nothing read.
int ReadParameterFileIfReadable(std::string_view file_name);
// Writes the four lines, each ended by CR LF, under a temporary name and
// renames it, so the file is never half written.
void WriteParameterFile(std::string_view file_name);
// Trusts the drive that holds MaxDir: its links lead where the sysop put
// the BBS's files and are followed, also off the drive.
void TrustMaxDirDrive();
// Makes MaxDir current and creates CdListDir.
void PrepareMaxDirectories();

}  // namespace settings
