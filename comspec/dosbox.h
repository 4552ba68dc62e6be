// Running a DOS program in DOSBox: the argument list that mounts every drive
// under its own letter, makes the current DOS drive and directory current,
// runs the command line as typed and ends DOSBox with it, and the private
// configuration it runs with. Everything is handed over as separate
// arguments, never through a shell; what DOSBox's own parser could misread
// is refused instead.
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
  std::string command;                   // CP437, program and tail as typed
  bool batch = false;                    // a .BAT, run through CALL
  // Without a display: the program's console output goes to kOutputFile on
  // a drive of its own, mounted from scratch_root.
  bool headless = false;
  std::string scratch_root;
  std::string config_file;
};

inline constexpr std::string_view kOutputFile = "OUTPUT.TXT";

// The letter of the scratch drive: the highest one below Z (DOSBox's own)
// that no drive uses; 0 when none is free.
char ScratchDriveLetter(const std::vector<DosboxDrive>& drives);

// The arguments after the program name. False, with a German message (CP437)
// in *refusal, when a drive root, the directory or the command holds a quote
// or a line end, or the current drive is Z.
bool DosboxArguments(const DosboxJob& job, std::vector<std::string>* arguments,
                     std::string* refusal);

// The configuration file: DOSBox's defaults with nothing of the user's
// settings; headless runs get no sound and full speed.
std::string DosboxConfig(bool headless);

// A DOS program's console output as the terminal shows it: CP437 to UTF-8,
// CR LF (or CR, or LF) to a line end, tabs kept, other control bytes dropped,
// a byte 1Ah ending the text.
std::string OutputForTerminal(std::string_view dos_output);

}  // namespace comspec
