// The set-up screen that asks for the four settings, shared by CALDERN's
// first start and the installer.
#include <string>

#include "platform/console.h"
#include "platform/cp437.h"
#include "shell/tool_parameters.h"
#include "toolkit/text_output.h"
#include "toolkit/windows.h"

namespace shell {
namespace {

using namespace platform::literals;

constexpr size_t kTitleWidth = 72;

struct Question {
  int row;
  std::string prompt;  // 57 characters: the answer is typed from column 59 on
  std::string ToolParameterSet::*field;
  size_t kept;
};

const Question kQuestions[] = {
    {6, " Soll es die DOS oder die OS/2-Version sein(DOS/OS2)  ?: "_cp,
     &ToolParameterSet::Platform, 3},
    {7, " Welcher Editor soll benutzt werden (z.B. C:\\EDIT.EXE)?: "_cp,
     &ToolParameterSet::EditorPath, 255},
    {8, " In welchem Directory liegt MAXIMUS (z.B. C:\\MAX     )?: "_cp,
     &ToolParameterSet::MaxDir, 255},
    {9, " Directory für CD-FILES.BBS         (z.B. C:\\!MAXFILE)?: "_cp,
     &ToolParameterSet::CdListDir, 255},
};

std::string Padded(std::string text) {
  text.resize(kTitleWidth, ' ');
  return text;
}

}  // namespace

void AskToolParameters() {
  platform::console::ClearWindow();
  // Screen columns 3-78, rows 3-23 become the active window.
  toolkit::OpenWindow(1, 2, 2, 79, 24, 2, 15, 1, "", "");
  toolkit::WriteInverseAt(
      3, 2, Padded("  Installationsprogramm von Caldern für DOS und OS/2"_cp));
  toolkit::WriteInverseAt(3, 3, Padded(std::string(24, ' ') + "Erste Beta-Test-Version"));
  toolkit::SetTextColour(15);
  toolkit::SetBackgroundColour(1);
  ToolParameterSet& parameters = ToolParameters();
  for (const Question& question : kQuestions) {
    toolkit::WriteAt(2, question.row, question.prompt);
    // The field keeps the leading characters of the answer; typed letters
    // a to z become capitals, umlauts and the rest stay as typed.
    std::string answer = platform::console::ReadLine().substr(0, question.kept);
    // A typed Ctrl+Z (1Ah) would be the parameter file's end mark: the
    // loader would stop there and lose the settings behind it. It is kept
    // as a blank.
    for (char& c : answer)
      if (c == '\x1A') c = ' ';
    parameters.*question.field = platform::cp437::UpperAscii(answer);
  }
}

}  // namespace shell
