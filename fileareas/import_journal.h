// The journal of the CD-ROM imports: one plain text file directly in
// CdListDir (IMPORT.JNL) with a record per import of what it added to the
// BBS: filearea.ctl's bytes before and the bytes appended, the directories
// made and the lists copied (with their size and a checksum). Every import
// writes it, the menu's and caldern-areas's alike, so that the last one can
// be taken back byte for byte; nothing is taken back that the record does
// not prove was added.
//
// The record, lines ended by CR LF (hex digits for bytes, so that the file
// stays plain text whatever filearea.ctl holds):
//
//   Import
//   Datei C:\MAX\filearea.ctl
//   Gleich 1234                 bytes the import left as they were
//   Vorher 1A                   the bytes after them before (hex, maybe none)
//   Angefuegt 456               bytes now after them, hex in lines below
//   4172656120...
//   Verzeichnis C:\CDFILES\10
//   Liste 789 0123456789abcdef C:\CDFILES\10\FILES.BBS
//   Pruefsumme 0123456789abcdef the record's own, over the lines above
//   Ende
//
// An import writes its record before its first area, as planned: the
// blocks it will append (Angefuegt), and for each area a line "Geplant
// SIZE DIRECTORY" with the size of its block; the record ends "Offen"
// until the import is done and the record is written again as above. An
// undo marks the record it takes back "Zurueck" before it changes
// anything. A record that does not end "Ende" is work a signal, a
// run-time error or a kill cut short: import_tidy.h finishes it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fileareas {

struct CopiedList {
  std::string path;  // DOS path
  uint64_t size = 0;
  uint64_t checksum = 0;  // FNV-1a, 64 bits
};

// How far the work of a record went: done, an import under way (its plan),
// an undo under way.
enum class RecordState { kDone, kImporting, kUndoing };

struct ImportRecord {
  RecordState state = RecordState::kDone;
  std::string control_file;              // DOS path of filearea.ctl
  uint64_t kept = 0;                     // its leading bytes the import left alone
  std::string replaced;                  // the bytes that followed them before
  std::string appended;                  // the bytes that follow them since
  std::vector<std::string> directories;  // in the order made
  std::vector<CopiedList> lists;
  // An import under way: the size of each planned area's block, in the
  // order of `directories` (the blocks follow each other in `appended`).
  std::vector<uint64_t> block_sizes;
};

// The journal's DOS path: CdListDir\IMPORT.JNL.
std::string ImportJournalPath();
// filearea.ctl as it was before the last import (CdListDir\IMPORT.VOR),
// for telling which line changed since; only a hint, never a proof.
std::string BeforeImportPath();

// The hook of an import, called by the import itself under filearea.ctl's
// lock: Begin before it writes anything, with the file as it is and the
// plan (the bytes each area's block will append, the directories, in
// order): it writes the record as planned, so that whatever ends the
// import, the areas that stand are known (import_tidy.h). Directory and
// List as it makes and copies them, End when it is done (it reads the file
// again and writes the record as done). Begin gives the DOS error of
// reading the file or writing the journal, or kAccessDenied with *message
// when the journal is not as an import writes it.
struct PlannedArea {
  std::string directory;  // absolute DOS path
  std::string block;      // the bytes its block appends
};
int BeginImportJournal(const std::string& control_file, const std::string& before,
                       uint64_t kept, const std::vector<PlannedArea>& plan,
                       std::string* message);
void JournalDirectory(const std::string& dos_path);
// A list copied: read back at the end for its size and checksum, unless
// the copy gave them (its bytes passed through the program).
void JournalList(const std::string& dos_path);
void JournalCopiedList(const std::string& dos_path, uint64_t size, uint64_t checksum);
// 0, or the DOS error of reading what the import wrote or of writing the
// journal. An import that added no area leaves no record.
int EndImportJournal();
// The plan written anew once an area cannot be made (its list could not
// be copied): the areas made so far (`made`, first in the plan) and those
// still to come. A DOS error of writing the journal.
int ReplanImportJournal(const std::vector<PlannedArea>& plan, size_t made);
void ResetImportJournal();  // for tests and an ended import

// The records, oldest first. False with a message (CP437) when the
// journal is not as an import writes it (cut short, edited by hand): then
// nothing of it may be taken back. A missing journal (or CdListDir) is an
// empty one.
bool ReadImportJournal(std::vector<ImportRecord>* records, std::string* message);
// The journal as the records, written whole (a temporary renamed over it);
// no record left: the journal is removed.
int WriteImportJournal(const std::vector<ImportRecord>& records);

// One record as the journal holds it, which ReadImportJournal reads back;
// and the checksum the journal keeps of a record and of a copied list.
std::string FormatImportRecord(const ImportRecord& record);
uint64_t Checksum(std::string_view bytes);

}  // namespace fileareas
