// AddFileListEntry: one line for an uploaded file in its area's FILES.BBS.
#include "fileareas/file_list.h"

#include <string>

#include "fileareas/bbs_layout.h"
#include "fileareas/text_fields.h"
#include "platform/process/program_end.h"

namespace fileareas {
namespace dos = platform::dos;

int OpenFileListForAppend(std::string_view list_path, dos::File* list,
                          const char** operation) {
  // A list that is there is appended to; only a list that is not there is
  // created. The old tool created the file whenever it could not open it for
  // reading, which would have emptied a list that was merely unreadable.
  dos::File probe;
  int code = dos::OpenForReading(list_path, &probe);
  if (code == dos::kOk) {
    dos::Close(probe);
    *operation = "Append";
    return dos::OpenForAppend(list_path, list);
  }
  if (code != dos::kFileNotFound) {
    *operation = "Open";
    return code;
  }
  *operation = "Create";
  code = dos::Create(list_path, list);
  // The Unix port keeps a CR as part of the description.
  if (code == dos::kOk && ForUnixPort()) list->line_end = "\n";
  return code;
}

void AddFileListLines(std::string_view list_path, std::string_view lines) {
  const std::string path(list_path);
  dos::File list;
  const char* operation = "";
  if (int code = OpenFileListForAppend(path, &list, &operation); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf(operation, path));
  if (int code = dos::AppendBlock(list, lines); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Write", path));
  if (int code = dos::Close(list); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Close", path));
}

void AddFileListEntry(std::string_view list_path, std::string_view file_name,
                      std::string_view description) {
  std::string line =
      BlankControls(Cut(std::string(file_name) + "   " + std::string(description), 255));
  // Written with CR LF; AppendBlock gives it the list's own line end.
  line += "\r\n";
  AddFileListLines(list_path, line);
}

}  // namespace fileareas
