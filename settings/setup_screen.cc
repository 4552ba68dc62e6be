#include "settings/setup_screen.h"

#include <optional>
#include <string>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "settings/file_checks.h"
#include "settings/tool_parameters.h"
#include "toolkit/text_output.h"
#include "toolkit/windows.h"

namespace settings {
namespace {

using namespace platform::literals;

constexpr size_t kTitleWidth = 72;

enum class Kind {
  kPlatform,   // upper-cased (a to z), and one of the known platforms
  kCommand,    // kept as typed: a Linux command's options are case-sensitive
  kDirectory,  // a DOS path, or a host path beginning with '/'; upper-cased
  kMaxDir,     // the same, and the directory must exist
};

struct Question {
  int row;
  std::string prompt;  // 57 characters: the answer is typed from column 59 on
  std::string ToolParameterSet::*field;
  size_t kept;
  Kind kind;
};

const Question kQuestions[] = {
    {6, " Soll es die DOS oder die OS/2-Version sein(DOS/OS2)  ?: "_cp,
     &ToolParameterSet::Platform, 3, Kind::kPlatform},
    {7, " Welcher Editor soll benutzt werden (z.B. C:\\EDIT.EXE)?: "_cp,
     &ToolParameterSet::EditorPath, 255, Kind::kCommand},
    {8, " In welchem Directory liegt MAXIMUS (z.B. C:\\MAX     )?: "_cp,
     &ToolParameterSet::MaxDir, 255, Kind::kMaxDir},
    {9, " Directory für CD-FILES.BBS         (z.B. C:\\!MAXFILE)?: "_cp,
     &ToolParameterSet::CdListDir, 255, Kind::kDirectory},
};

constexpr int kAnswerColumn = 59;
constexpr int kMessageColumn = 3;
constexpr int kMessageRow = 21;
// Long answers are shown by their start, so that the message with its wait
// for ENTER keeps to its row.
constexpr size_t kShownAnswer = 24;
constexpr size_t kShownPlatform = 8;

std::string Padded(std::string text) {
  text.resize(kTitleWidth, ' ');
  return text;
}

// Blanks from a column to the window's right edge. On the window's last
// row the last cell is left: writing it would scroll the window and carry
// the row's old message up instead of clearing it (no message reaches it).
void ClearFrom(int column, int row) {
  const platform::console::Rect window = platform::console::Window();
  const bool last_row = window.top + row - 1 == window.bottom;
  toolkit::WriteAt(column, row,
                   std::string(window.right - window.left + 2 - column - last_row, ' '));
}

// A message naming an answer in double quotes, by its start. Built by
// appending: g++ 12 warns (-Wrestrict) about "lit" + string in Release.
std::string Message(std::string_view before, std::string_view answer,
                    std::string_view after) {
  std::string text(before);
  text += '"';
  text.append(answer.substr(0, kShownAnswer));
  text.append(after);
  return text;
}

// The value an answer gives its field, or the message that says why it
// cannot be used. A host path ("/srv/bbs/MAX") is stored as its DOS path on
// the drive whose root is its deepest ancestor, since every later use of
// the setting is a DOS path.
std::string Settle(const Question& question, const std::string& answer,
                   std::string* value) {
  *value = answer.substr(0, question.kept);
  if (question.kind == Kind::kCommand) return "";
  if (question.kind == Kind::kPlatform) {
    // The whole answer counts, blanks around it aside: "DOSX" is no DOS cut
    // to three characters.
    const size_t first = answer.find_first_not_of(' ');
    const std::string trimmed =
        first == std::string::npos
            ? std::string()
            : answer.substr(first, answer.find_last_not_of(' ') - first + 1);
    *value = platform::cp437::UpperAscii(trimmed);
    if (IsKnownPlatform(*value)) return "";
    std::string message = "Plattform \"" + trimmed.substr(0, kShownPlatform);
    message += "\" gibt es nicht (DOS, OS2, UNX)! <ENTER> für weiter..."_cp;
    return message;
  }
  if (!value->empty() && value->front() == '/') {
    std::string host_dos_path, dos_path;
    if (!platform::dos::DosPathOfHost(platform::cp437::ToUtf8(*value), &host_dos_path) ||
        !platform::cp437::FromUtf8(host_dos_path, &dos_path))
      return Message("", *value,
                     "\" liegt auf keinem Laufwerk! <ENTER> für weiter..."_cp);
    *value = dos_path.substr(0, question.kept);
  }
  *value = platform::cp437::UpperAscii(*value);
  if (question.kind == Kind::kMaxDir && !value->empty()) {
    // The Maximus directory's drive is the one whose links are followed.
    ToolParameters().MaxDir = *value;
    TrustMaxDirDrive();
    if (!DirectoryExists(*value))
      return Message("Directory ", *value, "\" gibt es nicht! <ENTER> für weiter..."_cp);
  }
  return "";
}

}  // namespace

bool AskToolParameters() {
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
    // Asked until the answer can be used; ESC at the question or at its
    // message leaves the set-up.
    for (;;) {
      toolkit::WriteAt(2, question.row, question.prompt);
      const std::optional<std::string> answer = platform::console::ReadAnswer();
      if (!answer) return false;
      std::string value;
      const std::string message = Settle(question, *answer, &value);
      if (message.empty()) {
        parameters.*question.field = value;
        break;
      }
      toolkit::WriteAt(kMessageColumn, kMessageRow, message);
      if (!platform::console::WaitForEnter(/*escape_leaves=*/true)) return false;
      ClearFrom(kMessageColumn, kMessageRow);
      ClearFrom(kAnswerColumn, question.row);
    }
  }
  return true;
}

bool ConfirmParameterSave() {
  toolkit::WriteAt(
      2, 12,
      " Daten werden in Datei CALDERN.PAR abgespeichert. <ENTER> für weiter..."_cp);
  // Whatever is typed before ENTER is not used.
  return platform::console::WaitForEnter(/*escape_leaves=*/true);
}

}  // namespace settings
