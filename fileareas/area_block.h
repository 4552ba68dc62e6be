// The area block that the CD-ROM import appends to filearea.ctl, in either
// of Maximus's syntaxes, each value cut to its field's limit and free of
// control characters, so that a block always has its lines.
#pragma once

#include <cstdint>
#include <string>

#include "fileareas/compiled_areas.h"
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
// write, with the file's own line end; a failed write is a run-time error.
void WriteAreaBlock(platform::dos::File& file_area_ctl, const AreaBlock& block,
                    AreaSyntax syntax = AreaSyntax::kArea);

}  // namespace fileareas
