// The settings caldern-areas works with: the same CALDERN.PAR and drive
// table as caldern, read without any question, so that the command runs
// from cron and in pipes.
#pragma once

#include <optional>
#include <string>

namespace areas {

// Reads the parameter file into settings::ToolParameters: --par FILE when
// given (a DOS path such as C:\MAX\CALDERN.PAR, or a host path on one of
// the drives), else CALDERN.PAR of the current directory, as caldern reads
// it. False with a message (CP437) when it is missing, cannot be read or
// names no Maximus directory; never the set-up screen.
bool LoadSettings(const std::optional<std::string>& par_file, std::string* message);

// The DOS path of a file named on the command line: a DOS path stays as it
// is, a host path (relative to the working directory) is taken to the drive
// that holds it. False when no drive holds it.
bool DosPathOfArgument(const std::string& argument, std::string* dos_path);

// A file as a message names it (CP437): its absolute DOS path and, where
// the drives take it to one, the host path tried, "C:\MAX\CALDERN.PAR
// (/srv/bbs/MAX/CALDERN.PAR)".
std::string NamedWithHostPath(const std::string& dos_path);

}  // namespace areas
