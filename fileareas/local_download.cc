// The local download of menu choice B: one file copied out of a file area
// (any directory) to another place, typically a floppy disk. It touches no
// Maximus file.
#include <string>

#include "fileareas/file_area_files.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "fileareas/tools.h"
#include "platform/console.h"

namespace fileareas {
namespace console = platform::console;

void LocalDownload() {
  const std::string blanks(69, ' ');  // columns 3 to 71 of the row
  WriteOnPromptRow("Welche AREA (z.B. C:\\MAX\\FILE\\TOOLS )? : ");
  const std::string area = Cut(console::ReadLine(), 255);
  WriteOnPromptRow(blanks);
  WriteOnPromptRow("Welches File    ( z.B. Sonstwas.zip )? : ");
  const std::string file_name = Cut(console::ReadLine(), 12);
  WriteOnPromptRow(blanks);
  WriteOnPromptRow("Wohin kopieren            ( z.B. A: )? : ");
  const std::string target_directory = Cut(console::ReadLine(), 255);
  WriteOnPromptRow(blanks);

  // Paths are used as built: a directory typed with a closing backslash
  // gives a doubled one, which DOS folds.
  const std::string source = Cut(area + "\\" + file_name, 255);
  const std::string target = Cut(target_directory + "\\" + file_name, 255);
  WriteOnPromptRow("Kopieren von " + source + " nach " + target + " !");
  // A source that cannot be opened gets the copy's own message and wait;
  // a second message naming the file would only make the sysop press
  // ENTER twice for one mistake.
  CopyFile(source, target);
  SetCopyFailed(false);
}

}  // namespace fileareas
