// The import's questions. Each answer is one typed line; ESC at any of them
// leaves the import before anything but cdfiles.dat is written.
#include "fileareas/cd_dialogue.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "fileareas/cd_range.h"
#include "fileareas/cd_scan.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "platform/console/console.h"
#include "platform/text/cp437.h"
#include "settings/file_checks.h"
#include "toolkit/number_question.h"

namespace fileareas {
namespace console = platform::console;
using namespace platform::literals;

namespace {

// Long answers are shown by their start, so that the message with its wait
// for ENTER stays on the row.
constexpr size_t kShownPath = 25;

constexpr std::string_view kFirstAreaPrompt =
    " Ab welcher AREA -Nr. soll die CD-Liste beginnen?: ";

int WindowWidth() {
  const console::Rect window = console::Window();
  return window.right - window.left + 1;
}

// Blanks over the rows of the window from `first` to `last`.
void ClearRows(int first, int last) {
  const std::string blanks(WindowWidth(), ' ');
  for (int row = first; row <= last; ++row) {
    console::GoTo(1, row);
    // The last cell stays: writing it would scroll the window's last row.
    console::Write(std::string_view(blanks).substr(0, blanks.size() - 1));
  }
}

// The first area number, asked on its row until it is a whole number of
// the 16-bit range whose areas fit. Asking again clears the rows the
// answers took (a line of blanks lets the question wait on the next line,
// as the old Read of a number did) and writes the question anew.
bool AskFirstArea(int areas, int16_t* first) {
  const int row = console::CursorRow();
  toolkit::NumberQuestion question;
  question.ask = [row] {
    ClearRows(row, std::min(console::CursorRow(), kPromptRow - 1));
    console::GoTo(1, row);
    console::Write(kFirstAreaPrompt);
  };
  question.tell = ShowOnClearedRow;
  for (;;) {
    const std::optional<int> number = toolkit::AskWholeNumber(question);
    if (!number) return false;
    const std::string conflict = AreaRangeConflict(*number, areas);
    if (conflict.empty()) {
      *first = static_cast<int16_t>(*number);
      return true;
    }
    // The message stays while the question is asked again: it names the
    // number that fits.
    if (!TellAndWait(conflict + " <ENTER> für weiter..."_cp)) return false;
    question.ask();
  }
}

// One line answer, asked at the cursor's row until `problem` finds nothing
// wrong with it (the message on the tools' row, ENTER, the rows the answer
// took cleared and the prompt written anew); the message then goes.
bool AskField(std::string_view prompt, size_t limit,
              const std::function<std::string(const std::string&)>& problem,
              std::string* field) {
  const int row = console::CursorRow();
  console::Write(prompt);
  for (;;) {
    if (!AskImportLine(field)) return false;
    *field = Cut(*field, limit);
    const std::string message = problem(*field);
    if (message.empty()) break;
    if (!TellAndWait(message + " <ENTER> für weiter..."_cp)) return false;
    ClearRows(row, std::min(console::CursorRow(), kPromptRow - 1));
    console::GoTo(1, row);
    console::Write(prompt);
  }
  const int column = console::CursorColumn(), after = console::CursorRow();
  ClearPromptRow();
  console::GoTo(column, after);
  return true;
}

}  // namespace

std::string CutCharacterProblem(std::string_view value) {
  return HasCutCharacter(value) ? "Bitte ohne % und ;!" : "";
}

std::string UploadPathProblem(std::string_view path, size_t shown) {
  // An empty path names no Upload directory and is taken.
  if (path.empty() || settings::DirectoryExists(path)) return "";
  return "Directory \"" + Cut(path, shown) + "\" gibt es nicht!";
}

bool AskSharedAnswers(int areas, SharedAnswers* answers) {
  console::ClearWindow();
  for (int i = 0; i < 3; ++i) console::NewLine();
  if (!AskFirstArea(areas, &answers->first_area)) return false;
  // A message of the number question goes; the dialogue goes on below.
  const int column = console::CursorColumn(), row = console::CursorRow();
  ClearPromptRow();
  console::GoTo(column, row);

  console::NewLine();
  console::NewLine();
  if (!AskField(
          " Was soll der FileInfo vorangestellt werden   ?: ", 15,
          [](const std::string& value) { return CutCharacterProblem(value); },
          &answers->info_prefix))
    return false;
  answers->info_prefix = platform::cp437::UpperAscii(answers->info_prefix);

  console::NewLine();
  console::NewLine();
  console::WriteLine(
      " Mögliche Zugriffsformen sind: Sysop,AsstSysop,Clerk,Extra,Favored,Privil"_cp);
  console::WriteLine(
      "                              Worthy,Normal,Limited,Disgrace,Twit       ");
  if (!AskField(
          " Wer soll Zugriff haben (ENTER=NORMAL)          ?: ", 20,
          [](const std::string& value) { return CutCharacterProblem(value); },
          &answers->access))
    return false;
  if (answers->access.empty()) answers->access = "NORMAL";

  console::NewLine();
  console::NewLine();
  if (!AskField(
          " Wie lautet der Upload-Pfad (z.B. C:\\MAX\\ )     ?: ", 255,
          [](const std::string& path) { return UploadPathProblem(path, kShownPath); },
          &answers->upload_path))
    return false;
  console::NewLine();
  console::NewLine();
  return true;
}

}  // namespace fileareas
