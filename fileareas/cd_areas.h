// The CD-ROM import of menu choice A, in the steps the menu's ImportCdRom
// runs: the drive asked, its tree scanned for file lists into
// MaxDir\cdfiles.dat (cd_scan.h), then the dialogue, one new area per list,
// and the summary of what was made and what was passed over.
#pragma once

#include <string>
#include <vector>

#include "fileareas/area_block.h"
#include "fileareas/cd_dialogue.h"
#include "fileareas/cd_summary.h"
#include "fileareas/compiled_areas.h"
#include "platform/dos/dos.h"

namespace fileareas {

// Menu choice A, the whole import: false when the sysop left it with ESC.
bool ImportCdRom();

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

// Back to the state before any import, the scan's with it (ResetCdScan):
// SearchDrive forgotten, every file an import left open (one ended by a
// run-time error) closed. For tests.
void ResetCdImport();

}  // namespace fileareas
