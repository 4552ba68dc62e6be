// A walk over the directory tree of one drive, as `find -P -xdev` makes it:
// symbolic links are never followed (a link to a directory is neither
// entered nor reported), the walk stays on the file system of the drive's
// root (a directory on another one, a mount point, is reported and not
// entered), and a directory met again (a bind mount of an ancestor) is not
// entered twice, so the walk always ends. An addition to platform/dos/dos.h
// for the CD-ROM import's scan.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dos {

// The first name on the way from the walk's top that DOS cannot use.
enum class NameTrouble {
  kNone,
  kNotCp437,   // not UTF-8, or a character that CP437 lacks
  kDosSyntax,  // one of \ / : * ? " < > |, which DOS keeps for its paths
};

// A directory the walk has listed.
struct TreeDirectory {
  // "F:\GAMES\DOS\", CP437, always ending in a backslash. In a name that
  // CP437 cannot write, every character it lacks (every byte that is no
  // UTF-8) stands as '?': the path is then only for showing.
  std::string path;
  NameTrouble trouble = NameTrouble::kNone;
  // The entries whose name matches the pattern, of any kind but links to
  // directories, links that lead nowhere and links that lead out of a drive
  // that is not trusted (TrustDrive), in the order of a CD-ROM.
  std::vector<std::string> matches;
};

// Why a directory is passed over without being listed.
enum class TreeSkip {
  kOtherFileSystem,  // a mount point: another file system than the root's
  kUnreadable,       // the host refused to open or read it
};

struct TreeVisitor {
  // For each directory listed that holds at least one match, parents
  // before their subdirectories, subdirectories in the order of a CD-ROM.
  std::function<void(const TreeDirectory&)> listed;
  std::function<void(const std::string& path, NameTrouble trouble, TreeSkip why)> skipped;
};

// Walks the DOS directory and all below it, depth first; names beginning
// with "." are hidden and not entered. The pattern follows WildcardMatch.
// 0, or the error of the top directory itself (3 when it names no
// directory, 15 for an unknown drive); nothing below ends the walk.
int WalkTree(std::string_view directory, std::string_view pattern,
             const TreeVisitor& visitor);

}  // namespace platform::dos
