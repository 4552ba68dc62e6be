// CALDERN's main menu: the framed window with its fifteen choices, the wait
// for a key or a left click on a choice's digit or letter, and the dispatch
// of the choice to its action.
#include "shell/main_menu.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "fileareas/cd_areas.h"
#include "fileareas/local_download.h"
#include "fileareas/local_upload.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"
#include "shell/launcher.h"
#include "shell/program_report.h"
#include "toolkit/mouse/mouse.h"
#include "toolkit/text_output.h"
#include "toolkit/windows.h"

namespace shell {
namespace {

namespace console = platform::console;
using namespace platform::literals;

constexpr int kWhite = 15;
constexpr int kBlue = 1;
constexpr int kLightGrey = 7;
constexpr int kMenuSlot = 1;
constexpr int kDoubleFrame = 2;
constexpr uint8_t kHorizontalLine = 196;
constexpr size_t kTitleWidth = 74;
// Driver position (100, 100): screen column 13, row 13.
constexpr uint16_t kPointerStart = 100;

struct MenuText {
  int column, row;  // within the menu window
  std::string text;
};

std::string TitleLine() {
  std::string line = std::string(14, ' ') + "Caldern" + std::string(2, ' ') + "OS/2";
  line.resize(kTitleWidth, ' ');
  return line;
}

// The texts below the two title lines, white on blue, in the order written.
const std::vector<MenuText>& ChoiceTexts() {
  static const std::vector<MenuText> texts = {
      {3, 8, " 1 - Menus ändern"_cp},
      {50, 8, " 2 - MSG-Area ändern"_cp},
      {3, 9, " 3 - Filearea ändern"_cp},
      {50, 9, " 4 - Protokoll ändern"_cp},
      {3, 10, " 5 - LanguageFile ändern"_cp},
      {50, 10, " 6 - Colours ändern"_cp},
      {3, 11, " 7 - Reader ändern"_cp},
      {50, 11, " 8 - MAX.CTL ändern"_cp},
      {3, 12, " 9 - SILT-Compiler aufrufen"},
      {50, 12, " 0 - ABBRUCH"},
      {3, 15, " A - CD-ROM einlesen       (SILT wird danach automatisch aufgerufen!!)"},
      {3, 16, " B - Lokaler Download (Programm von MAXIMUS auf Platte/DISK kopieren.)"},
      {3, 17, " C - Lokaler Upload  (Programm von Platte/Disk nach MAXIMUS kopieren.)"},
      {3, 18, " D - MAXIMUS starten und Lokal-Login machen"},
      {3, 19, " E - FB aufrufen nach Einlesen der CD (A), oder nach Upload (C))"},
      {1, 20, std::string(78, static_cast<char>(kHorizontalLine))},
      {3, 21, "   Ihre Eingabe : "},
  };
  return texts;
}

// The cell of each choice's digit or letter in driver units (8 per cell,
// 0 at the top left), in the order the wait tests them.
struct HitRow {
  uint16_t x, y;
  uint8_t choice;
};
constexpr std::array<HitRow, 15> kHitTable = {{
    {32, 64, '1'},
    {32, 72, '3'},
    {32, 80, '5'},
    {32, 88, '7'},
    {32, 96, '9'},
    {32, 120, 'A'},
    {32, 128, 'B'},
    {32, 136, 'C'},
    {32, 144, 'D'},
    {32, 152, 'E'},
    {408, 64, '2'},
    {408, 72, '4'},
    {408, 80, '6'},
    {408, 88, '8'},
    {408, 96, '0'},
}};

// An import left with ESC wrote nothing for SILT and FB to work on.
void ImportThenCompile() {
  const fileareas::ImportReport import = fileareas::ImportCdRom();
  if (!import.made) return;
  RunSilt();
  RunFBForNewAreas(import.areas);
  ShowProgramReport();
}

// FB lists only an upload that was made.
void UploadThenBuild() {
  if (fileareas::LocalUpload() == fileareas::CopyResult::kCopied) RunFB();
  ClearProgramReport();
}

struct DispatchRow {
  uint8_t choice;
  void (*action)();
  // The choice ends in a program of Maximus, which only a known platform
  // names: with another one it is refused before anything is done.
  bool runs_maximus = false;
};
// Choice 0 has no row: it ends the menu.
constexpr std::array<DispatchRow, 14> kDispatchTable = {{
    {'1', [] { EditControlFile("menus.ctl"); }},
    {'2', [] { EditControlFile("msgarea.ctl"); }},
    {'3', [] { EditControlFile("filearea.ctl"); }},
    {'4', [] { EditControlFile("protocol.ctl"); }},
    {'5', [] { EditControlFile("language.ctl"); }},
    {'6', [] { EditControlFile("colours.ctl"); }},
    {'7', [] { EditControlFile("reader.ctl"); }},
    {'8', [] { EditControlFile("max.ctl"); }},
    {'9',
     [] {
       RunSilt();
       ShowProgramReport();
     },
     true},
    {'A', ImportThenCompile, true},
    {'B', [] { fileareas::LocalDownload(); }},
    {'C', UploadThenBuild, true},
    {'D', StartMaximusLocal, true},
    {'E',
     [] {
       RunFB();
       ShowProgramReport();
     },
     true},
}};

// A CALDERN.PAR edited by hand to a platform the launcher knows no program
// for: said on the prompt row, where the choice would otherwise do nothing.
void RefuseUnknownPlatform() {
  std::string shown = settings::ToolParameters().Platform;
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  toolkit::WriteAt(3, 21,
                   "Plattform " + shown +
                       ": kein Maximus-Programm zum Starten! <ENTER> für weiter..."_cp);
  console::WaitForEnter();
}

constexpr uint8_t kEndChoice = '0';
// What the wait gives for an extended key: its zero, the scan code read.
constexpr uint8_t kExtendedKey = 0;

bool IsChoice(uint8_t key) {
  return key == kEndChoice ||
         std::any_of(kDispatchTable.begin(), kDispatchTable.end(),
                     [key](const DispatchRow& row) { return row.choice == key; });
}

void SetTitleColours() {
  toolkit::SetBackgroundColour(kLightGrey);
  toolkit::SetTextColour(kBlue);
}

void WriteMenuTexts() {
  // Decoded into CP437 once: the texts are written again after every key
  // that is no choice.
  static const std::string introduction =
      "  Ermöglicht das komfortable ändern einiger Features von MAXIMUS für "_cp;
  toolkit::WriteAt(3, 2, TitleLine());
  toolkit::WriteAt(3, 3, introduction + settings::ToolParameters().Platform + "  ");
  toolkit::SetBackgroundColour(kBlue);
  toolkit::SetTextColour(kWhite);
  for (const MenuText& line : ChoiceTexts())
    toolkit::WriteAt(line.column, line.row, line.text);
}

// One pass's set-up: mouse, window, colours, pointer, texts.
void OpenMenu() {
  toolkit::MouseReset();
  toolkit::OpenWindow(kMenuSlot, 1, 1, 80, 24, kDoubleFrame, kWhite, kBlue, "", "");
  SetTitleColours();
  toolkit::MouseSetPosition(kPointerStart, kPointerStart);
  toolkit::MouseSetSensitivity();
  toolkit::MouseShow();
  WriteMenuTexts();
}

// A left click on a choice's cell wins over a waiting key. Each row reads
// the driver afresh, three calls a row, as the old loop did.
uint8_t WaitForChoice() {
  for (;;) {
    for (const HitRow& row : kHitTable) {
      const uint16_t x = toolkit::MouseX();
      const uint16_t y = toolkit::MouseY();
      const bool left_alone = toolkit::MouseLeftPressed();
      if (x == row.x && y == row.y && left_alone) {
        toolkit::MouseHide();
        console::ClearWindow();
        return row.choice;
      }
    }
    if (console::KeyPressed()) {
      // Only a to z are turned into capitals, as the old UpCase did.
      const uint8_t key = console::ReadKey();
      if (key == kExtendedKey) {
        console::ReadKey();  // its scan code: the two codes are one key
        return kExtendedKey;
      }
      return key >= 'a' && key <= 'z' ? static_cast<uint8_t>(key - 'a' + 'A') : key;
    }
  }
}

void RunChoice(uint8_t choice) {
  platform::dos::OperationScope operation;  // what it reads is kept for it alone
  for (const DispatchRow& row : kDispatchTable) {
    if (row.choice != choice) continue;
    if (row.runs_maximus &&
        !settings::IsKnownPlatform(settings::ToolParameters().Platform))
      return RefuseUnknownPlatform();
    row.action();
  }
}

}  // namespace

void MainMenu() {
  for (;;) {
    OpenMenu();
    uint8_t choice = WaitForChoice();
    while (!IsChoice(choice)) {
      // An ordinary key that is no choice with another one already behind
      // it ends the menu; alone, it only brings the texts back over whatever
      // is on the screen. A cursor, function or editing key is one key of
      // two codes, and one that is no choice: the texts again, never the
      // end, however many of them a held key sends.
      if (choice != kExtendedKey && console::KeyPressed()) return;
      SetTitleColours();
      WriteMenuTexts();
      choice = WaitForChoice();
    }
    if (choice == kEndChoice) {
      console::ClearWindow();
      ResetScreen();
      return;
    }
    RunChoice(choice);
  }
}

void ResetScreen() {
  toolkit::FullScreenWindow();
  // The start attribute without its blink bit, as the old NormVideo gave it.
  console::SetAttribute(console::kStartAttribute & 0x7F);
  console::ClearWindow();
}

}  // namespace shell
