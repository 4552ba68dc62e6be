// AddFileListEntry: one line for an uploaded file in its area's FILES.BBS.
#include "fileareas/file_list.h"

#include <string>

#include "fileareas/bbs_layout.h"
#include "fileareas/text_fields.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"

namespace fileareas {
namespace dos = platform::dos;

void AddFileListEntry(std::string_view list_path, std::string_view file_name,
                      std::string_view description) {
  const std::string path(list_path);
  std::string line =
      BlankControls(Cut(std::string(file_name) + "   " + std::string(description), 255));
  // Written with CR LF; AppendBlock gives it the list's own line end.
  line += "\r\n";

  // A list that is there is appended to; only a list that is not there is
  // created. The old tool created the file whenever it could not open it for
  // reading, which would have emptied a list that was merely unreadable.
  dos::File list;
  dos::File probe;
  int code = dos::OpenForReading(path, &probe);
  if (code == dos::kOk) {
    dos::Close(probe);
    code = dos::OpenForAppend(path, &list);
    if (code != dos::kOk)
      platform::RuntimeError(code, platform::dos::PlaceOf("Append", path));
  } else if (code == dos::kFileNotFound) {
    code = dos::Create(path, &list);
    if (code != dos::kOk)
      platform::RuntimeError(code, platform::dos::PlaceOf("Create", path));
    // The Unix port keeps a CR as part of the description.
    if (ForUnixPort()) list.line_end = "\n";
  } else {
    platform::RuntimeError(code, platform::dos::PlaceOf("Open", path));
  }
  if (code = dos::AppendBlock(list, line); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Write", path));
  if (code = dos::Close(list); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Close", path));
}

}  // namespace fileareas
