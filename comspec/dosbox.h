// Running a DOS program in DOSBox: the argument list that mounts every drive
// under its own letter and a scratch drive of its own, and the batch file on
// that drive that makes the current DOS drive and directory current, runs
// the found program by its full DOS path (so that no command built into
// DOSBox's shell stands in for it), and notes its exit code; the whole
// batch runs in a COMMAND /C with its output redirected to a file, so the
// program's output is there in both modes. Everything is handed over as
// separate arguments, never through a shell; what DOSBox's own parser could
// misread is refused instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comspec {

struct DosboxDrive {
  char letter;
  std::string host_root;  // as the host spells it (UTF-8)
};

struct DosboxJob {
  std::vector<DosboxDrive> drives;
  char current_drive = 'C';
  std::string current_directory = "\\";  // CP437, "\" or "\MAX\FILES"
  std::string program;                   // CP437, its full DOS path
  std::string tail;                      // CP437, the arguments as typed
  bool batch = false;                    // a .BAT, run through COMMAND /C CALL
  bool headless = false;                 // no display: no window, no sound
  // The scratch drive's host directory: the batch file, the program's
  // output (kOutputFile) and its exit code (kStatusFile) lie there.
  std::string scratch_root;
  std::string config_file;
};

inline constexpr std::string_view kBatchFile = "CALDERN.BAT";
inline constexpr std::string_view kOutputFile = "OUTPUT.TXT";
inline constexpr std::string_view kStatusFile = "STATUS.TXT";

// The letter of the scratch drive: the highest one below Z (DOSBox's own)
// that no drive uses; 0 when none is free.
char ScratchDriveLetter(const std::vector<DosboxDrive>& drives);

// The arguments after the program name. False, with a German message (CP437)
// in *refusal, when a drive root holds a quote or a line end, the directory
// or the command line a line end, no letter is free for the scratch drive,
// or the current drive is Z.
bool DosboxArguments(const DosboxJob& job, std::vector<std::string>* arguments,
                     std::string* refusal);

// The batch file (CP437, CR LF) for a job DosboxArguments accepted. DOSBox's
// shell has no %ERRORLEVEL%: a ladder of IF ERRORLEVEL finds the code, which
// goes to kStatusFile as a decimal line.
std::string DosboxBatch(const DosboxJob& job);

// The exit code kStatusFile holds; -1 when it holds none (the program did
// not end, DOSBox was closed before).
int DosExitCode(std::string_view status_file);

// The configuration file: DOSBox's defaults with nothing of the user's
// settings; headless runs get no sound and full speed.
std::string DosboxConfig(bool headless);

// A DOS program's console output as the terminal shows it: CP437 to UTF-8,
// CR LF (or CR, or LF) to a line end, a tab to blanks up to the next column
// of eight, and every other control byte as the glyph the PC screen shows
// for it (ESC as an arrow, 1Ah too), so none reaches the terminal raw.
std::string OutputForTerminal(std::string_view dos_output);

}  // namespace comspec
