// The installer's one pass: the question about a kept parameter file, the
// set-up screen, the parameter file in MaxDir, the copy list, the directory
// steps and the closing lines.
#include <array>
#include <string>

#include "installer/caldinst.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/program_end.h"
#include "shell/file_checks.h"
#include "shell/tool_parameters.h"
#include "toolkit/screen_stack.h"
#include "toolkit/text_output.h"
#include "toolkit/windows.h"

namespace installer {
namespace {

namespace console = platform::console;
namespace dos = platform::dos;
using namespace platform::literals;

constexpr std::string_view kParameterFile = "CALDERN.PAR";

struct ScreenLine {
  int row;
  std::string text;
};

// True when the set-up is to run: there was no parameter file in the current
// directory, or the sysop had it deleted. Any other answer keeps the file.
bool MakeRoomForNewSettings() {
  while (shell::FileExists(kParameterFile)) {
    toolkit::WriteAt(
        5, 13, "CALDERN.PAR existiert bereits. Soll sie gelöscht werden (J/N)?: "_cp);
    const std::string answer = console::ReadLine();
    if (answer.empty() || (answer[0] != 'J' && answer[0] != 'j')) return false;
    // Tested again afterwards: a case variant beside it (caldern.par) is a
    // parameter file of its own on the host and is asked about in turn.
    if (int error = dos::DeleteFile(kParameterFile); error != dos::kOk)
      platform::RuntimeError(error, dos::PlaceOf("Delete", kParameterFile));
  }
  return true;
}

// The set-up screen and the new parameter file, straight into MaxDir.
void AskAndWriteSettings() {
  shell::AskToolParameters();
  const shell::ToolParameterSet& parameters = shell::ToolParameters();
  // The notice stands below the confirmation line, where neither covers the
  // other, and a long MaxDir wraps into a free row.
  toolkit::WriteAt(2, 14,
                   " Momentchen, ich muß die Dateien noch nach "_cp + parameters.MaxDir +
                       " kopieren .....");
  shell::ConfirmParameterSave();
  shell::WriteParameterFile(parameters.MaxDir + "\\" + std::string(kParameterFile));
}

// Source from the current directory, destination in MaxDir under the same
// name, joined as they stand (a MaxDir ending in a backslash keeps it).
void CopyDeliveredFiles() {
  const shell::ToolParameterSet& parameters = shell::ToolParameters();
  for (std::string_view listed : CopyListFor(parameters.Platform)) {
    const std::string name = DeliveredName(listed);
    CopyInstallFile(name, parameters.MaxDir + "\\" + name);
  }
}

void ShowClosingLines() {
  const std::array<ScreenLine, 4> lines = {{
      {8, " Die Installation von CALDERN ist soeben beendet worden  !"},
      {10, "   Dieses Tool wird nun einfach mit CALDERN aufgerufen "},
      {11, " OS2 oder DOS-Version wird anhand von CALDERN.PAR erkannt."},
      {20, " ENTER für weiter ... "_cp},
  }};
  console::ClearWindow();
  for (const ScreenLine& line : lines) toolkit::WriteAt(4, line.row, line.text);
}

}  // namespace

void RunCaldinst() {
  toolkit::InitColours();
  toolkit::InitWindows();
  toolkit::InitStartScreen();
  toolkit::InitCursor();
  console::ClearWindow();

  if (MakeRoomForNewSettings()) {
    AskAndWriteSettings();
  } else {
    // The kept file holds the settings of an earlier set-up: they give the
    // copy list and the directory steps their values, and the copy list
    // carries the file itself into MaxDir.
    shell::ReadParameterFile(kParameterFile);
  }
  CopyDeliveredFiles();
  shell::PrepareMaxDirectories();
  // The set-up window stays open; its inner area (or the whole screen when
  // the set-up did not run) takes the closing lines in the current colours.
  ShowClosingLines();
  console::ReadLine();
}

}  // namespace installer
