// The CD-ROM import of menu choice A, in the steps the menu's ImportCdRom
// runs: the drive asked, its tree scanned for file lists into
// MaxDir\cdfiles.dat, then the dialogue, one new area per list, and the
// summary of what was made and what was passed over.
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

#include "fileareas/area_block.h"
#include "fileareas/area_blocks.h"
#include "fileareas/cd_dialogue.h"
#include "fileareas/cd_summary.h"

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
// The directories the last scan passed over, in the order it met them.
const std::vector<SkippedDirectory>& SkippedDirectories();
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
// ESC. ImportCdRom holds it from the scan to the end of the import loop.
bool StartScanList();
void EndScanList();

// Records the first match of the pattern in the directory (at most 79
// characters, ending in a backslash) and in each of its subdirectories,
// depth first, each directory before its subdirectories.
void ScanTree(std::string_view directory, std::string_view pattern);
// Records the first match of the pattern in the directory alone.
void ScanDirectory(std::string_view directory, std::string_view pattern);
// A directory that holds a list: when the BBS can use its path, shows it
// and the name as one screen line and writes the directory as a line of
// cdfiles.dat (when StartScanList opened it: a dry run writes nothing),
// the lines going out in blocks and the last of them when ScanTree or
// ScanDirectory ends; else lists it as skipped, with the reason.
void RecordMatch(std::string_view directory, std::string_view name);
// The directories the last scan recorded, in the order of cdfiles.dat.
const std::vector<std::string>& ListedDirectories();

// What the last import made, for its summary and for FB: the new areas in
// the order they were made, the syntax their blocks were written in (that
// of filearea.ctl: FileArea when it held FileArea blocks and no Area
// block), and the areas whose Desc or ACS had % or ; taken out (Maximus 3's
// compiler would have cut the value there). Emptied when an import starts.
struct ImportReport {
  std::vector<int> areas;
  AreaSyntax syntax = AreaSyntax::kArea;
  std::vector<int> cleaned_areas;
};
const ImportReport& LastImport();

// The dialogue of the four shared answers and an area per line of
// cdfiles.dat: its block appended to filearea.ctl, its directory under
// CdListDir made, the CD's list copied into it. Leaves CdListDir current.
// False when the sysop left with ESC: then nothing is written.
bool CreateCdAreas();

// The import's steps that need no dialogue, for the import from the shell
// (caldern-areas import) as for the menu's: the directories of cdfiles.dat;
// the block of one area; the areas made from the first number on (the range
// checked before, with AreaRangeConflict), each with its list directory,
// block and list, the journal written; and the summary of the last one.
std::vector<std::string> ReadScanList();
AreaBlock PlannedAreaBlock(const SharedAnswers& answers, int number,
                           const std::string& cd_directory,
                           const std::string* description);
void MakeCdAreas(const std::vector<std::string>& directories,
                 const SharedAnswers& answers);
// How the import writes into filearea.ctl, opened by OpenForAppend: the
// syntax of its blocks (the file's own; the newer one for the Unix port,
// whose blocks are LF lines whatever the file holds). A DOS error of
// reading the file.
int PrepareImportTarget(platform::dos::File* file_area_ctl, AreaSyntax* syntax);
// An area's block as the import writes it in that syntax: in the newer
// one without % and ; in Desc and ACS (*cleaned tells), the paths as the
// platform's blocks name them.
std::string ImportBlockText(AreaBlock block, AreaSyntax syntax, bool* cleaned);
const ImportSummary& LastImportSummary();

// Back to the state before any import: SearchDrive forgotten, every file
// an import left open (one ended by a run-time error) closed. For tests.
void ResetCdImport();
// The scan's part of it.
void ResetCdScan();

}  // namespace fileareas
