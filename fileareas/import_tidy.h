// The import and the undo as transactions: the journal's last record says
// how far the work went (import_journal.h), and what a termination signal,
// a run-time error, a kill or a power cut left half done is finished from
// it. An import cut short keeps the areas it made whole (block, directory,
// list), in a record of their own that undo takes back; the rest of its
// plan goes. An undo cut short is carried to its end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "fileareas/import_journal.h"

namespace fileareas {

struct TidyReport {
  bool finished = true;                   // false: the work could not be finished
  bool control_replaced = false;          // filearea.ctl was written anew
  RecordState work = RecordState::kDone;  // what was found unfinished
  std::vector<std::string> lines;         // what was done or why not, CP437
};

// Finishes the journal's unfinished record, if there is one, and removes
// the temporaries a killed writer left beside the journal (and beside
// filearea.ctl when a record was unfinished). The caller
// holds filearea.ctl's lock (no other writer of ours is at work). A
// journal that cannot be read, a filearea.ctl changed since, a planned
// directory outside CdListDir: nothing is touched, finished false.
TidyReport FinishUnfinishedWork();

// While an import or an undo writes: the program's end (a termination
// signal, a run-time error) finishes its record before the process goes.
void FinishOnEnd(bool armed);

// Whether a DOS path is an area directory directly in CdListDir (its name
// a number): the only directories the journal's work may remove.
bool InListDirectory(const std::string& dos_path);

}  // namespace fileareas
