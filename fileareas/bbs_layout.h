// Where the BBS keeps its file-area files, and how paths stand in its
// blocks, per platform. Maximus for DOS and OS/2 keeps filearea.ctl and the
// import's cdfiles.dat in MaxDir and reads DOS paths. Its Unix port
// (Platform "UNX", MaxDir its prefix) keeps them in etc\ and reads host
// paths: a drive letter means nothing to it, and it finds a listed file by
// its name upper-cased, so a new list is files.bbs, as its FB looks for it.
#pragma once

#include <string>
#include <string_view>

namespace fileareas {

// Whether CALDERN.PAR names the Unix port (Platform UNX).
bool ForUnixPort();

// MaxDir\NAME, or MaxDir\etc\NAME for the Unix port.
std::string BbsControlFile(std::string_view name);

// A path value of a block as a DOS path for the Unix port: a host path (one
// that begins with '/') through the drives; false when no drive holds it.
// Other values, and every value on the other platforms, stand as they are.
bool BlockValueAsDosPath(std::string_view value, std::string* dos_path);

// Whether the Unix port finds the DOS path (resolved from a block's value)
// with the case the value is written in: the port opens a path as written,
// while the drives find a name in any case. A path that is not there at
// all passes, as do all paths on the other platforms.
bool SameCaseOnUnixPort(const std::string& dos_path, std::string_view value);

// A DOS path as a block of the Unix port names it: its host path, a
// directory (a path ending in a backslash) with a closing '/'. A path that
// names no drive stays as it is. The DOS path itself on the other platforms.
std::string BlockPathOf(std::string_view dos_path);

// For the Unix port: the German message when MaxDir holds no directory
// `name` ("etc", "bin"), which its prefix has; "" when it does, and always
// on the other platforms.
std::string MissingPrefixDirectory(std::string_view name);

// The name of a list that an area's directory gets when it has none.
std::string_view NewListName();

// How many entries of the list in a CD directory (FILES.BBS, read as FB
// reads it) name a file that is there, but that the Unix port's FB shows
// offline: it looks for the name upper-cased, byte for byte, and the file
// has a small letter. A list or directory that cannot be read counts 0.
int LowerCaseNamesListed(std::string_view cd_directory);

}  // namespace fileareas
