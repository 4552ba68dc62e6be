// The line of an uploaded file in its area's file list.
#pragma once

#include <string_view>

namespace fileareas {

// Appends "name   description" (cut to 255 characters) to an area's file
// list (its FileList, or FILES.BBS in its directory) in the list's own line
// end, creating the list when there is none (LF lines for the Unix port,
// else CR LF); a list that cannot be opened, made or written is a run-time
// error.
void AddFileListEntry(std::string_view list_path, std::string_view file_name,
                      std::string_view description);

}  // namespace fileareas
