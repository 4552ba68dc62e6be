// The CD-ROM import of menu choice A, in the steps the menu's ImportCdRom
// runs: the drive asked, its tree scanned for file lists into
// MaxDir\cdfiles.dat, then the dialogue and one new area per list.
//
// The scan is hardened for real CD trees and mounted images: a directory
// that cannot be read is skipped, a directory met again through a symbolic
// link is not entered twice, a subdirectory whose path would not fit in 79
// characters is not entered (cutting the path would name another
// directory), names that DOS cannot hold are left out, and so it always ends.
#pragma once

#include <string_view>

namespace fileareas {

// The drive letter the sysop named, upper case (a to z only); any character
// is taken, ENTER alone giving CR, which names no drive.
char SearchDrive();
void AskSearchDrive();

// Creates (empties) MaxDir\cdfiles.dat and holds it open for RecordMatch
// until EndScanList closes it. ImportCdRom does both around ScanTree.
void StartScanList();
void EndScanList();

// Records the matches of the pattern in the directory (at most 79
// characters, ending in a backslash) and in its subdirectories, depth first,
// each directory's own matches before those of its subdirectories.
void ScanTree(std::string_view directory, std::string_view pattern);
// Records the matches of the pattern in the directory alone.
void ScanDirectory(std::string_view directory, std::string_view pattern);
// Shows the directory (cut to 67 characters) and the name as one screen
// line, and writes the cut directory as a line of cdfiles.dat.
void RecordMatch(std::string_view directory, std::string_view name);

// The dialogue of the four shared answers and an area per line of
// cdfiles.dat: its block appended to filearea.ctl, its directory under
// CdListDir made, the CD's list copied into it. Leaves CdListDir current.
void CreateCdAreas();

// Back to the state before any import: SearchDrive forgotten, every file
// an import left open (one ended by a run-time error) closed. For tests.
void ResetCdImport();
// The scan's part of it.
void ResetCdScan();

}  // namespace fileareas
