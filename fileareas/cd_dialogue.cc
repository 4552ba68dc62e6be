// The import's questions. Each answer is one typed line; ESC at any of them
// leaves the import before anything but cdfiles.dat is written.
#include "fileareas/cd_dialogue.h"

#include <algorithm>
#include <optional>

#include "fileareas/cd_range.h"
#include "fileareas/cd_scan.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "platform/console/console.h"
#include "platform/text/cp437.h"
#include "toolkit/number_question.h"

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

bool AskField(size_t limit, std::string* field) {
  if (!AskImportLine(field)) return false;
  *field = Cut(*field, limit);
  return true;
}

}  // namespace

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
