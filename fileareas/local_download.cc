// The local download of menu choice B: one file copied out of a file area
// (any directory) to another place, typically a floppy disk. It touches no
// Maximus file.
#include "fileareas/local_download.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fileareas/copy_file.h"
#include "fileareas/path_answers.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace fileareas {
namespace console = platform::console;
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

constexpr uint8_t kEscape = 27;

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

// Why the file cannot go into the target directory under its name, as the
// message of the target question; empty when it can. A link, directory,
// pipe or device of that name is no file a copy may replace.
std::string TargetProblem(const std::string& directory, const std::string& file_name) {
  if (std::string problem = TargetDirectoryProblem(directory); !problem.empty())
    return problem;
  const std::string target = Cut(directory + "\\" + file_name, 255);
  std::string host;
  std::vector<dos::DirectoryEntry> entries;
  const bool link = dos::ResolveForCreate(target, &host) == dos::kAccessDenied;
  const bool other = dos::FindEntries(target, dos::kAnyFile, &entries) == dos::kOk &&
                     !entries.empty() &&
                     (entries.front().attributes & (dos::kDirectory | dos::kSystem)) != 0;
  if (!link && !other) return "";
  // Built by appending: g++ 12 warns (-Wrestrict) about "lit" + string in
  // Release.
  std::string message(1, '"');
  message += Cut(target, 40);
  message += "\" ist keine Datei! <ENTER> für weiter..."_cp;
  return message;
}

// Whether a file of that name is already in the target: an exact name, or
// one in another case, which the copy would replace.
bool TargetExists(const std::string& target) {
  std::vector<dos::DirectoryEntry> entries;
  return dos::FindEntries(target, dos::kAnyFile, &entries) == dos::kOk &&
         !entries.empty();
}

// The question before a file in the target is replaced: true for J, false
// for N or ESC; other keys are not taken.
bool MayReplace(const std::string& file_name) {
  std::string question = "Die Datei \"";
  question += file_name;
  question += "\" gibt es schon. Überschreiben (J/N)?"_cp;
  ShowOnClearedRow(question);
  for (;;) {
    const uint8_t key = console::ReadKey();
    if (key == 0) {
      console::ReadKey();  // an extended key's scan code
      continue;
    }
    if (key == 'J' || key == 'j') return true;
    if (key == 'N' || key == 'n' || key == kEscape) return false;
  }
}

}  // namespace

CopyResult LocalDownload() {
  // ESC at any question leaves with nothing copied.
  const std::optional<std::string> area =
      Ask("Welche AREA (z.B. C:\\MAX\\FILE\\TOOLS )? : ", 255, DirectoryProblem);
  if (!area) return CopyResult::kLeft;
  const std::optional<std::string> file_name = Ask(
      "Welches File    ( z.B. Sonstwas.zip )? : ", 12, [&area](const std::string& name) {
        return FileProblem(*area + "\\" + name, name);
      });
  if (!file_name) return CopyResult::kLeft;
  const std::optional<std::string> target_directory =
      Ask("Wohin kopieren            ( z.B. A: )? : ", 255,
          [&file_name](const std::string& directory) {
            return TargetProblem(directory, *file_name);
          });
  if (!target_directory) return CopyResult::kLeft;

  // Paths are used as built: a directory typed with a closing backslash
  // gives a doubled one, which DOS folds.
  const std::string source = Cut(*area + "\\" + *file_name, 255);
  const std::string target = Cut(*target_directory + "\\" + *file_name, 255);
  if (TargetExists(target) && !MayReplace(*file_name)) return CopyResult::kLeft;
  WriteOnPromptRow(kBlanks);
  WriteOnPromptRow("Kopieren von " + source + " nach " + target + " !");
  // A source that was found but cannot be opened now gets the copy's own
  // message and wait.
  return CopyFile(source, target).result;
}

}  // namespace fileareas
