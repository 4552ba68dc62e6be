// The local download of menu choice B: one file copied out of a file area
// (any directory) to another place, typically a floppy disk. It touches no
// Maximus file.
#include "fileareas/local_download.h"

#include <functional>
#include <optional>
#include <string>

#include "fileareas/copy_file.h"
#include "fileareas/path_answers.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "platform/console/console.h"

namespace fileareas {
namespace console = platform::console;

namespace {

const std::string kBlanks(69, ' ');  // columns 3 to 71 of the row

// One question of the row: the prompt, the answer cut to its field, and
// the question again while `problem` finds the answer cannot be used.
// nullopt when ESC leaves.
std::optional<std::string> Ask(
    std::string_view prompt, size_t limit,
    const std::function<std::string(const std::string&)>& problem) {
  for (;;) {
    WriteOnPromptRow(kBlanks);
    WriteOnPromptRow(prompt);
    const std::optional<std::string> answer = console::ReadAnswer();
    if (!answer) return std::nullopt;
    std::string field = Cut(*answer, limit);
    const std::string message = problem(field);
    if (message.empty()) return field;
    if (!TellAndWait(message)) return std::nullopt;
  }
}

}  // namespace

void LocalDownload() {
  // ESC at any question leaves with nothing copied.
  SetCopyFailed(false);
  const std::optional<std::string> area =
      Ask("Welche AREA (z.B. C:\\MAX\\FILE\\TOOLS )? : ", 255, DirectoryProblem);
  if (!area) return;
  const std::optional<std::string> file_name = Ask(
      "Welches File    ( z.B. Sonstwas.zip )? : ", 12, [&area](const std::string& name) {
        return FileProblem(*area + "\\" + name, name);
      });
  if (!file_name) return;
  const std::optional<std::string> target_directory =
      Ask("Wohin kopieren            ( z.B. A: )? : ", 255, TargetDirectoryProblem);
  if (!target_directory) return;
  WriteOnPromptRow(kBlanks);

  // Paths are used as built: a directory typed with a closing backslash
  // gives a doubled one, which DOS folds.
  const std::string source = Cut(*area + "\\" + *file_name, 255);
  const std::string target = Cut(*target_directory + "\\" + *file_name, 255);
  WriteOnPromptRow("Kopieren von " + source + " nach " + target + " !");
  // A source that was found but cannot be opened now gets the copy's own
  // message and wait.
  CopyFile(source, target);
  SetCopyFailed(false);
}

}  // namespace fileareas
