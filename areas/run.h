// caldern-areas as one call: the arguments in, the text for standard output
// and standard error (CP437) and the exit status out. main writes the text
// in the terminal's UTF-8; tests call it directly.
#pragma once

#include <string>
#include <vector>

namespace areas {

struct Output {
  std::string out;
  std::string err;
  // The diffs of a dry run (import, add, adopt), in the files' own bytes
  // and line ends; written before `out`, as they are into a file or pipe.
  std::string diff;
};

// Statuses: 0 done (check: no finding), 1 check's findings, a refused undo
// or a conflict of the import, 2 usage or what is needed cannot be read.
int Run(const std::vector<std::string>& arguments, Output* output);

// The same with the drive table and the current directory as they are (a
// test's drive tree): no look at CALDERN_DRIVES or the working directory.
int RunOnDrives(const std::vector<std::string>& arguments, Output* output);

// CP437 output in the terminal's UTF-8. Line ends and tabs are the
// output's own; every other control byte of a name or value (a CR, an ESC)
// shows as its CP437 glyph, never raw.
std::string TerminalText(const std::string& cp437);

}  // namespace areas
