// Finding the program a command names, as COMMAND.COM searched for it, with
// the one difference Linux needs: programs there have no extension.
//
// A name with a drive or a directory in it ("C:\MAX\SILT.EXE", "BIN\NANO") is
// a DOS path through the drives; a bare name is looked for in the current
// DOS directory, then in each directory of the host PATH. Every look-up is
// case-insensitive. In each directory the candidate names are tried in turn
// (CandidateNames) before the next directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace comspec {

// "SILT.EXE" -> SILT.EXE, SILT (the stand-in of a DOS program on Linux);
// "RUN" -> RUN, RUN.COM, RUN.EXE, RUN.BAT (DOS's order after the bare name
// a Linux program has); any other extension -> the name alone.
std::vector<std::string> CandidateNames(std::string_view name);

// Whether the last component ends in .EXE, .COM or .BAT (any case).
bool HasDosExtension(std::string_view name);

struct FoundProgram {
  std::string host_path;
  // The DOS path of the file when it lies on a drive ("C:\MAX\SILT.EXE" as
  // the host spells it); empty for a program found outside every drive.
  std::string dos_path;
  // Found in a directory of the host PATH rather than through the drives.
  bool through_search_path = false;
};

// Gives false when no candidate names a regular file.
bool FindProgram(std::string_view name, FoundProgram* found);

}  // namespace comspec
