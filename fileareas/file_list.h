// The line of an uploaded file in its area's file list.
#pragma once

#include <string_view>

#include "platform/dos/dos.h"

namespace fileareas {

// Appends "name   description" (cut to 255 characters) to an area's file
// list (its FileList, or FILES.BBS in its directory) in the list's own line
// end, creating the list when there is none (LF lines for the Unix port,
// else CR LF); a list that cannot be opened, made or written is a run-time
// error.
void AddFileListEntry(std::string_view list_path, std::string_view file_name,
                      std::string_view description);
// The same for lines made whole already (ListEntryText), in one block.
void AddFileListLines(std::string_view list_path, std::string_view lines);

// The list opened for appending as AddFileListEntry opens it: a list that is
// there is appended to, one that is not is created. 0, or the DOS error with
// *operation naming the step that failed ("Open", "Append", "Create").
int OpenFileListForAppend(std::string_view list_path, platform::dos::File* list,
                          const char** operation);

}  // namespace fileareas
