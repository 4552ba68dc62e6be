// The import's questions. Each answer is one typed line; ESC at any of them
// leaves the import before anything but cdfiles.dat is written.
#include "fileareas/cd_dialogue.h"

#include "fileareas/cd_import.h"
#include "fileareas/cd_range.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/whole_number.h"

namespace fileareas {
namespace console = platform::console;
using namespace platform::literals;

namespace {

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

// The first area number, asked on its row until it fits. A line of blanks
// lets the question wait on the next line, as the old Read of a number did;
// asking again clears the rows used and writes the question anew.
bool AskFirstArea(int areas, int16_t* first) {
  const int row = console::CursorRow();
  console::Write(kFirstAreaPrompt);
  for (;;) {
    std::string answer;
    if (!AskImportLine(&answer)) return false;
    int value = 0;
    std::string message;
    switch (platform::ParseWholeNumber(answer, &value)) {
      case platform::WholeNumber::kBlankLine:
        continue;
      case platform::WholeNumber::kNotANumber:
        message = "Das ist keine ganze Zahl! Bitte die erste Area-Nummer eingeben.";
        break;
      case platform::WholeNumber::kOutOfRange:
        message = "Die Area-Nummer muß zwischen -32768 und 32767 liegen!"_cp;
        break;
      case platform::WholeNumber::kNumber:
        message = AreaRangeConflict(value, areas);
        if (message.empty()) {
          ShowImportMessage("");
          *first = static_cast<int16_t>(value);
          return true;
        }
        break;
    }
    ShowImportMessage(message);
    ClearRows(row, console::CursorRow());
    console::GoTo(1, row);
    console::Write(kFirstAreaPrompt);
  }
}

bool AskField(size_t limit, std::string* field) {
  if (!AskImportLine(field)) return false;
  *field = Cut(*field, limit);
  return true;
}

}  // namespace

void ShowImportMessage(std::string_view message) {
  const int column = console::CursorColumn(), row = console::CursorRow();
  std::string text = Cut(message, WindowWidth() - kPromptColumn);
  text.resize(WindowWidth() - kPromptColumn, ' ');
  WriteOnPromptRow(text);
  console::GoTo(column, row);
}

bool AskSharedAnswers(int areas, SharedAnswers* answers) {
  console::ClearWindow();
  for (int i = 0; i < 3; ++i) console::NewLine();
  if (!AskFirstArea(areas, &answers->first_area)) return false;

  console::NewLine();
  console::NewLine();
  console::Write(" Was soll der FileInfo vorangestellt werden   ?: ");
  if (!AskField(15, &answers->info_prefix)) return false;
  answers->info_prefix = platform::cp437::UpperAscii(answers->info_prefix);

  console::NewLine();
  console::NewLine();
  console::WriteLine(
      " Mögliche Zugriffsformen sind: Sysop,AsstSysop,Clerk,Extra,Favored,Privil"_cp);
  console::WriteLine(
      "                              Worthy,Normal,Limited,Disgrace,Twit       ");
  console::Write(" Wer soll Zugriff haben (ENTER=NORMAL)          ?: ");
  if (!AskField(20, &answers->access)) return false;
  if (answers->access.empty()) answers->access = "NORMAL";

  console::NewLine();
  console::NewLine();
  console::Write(" Wie lautet der Upload-Pfad (z.B. C:\\MAX\\ )     ?: ");
  if (!AskField(255, &answers->upload_path)) return false;
  console::NewLine();
  console::NewLine();
  return true;
}

}  // namespace fileareas
