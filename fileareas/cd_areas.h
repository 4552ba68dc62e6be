// The CD-ROM import of menu choice A, in the steps the menu's ImportCdRom
// runs: the drive asked, its tree scanned for file lists into
// MaxDir\cdfiles.dat (cd_scan.h, locked to the end of the import), then the
// dialogue, one new area per list found, and the summary of what was made
// and what was passed over.
#pragma once

#include <string>
#include <vector>

#include "fileareas/area_block.h"
#include "fileareas/cd_dialogue.h"
#include "fileareas/cd_summary.h"
#include "fileareas/compiled_areas.h"
#include "platform/dos/dos.h"

namespace fileareas {

// What an import did: the new areas in the order they were made, the
// syntax their blocks were written in (that of filearea.ctl: FileArea when
// it held FileArea blocks and no Area block), the areas whose Desc or ACS
// had % or ; taken out (Maximus 3's compiler would have cut the value
// there), and its summary. Nothing made: left with ESC (refusal empty) or
// refused before anything was written (refusal says why, CP437). `tidied`
// names what was finished first of an earlier import or undo cut short.
struct ImportReport {
  bool made = false;
  std::vector<int> areas;
  AreaSyntax syntax = AreaSyntax::kArea;
  std::vector<int> cleaned_areas;
  ImportSummary summary;
  std::string refusal;
  std::vector<std::string> tidied;
  std::vector<SkippedDirectory> skipped;  // what the scan passed over (ImportCdRom)
};

// Menu choice A, the whole import; a refusal is shown and waited for.
ImportReport ImportCdRom();

// The dialogue of the four shared answers and an area per directory of the
// scan (MakeCdAreas): its directory under CdListDir made, the CD's list
// copied into it, its block appended to filearea.ctl. Leaves CdListDir
// current.
ImportReport CreateCdAreas(const std::vector<std::string>& directories);

// The import's steps that need no dialogue, for the import from the shell
// (caldern-areas import) as for the menu's: the block of one area; the
// areas made from the first number on (the range checked before, with
// AreaRangeConflict), under filearea.ctl's lock (waited for as WaitForLock
// does) and as one transaction with the journal (import_tidy.h): each
// area's directory made and its list copied before its block is appended;
// a list that cannot be copied (told by the copy) makes no area, and the
// areas after it take the numbers on. Refused, with nothing written, when
// the journal cannot take the record, an earlier import or undo cut short
// cannot be finished, or a planned directory is there already.
AreaBlock PlannedAreaBlock(const SharedAnswers& answers, int number,
                           const std::string& cd_directory,
                           const std::string* description);
ImportReport MakeCdAreas(const std::vector<std::string>& directories,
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

// Back to the state before any import, the scan's with it (ResetCdScan):
// SearchDrive forgotten, the journal's pending record and the end's work
// dropped. For tests.
void ResetCdImport();

}  // namespace fileareas
