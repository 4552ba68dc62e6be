// The local upload of menu choice C: a file copied into a file area chosen
// by its number and recorded in the area's FILES.BBS. Its result is
// CopyFailed, which tells the menu whether FB runs.
#include <optional>
#include <string>

#include "fileareas/file_area_files.h"
#include "fileareas/path_answers.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "fileareas/tools.h"
#include "fileareas/upload_name.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "toolkit/number_question.h"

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

namespace {

// The source asked until it names a file that can be read.
std::optional<std::string> AskSource() {
  for (bool again = false;; again = true) {
    if (again) ClearPromptRow();
    WriteOnPromptRow("Welches File kopieren (z.B.: A:\\MAXIMUS.ZIP) : ");
    const std::optional<std::string> answer = console::ReadAnswer();
    if (!answer) return std::nullopt;
    std::string source = platform::cp437::UpperAscii(Cut(*answer, 79));
    const std::string problem = FileProblem(source, source);
    if (problem.empty()) return source;
    if (!TellAndWait(problem)) return std::nullopt;
  }
}

}  // namespace

void LocalUpload() {
  // ESC at any question leaves with nothing copied or written; CopyFailed
  // then reads true, so the menu runs no FB for it.
  SetCopyFailed(true);
  const std::optional<std::string> source = AskSource();
  if (!source) return;
  const std::string file_name = UploadFileName(*source);

  WriteOnPromptRow(std::string(67, ' '));
  WriteOnPromptRow("Beschreib.: ");
  const std::optional<std::string> described = console::ReadAnswer();
  if (!described) return;
  const std::string description = Cut(*described, 255);
  // Written over the row without clearing it: the end of a long description
  // stays visible behind the prompt. Asked again after a message, the row
  // is cleared first.
  bool again = false;
  const std::optional<int> number = toolkit::AskWholeNumber({
      .ask =
          [&again] {
            if (again) ClearPromptRow();
            again = true;
            WriteOnPromptRow("In welche Filearea soll das File  (z.B.: 3 ) : ");
          },
      .tell = ShowOnClearedRow,
  });
  if (!number) return;
  const int16_t area = static_cast<int16_t>(*number);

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
  CopyFile(*source, directory + file_name);
  if (!CopyFailed()) AddFileListEntry(directory, file_name, description);
}

}  // namespace fileareas
