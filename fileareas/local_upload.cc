// The local upload of menu choice C: a file copied into a file area chosen
// by its number and recorded in the area's FILES.BBS. Its result is
// CopyFailed, which tells the menu whether FB runs.
#include <string>

#include "fileareas/file_area_files.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "fileareas/tools.h"
#include "fileareas/upload_name.h"
#include "platform/console.h"
#include "platform/cp437.h"

namespace fileareas {
namespace console = platform::console;
using namespace platform::literals;

std::string UploadFileName(std::string_view source_path) {
  const size_t separator = source_path.find_last_of("\\:");
  const std::string_view name = separator == std::string_view::npos
                                    ? source_path
                                    : source_path.substr(separator + 1);
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return Cut(name, 8);
  return Cut(name.substr(0, dot), 8) + Cut(name.substr(dot), 4);
}

void LocalUpload() {
  WriteOnPromptRow("Welches File kopieren (z.B.: A:\\MAXIMUS.ZIP) : ");
  const std::string source = platform::cp437::UpperAscii(Cut(console::ReadLine(), 79));
  const std::string file_name = UploadFileName(source);

  WriteOnPromptRow(std::string(67, ' '));
  WriteOnPromptRow("Beschreib.: ");
  const std::string description = Cut(console::ReadLine(), 255);
  // Written over the row without clearing it: the end of a long description
  // stays visible behind the prompt.
  WriteOnPromptRow("In welche Filearea soll das File  (z.B.: 3 ) : ");
  const int16_t area = console::ReadWholeNumber("Read file area number");

  std::string directory;
  if (!FindAreaDirectory(area, &directory)) {
    // Nothing is copied and nothing written. CopyFailed reads true, so the
    // menu does not run FB for an upload that did not happen.
    WriteOnPromptRow(std::string(67, ' '));
    ShowAndWaitForEnter("Filearea " + std::to_string(area) +
                        " gibt es nicht! <ENTER> für weiter..."_cp);
    SetCopyFailed(true);
    return;
  }
  CopyFile(source, directory + file_name);
  if (!CopyFailed()) AddFileListEntry(directory, file_name, description);
}

}  // namespace fileareas
