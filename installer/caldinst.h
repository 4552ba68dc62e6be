// CALDINST, the installer: asks the four settings on the set-up screen,
// writes "CALDERN.PAR" into MaxDir, copies the delivered program files from
// the current directory into MaxDir, prepares the directories and leaves
// MaxDir current, so that CALDERN is then started there by its name.
//
// The installer keeps no state of its own; its settings are the shared
// settings::ToolParameters(), which tests reset with settings::ResetToolParameters.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace installer {

// The installer's run, from the toolkit's start-up steps to the wait after
// the closing lines. It returns when the sysop has pressed ENTER; the caller
// ends the program with status 0. File failures it does not handle end the
// program with a run-time error report.
void RunCaldinst();

// The files delivered for a platform, in the order they are copied, each
// with the directory below MaxDir it goes into in front of its name
// (bin\caldern for the Unix port). The platform is compared exactly,
// letter case included; any value but "OS2", "DOS" and "UNX" copies nothing.
std::span<const std::string_view> CopyListFor(std::string_view platform);

// The name under which a file of the copy list stands in the current
// directory, spelled as the host spells it: the listed name itself, or, for
// a program (".EXE", ".COM", ".BAT"), the name without its extension, as
// caldern-comspec finds programs (both case-insensitive). The listed name
// when neither is there, so that the copy finds no source.
std::string DeliveredName(std::string_view listed_name);

inline constexpr size_t kCopyBufferBytes = 1024;

// Copies Source to Destination, both DOS paths.
// - A source that cannot be opened for reading and writing (missing,
//   read-only, on a read-only medium) is skipped: nothing is created, nothing
//   is shown.
// - A source and destination that are one file (the same device and inode,
//   whatever the names) leave it unchanged.
// - The copy is written under a temporary name beside the destination and
//   renamed over it when complete, so an earlier file is replaced whole or not
//   at all; a disk that fills up, a read or write error and a destination that
//   cannot be created end the program with a run-time error report.
// - The copy carries the source's run bit and nothing else of its
//   attributes; it bears the time of copying.
void CopyInstallFile(std::string_view source, std::string_view destination);

}  // namespace installer
