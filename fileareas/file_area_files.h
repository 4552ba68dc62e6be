// Maximus's file-area files as the tools write and read them: the area
// blocks of filearea.ctl, the areas' FILES.BBS lists, the descriptions of a
// CD's flsearch.ctl, and the one file copy with its failure flag.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fileareas/area_blocks.h"
#include "platform/dos/dos.h"

namespace fileareas {

struct AreaBlock {
  int16_t Number;
  std::string Access;        // at most 20 characters
  std::string Info;          // at most 255
  std::string ListPath;      // at most 80
  std::string DownloadPath;  // at most 80, with trailing backslash
  std::string UploadPath;    // at most 255
};

// The flag of the last file copy: true when its source could not be opened
// (or, here, when it stopped short and was removed).
bool CopyFailed();
void SetCopyFailed(bool failed);

// The nine lines of an area block in the older syntax, each ended by CR LF:
// Area N, FileAccess, an empty line, FileInfo, FileList, Download, Upload,
// End Area, an empty line.
std::string FormatAreaBlock(const AreaBlock& block);
// The block in Maximus 3's syntax, each line ended by CR LF: FileArea N,
// ACS (Access), Desc (Info), Download, Upload, FileList, Type CD, End
// FileArea, an empty line. Values stand as they are; see RemoveCommentMarks.
std::string FormatFileAreaBlock(const AreaBlock& block);
// Takes every % and ; out of a value: Maximus 3's compiler cuts a line at
// the first of them, so a Desc or ACS holding one would lose its rest. True
// when the value lost any.
bool RemoveCommentMarks(std::string* value);
// Appends the block in the syntax given to the open filearea.ctl in one
// write, with the file's own line end.
void WriteAreaBlock(platform::dos::File& file_area_ctl, const AreaBlock& block,
                    AreaSyntax syntax = AreaSyntax::kArea);

// Appends "name   description" to an area's file list (its FileList, or
// FILES.BBS in its directory), creating the list when there is none.
void AddFileListEntry(std::string_view list_path, std::string_view file_name,
                      std::string_view description);

// The directory description of one flsearch.ctl line.
std::string ExtractDescription(std::string_view line);

void CopyFile(std::string_view source, std::string_view target);
// What the last copy wrote, when all its bytes passed through the program
// (a file of at most one block, as a FILES.BBS is): true with its size and
// checksum (FNV-1a, 64 bits), so that the import's journal need not read
// the list back. False after a larger copy, one the kernel made, or none.
bool LastCopyChecksum(uint64_t* size, uint64_t* checksum);

}  // namespace fileareas
