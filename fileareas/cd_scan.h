// The scan of the CD-ROM import: the drive asked for, and the walk over its
// tree that writes every directory holding a file list to MaxDir\cdfiles.dat.
//
// The scan stays on the disc, as `find -P -xdev` walks it: a symbolic link
// to a directory is neither entered nor counted, a mount point (another file
// system than the drive root's) is passed over and listed, a directory met
// again is not entered twice, so it always ends. A directory that holds a
// list becomes an area only when the BBS can use its path (see SkipReason);
// no path is ever cut, and a directory gives one area whatever the case of
// its list's name.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fileareas {

// Why a directory of the disc gives no area. The first five concern the
// path of a directory holding a list: the BBS reads a path up to a blank,
// cuts a line at % or ;, and a cdfiles.dat line holds 67 characters.
enum class SkipReason {
  kTooLong,          // the DOS path is longer than 67 characters
  kBlank,            // a blank or a tab
  kControl,          // another control character
  kComment,          // % or ;
  kNotCp437,         // a character that CP437 lacks (or a name that is no UTF-8)
  kDosSyntax,        // a character DOS keeps for paths: \ / : * ? " < > |
  kOtherFileSystem,  // a mount point: not entered
  kUnreadable,       // the disc refused to list it: not entered
};
struct SkippedDirectory {
  std::string path;  // as far as it can be shown: a character CP437 lacks is '?'
  SkipReason reason;
};
// What a scan found: the directories it recorded, in the order of
// cdfiles.dat, and those it passed over, in the order it met them.
struct ScanResult {
  std::vector<std::string> listed;
  std::vector<SkippedDirectory> skipped;
};
// Why the BBS could not use a directory path as an area's; nullopt when it
// can.
std::optional<SkipReason> UnusablePathReason(std::string_view dos_path);

// One typed answer of the import's dialogue; false when the sysop left the
// import with ESC.
bool AskImportLine(std::string* answer);

// The drive letter the sysop named, upper case (a to z only). A letter
// that names no drive, or ENTER alone, is told and asked again; false when
// the sysop left with ESC (SearchDrive then keeps its value).
char SearchDrive();
bool AskSearchDrive();
// The drive named without the question (the import from the shell).
void SetSearchDrive(char letter);

// Creates (empties) MaxDir\cdfiles.dat and holds it open and locked for
// RecordMatch until EndScanList closes it; while another CALDERN's import
// holds it, waits (WaitForLock) and gives false when the sysop leaves with
// ESC. Both imports (the menu's, caldern-areas's) hold it from the scan to
// their last area.
bool StartScanList();
void EndScanList();

// Records the first match of the pattern in the directory (at most 79
// characters, ending in a backslash) and in each of its subdirectories,
// depth first, each directory before its subdirectories; returns what it
// recorded and passed over.
ScanResult ScanTree(std::string_view directory, std::string_view pattern);
// Records the first match of the pattern in the directory alone.
ScanResult ScanDirectory(std::string_view directory, std::string_view pattern);
// A directory that holds a list: when the BBS can use its path, shows it
// and the name as one screen line, adds it to scan->listed and writes it as
// a line of cdfiles.dat (when StartScanList opened it: a dry run writes
// nothing), the lines going out in blocks and the last of them when
// ScanTree or ScanDirectory ends; else adds it to scan->skipped, with the
// reason.
void RecordMatch(std::string_view directory, std::string_view name, ScanResult* scan);

// Back to the scan's state before any import: SearchDrive forgotten,
// cdfiles.dat closed. For tests.
void ResetCdScan();

}  // namespace fileareas
