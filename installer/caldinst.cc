// The installer's one pass: the question about a kept parameter file, the
// set-up screen, the parameter file in MaxDir, the copy list, the directory
// steps and the closing lines.
#include "installer/caldinst.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "installer/copy_install_file.h"
#include "installer/copy_list.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "settings/file_checks.h"
#include "settings/setup_screen.h"
#include "settings/tool_parameters.h"
#include "settings/tool_parameters_read.h"
#include "toolkit/start.h"
#include "toolkit/text_output.h"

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
  while (settings::FileExists(kParameterFile)) {
    toolkit::WriteAt(
        5, 13, "CALDERN.PAR existiert bereits. Soll sie gelöscht werden (J/N)?: "_cp);
    const std::optional<std::string> answer = console::ReadAnswer();
    if (!answer) platform::EndProgram(0);  // ESC: nothing deleted, written or copied
    if (answer->empty() || ((*answer)[0] != 'J' && (*answer)[0] != 'j')) return false;
    // Tested again afterwards: a case variant beside it (caldern.par) is a
    // parameter file of its own on the host and is asked about in turn.
    if (int error = dos::DeleteFile(kParameterFile); error != dos::kOk)
      platform::RuntimeError(error, dos::PlaceOf("Delete", kParameterFile));
  }
  return true;
}

// The set-up screen and the new parameter file, straight into MaxDir.
// ESC at any question ends the installer with nothing written or copied.
void AskAndWriteSettings() {
  if (!settings::AskToolParameters()) platform::EndProgram(0);
  const settings::ToolParameterSet& parameters = settings::ToolParameters();
  // The notice stands below the confirmation line, where neither covers the
  // other, and a long MaxDir wraps into a free row.
  toolkit::WriteAt(2, 14,
                   " Momentchen, ich muß die Dateien noch nach "_cp + parameters.MaxDir +
                       " kopieren .....");
  if (!settings::ConfirmParameterSave()) platform::EndProgram(0);
  settings::WriteParameterFile(parameters.MaxDir + "\\" + std::string(kParameterFile));
}

// Whether a directory below MaxDir is there to take the copies: the Unix
// port's bin directory belongs to Maximus's own installation, and the
// installer makes none of its directories.
bool HasDirectory(const std::string& directory) {
  std::vector<dos::DirectoryEntry> entries;
  return dos::FindEntries(directory + "\\*.*", 0, &entries) == dos::kOk;
}

// Source from the current directory, destination in MaxDir (or the listed
// directory below it) under the same name, joined as they stand (a MaxDir
// ending in a backslash keeps it). Gives a line for each file that did not
// get there. The parameter file is no file of the delivery: the set-up has
// written it into MaxDir already, and only a kept one is carried along.
std::vector<std::string> CopyDeliveredFiles() {
  const settings::ToolParameterSet& parameters = settings::ToolParameters();
  std::vector<std::string> not_installed;
  std::string missing;  // told once, however many files it was to take
  for (std::string_view listed : CopyListFor(parameters.Platform)) {
    const size_t separator = listed.rfind('\\');
    const std::string name = DeliveredName(listed.substr(separator + 1));
    std::string target = parameters.MaxDir;
    if (separator != std::string_view::npos) {
      target += '\\';
      target += listed.substr(0, separator);
      if (target != missing && !HasDirectory(target)) {
        missing = target;
        toolkit::WriteAt(3, 21,
                         "Directory "_cp + target +
                             " fehlt! Nichts hineinkopiert. ENTER für weiter ..."_cp);
        console::WaitForEnter();
      }
      if (target == missing) {
        not_installed.push_back(name + ": nicht kopiert, " + target + " fehlt");
        continue;
      }
    }
    switch (CopyInstallFile(name, target + "\\" + name)) {
      case InstallCopy::kCopied:
        break;
      case InstallCopy::kMissing:
        if (name != kParameterFile)
          not_installed.push_back(name + ": fehlt im Lieferverzeichnis");
        break;
      case InstallCopy::kNotOpened:
        not_installed.push_back(name + ": nicht kopiert, nicht les- und schreibbar");
        break;
    }
  }
  return not_installed;
}

// The Unix port's menu is started at a shell: in the Maximus directory,
// where it finds CALDERN.PAR; without COMSPEC it starts its programs through
// the caldern-comspec copied beside it.
void ShowUnixStart() {
  const std::string& max_dir = settings::ToolParameters().MaxDir;
  std::string host, shown;
  if (dos::Resolve(max_dir, &host) != dos::kOk ||
      !platform::cp437::FromUtf8(host, &shown))
    shown = max_dir;
  toolkit::WriteAt(4, 13, " Unter Linux im Maximus-Verzeichnis starten:");
  toolkit::WriteAt(4, 14, "   cd " + shown);
  toolkit::WriteAt(4, 15, "   bin/caldern");
}

// The closing lines; what did not get into MaxDir is named below them, and
// then the first line says that the installation is not complete.
void ShowClosingLines(const std::vector<std::string>& not_installed) {
  const std::array<ScreenLine, 4> lines = {{
      {8, not_installed.empty()
              ? " Die Installation von CALDERN ist soeben beendet worden  !"
              : " Die Installation von CALDERN ist NICHT vollständig:"_cp},
      {10, "   Dieses Tool wird nun einfach mit CALDERN aufgerufen "},
      {11, " OS2 oder DOS-Version wird anhand von CALDERN.PAR erkannt."},
      {20, " ENTER für weiter ... "_cp},
  }};
  console::ClearWindow();
  for (const ScreenLine& line : lines) toolkit::WriteAt(4, line.row, line.text);
  if (settings::ToolParameters().Platform == "UNX") ShowUnixStart();
  // Rows 16 to 19 are free on every platform; a longer list ends in a count.
  constexpr size_t kShownRows = 4;
  constexpr size_t kShownWidth = 70;
  for (size_t i = 0; i < not_installed.size() && i < kShownRows; ++i) {
    std::string line = " " + not_installed[i];
    if (i + 1 == kShownRows && not_installed.size() > kShownRows)
      line = " ... und " + std::to_string(not_installed.size() - i) + " weitere Dateien";
    toolkit::WriteAt(4, 16 + static_cast<int>(i), line.substr(0, kShownWidth));
  }
}

}  // namespace

bool RunCaldinst() {
  toolkit::Start();
  console::ClearWindow();

  if (MakeRoomForNewSettings()) {
    AskAndWriteSettings();
  } else {
    // The kept file holds the settings of an earlier set-up: they give the
    // copy list and the directory steps their values, and the copy list
    // carries the file itself into MaxDir.
    settings::ReadParameterFile(kParameterFile);
  }
  settings::TrustMaxDirDrive();
  const std::vector<std::string> not_installed = CopyDeliveredFiles();
  settings::PrepareMaxDirectories();
  // The set-up window stays open; its inner area (or the whole screen when
  // the set-up did not run) takes the closing lines in the current colours.
  ShowClosingLines(not_installed);
  console::WaitForEnter();
  return not_installed.empty();
}

}  // namespace installer
