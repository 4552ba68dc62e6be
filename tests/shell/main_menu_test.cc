// CALDERN's main menu on the headless console, against real files in a
// temporary drive tree. The launcher's programs are started for real:
// COMSPEC names a small shell script that writes each command tail it gets
// to a log, so a test sees which action ran and with what.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/console/mouse_driver.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"
#include "shell/caldern.h"
#include "shell/main_menu.h"
#include "tests/support/drive_tree.h"
#include "tests/support/module_resets.h"
#include "tests/support/screen_cells.h"
#include "toolkit/key_codes.h"
#include "toolkit/screen_stack.h"
#include "toolkit/start.h"

namespace {

namespace console = platform::console;
namespace headless = platform::headless;
namespace fs = std::filesystem;
using test_support::AttributeRun;
using test_support::Repeated;
using namespace platform::literals;

const char kSilt[] = "/C C:\\MAX\\SILT.EXE MAX ";
const char kFb[] = "/C C:\\MAX\\FB.EXE ";
const char kMax[] = "/C C:\\MAX\\MAX.EXE ";

std::string Edit(const char* control_file) {
  return std::string("/C C:\\EDIT C:\\MAX\\") + control_file;
}

// The stand-in command interpreter: logs its tail and, when asked to,
// removes a directory, as a sysop's shell might while the menu waits.
const char kRecorder[] =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$1\" >> \"${0%/*}/calls.log\"\n"
    "if [ -n \"$CALDERN_TEST_REMOVE\" ]; then rm -r \"$CALDERN_TEST_REMOVE\"; fi\n";

// Saves an environment variable and puts it back at the end of the test.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() : drives_("CF"), comspec_("COMSPEC", drives_.Top() + "/comspec") {
    headless::Start();
    platform::ThrowOnEnd();
    test_support::ResetAllModules();
    settings::ToolParameterSet& parameters = settings::ToolParameters();
    parameters.Platform = "DOS";
    parameters.EditorPath = "C:\\EDIT";
    parameters.MaxDir = "C:\\MAX";
    parameters.CdListDir = "C:\\!MAXFILE";
    drives_.MakeDirectory('C', "MAX");
    drives_.MakeDirectory('C', "!MAXFILE");
    drives_.MakeDirectory('C', "MAX/UPLOAD");

    const std::string recorder = drives_.Top() + "/comspec";
    std::ofstream(recorder) << kRecorder;
    fs::permissions(recorder, fs::perms::owner_all);
  }
  ~MainMenuTest() override { platform::SetEndHook(nullptr); }

  // Runs the menu through the script. When the script is used up the wait
  // for a choice fails loudly, and the screen shows the menu as it waits.
  static void RunUntilWaiting() {
    toolkit::Start();
    EXPECT_THROW(shell::MainMenu(), headless::HeadlessInputExhausted);
  }

  // The command tails the stand-in interpreter was started with, in order.
  std::vector<std::string> Calls() const {
    std::ifstream log(drives_.Top() + "/calls.log");
    std::vector<std::string> calls;
    for (std::string line; std::getline(log, line);) calls.push_back(line);
    return calls;
  }

  test_support::DriveTree drives_;
  ScopedVariable comspec_;
};

struct ScreenText {
  int column, row;  // absolute
  std::string text;
  uint8_t attribute;
};

// The menu as the sysop sees it, by absolute screen position.
std::vector<ScreenText> MenuScreen(const std::string& platform_name) {
  std::string title = std::string(14, ' ') + "Caldern  OS/2";
  title.resize(74, ' ');
  return {
      {4, 3, title, 0x71},
      {4, 4,
       "  Ermöglicht das komfortable ändern einiger Features von MAXIMUS für "_cp +
           platform_name + "  ",
       0x71},
      {4, 9, " 1 - Menus ändern"_cp, 0x1F},
      {51, 9, " 2 - MSG-Area ändern"_cp, 0x1F},
      {4, 10, " 3 - Filearea ändern"_cp, 0x1F},
      {51, 10, " 4 - Protokoll ändern"_cp, 0x1F},
      {4, 11, " 5 - LanguageFile ändern"_cp, 0x1F},
      {51, 11, " 6 - Colours ändern"_cp, 0x1F},
      {4, 12, " 7 - Reader ändern"_cp, 0x1F},
      {51, 12, " 8 - MAX.CTL ändern"_cp, 0x1F},
      {4, 13, " 9 - SILT-Compiler aufrufen", 0x1F},
      {51, 13, " 0 - ABBRUCH", 0x1F},
      {4, 16, " A - CD-ROM einlesen       (SILT wird danach automatisch aufgerufen!!)",
       0x1F},
      {4, 17, " B - Lokaler Download (Programm von MAXIMUS auf Platte/DISK kopieren.)",
       0x1F},
      {4, 18, " C - Lokaler Upload  (Programm von Platte/Disk nach MAXIMUS kopieren.)",
       0x1F},
      {4, 19, " D - MAXIMUS starten und Lokal-Login machen", 0x1F},
      {4, 20, " E - FB aufrufen nach Einlesen der CD (A), oder nach Upload (C))", 0x1F},
      {2, 21, std::string(78, static_cast<char>(196)), 0x1F},
      {4, 22, "   Ihre Eingabe : ", 0x1F},
  };
}

void ExpectMenuShown(const std::string& platform_name = "DOS") {
  for (const ScreenText& t : MenuScreen(platform_name)) {
    const int last = t.column + static_cast<int>(t.text.size()) - 1;
    EXPECT_EQ(headless::RowText(t.row, t.column, last), t.text) << "row " << t.row;
    EXPECT_EQ(AttributeRun(t.row, t.column, last),
              Repeated(t.attribute, static_cast<int>(t.text.size())))
        << "row " << t.row;
  }
  // The frame, and the rows the menu leaves blank.
  EXPECT_EQ(headless::CharAt(1, 1), 201);
  EXPECT_EQ(headless::CharAt(80, 24), 188);
  for (int row : {2, 5, 6, 7, 8, 14, 15, 23}) {
    EXPECT_EQ(headless::RowText(row, 2, 79), std::string(78, ' ')) << "row " << row;
    EXPECT_EQ(AttributeRun(row, 2, 79), Repeated(0x1F, 78)) << "row " << row;
  }
  // The cursor behind the prompt, the pointer shown on column 13, row 13.
  const console::Rect window = console::Window();
  EXPECT_EQ(window.left + console::CursorColumn() - 1, 22);
  EXPECT_EQ(window.top + console::CursorRow() - 1, 22);
  const platform::mouse_driver::Pointer pointer = platform::mouse_driver::PointerState();
  EXPECT_TRUE(pointer.shown);
  EXPECT_EQ(pointer.x, 96);
  EXPECT_EQ(pointer.y, 96);
}

// The whole screen blank in the start attribute, as ResetScreen leaves it.
void ExpectScreenReset() {
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(headless::RowText(row), std::string(80, ' ')) << "row " << row;
    EXPECT_EQ(AttributeRun(row, 1, 80), Repeated(0x07, 80)) << "row " << row;
  }
}

TEST_F(MainMenuTest, TheMenuShowsItsTextsInTheirPlacesAndColours) {
  RunUntilWaiting();
  ExpectMenuShown();
  // Row 25 keeps what the start-up left.
  EXPECT_EQ(AttributeRun(25, 1, 80), Repeated(0x0F, 80));
}

// A CALDERN.PAR edited by hand to a platform of no known Maximus: it shows
// in the second line; the choices that end in a program of Maximus say so
// on the prompt row and start nothing, and ENTER gives the menu back; the
// editor still starts.
TEST_F(MainMenuTest, AnUnknownPlatformIsToldAtTheChoicesThatStartMaximus) {
  for (const char* platform_name : {"XY", "dos", "X"}) {
    settings::ToolParameters().Platform = platform_name;
    const std::string told =
        "Plattform " + std::string(platform_name) +
        ": kein Maximus-Programm zum Starten! <ENTER> für weiter..."_cp;
    for (const char* key : {"9", "a", "C", "D", "E"}) {
      SCOPED_TRACE(std::string(platform_name) + ", key " + key);
      for (bool enter : {false, true}) {
        headless::Start();
        toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
        headless::Keys(key);
        if (enter) headless::Line("");
        RunUntilWaiting();
        if (enter)
          ExpectMenuShown(platform_name);
        else
          EXPECT_EQ(headless::RowText(22, 4, 3 + static_cast<int>(told.size())), told);
      }
    }
  }
  EXPECT_TRUE(Calls().empty());
  headless::Start();
  headless::Keys("1");
  RunUntilWaiting();
  EXPECT_EQ(Calls(), std::vector<std::string>{Edit("menus.ctl")});
}

TEST_F(MainMenuTest, EveryChoiceKeyRunsItsAction) {
  struct Case {
    const char* keys;
    std::vector<std::string> calls;
  } cases[] = {
      {"1", {Edit("menus.ctl")}},
      {"2", {Edit("msgarea.ctl")}},
      {"3", {Edit("filearea.ctl")}},
      {"4", {Edit("protocol.ctl")}},
      {"5", {Edit("language.ctl")}},
      {"6", {Edit("colours.ctl")}},
      {"7", {Edit("reader.ctl")}},
      {"8", {Edit("max.ctl")}},
      {"9", {kSilt}},
      {"D", {kMax}},
      {"d", {kMax}},  // a small letter is its capital
      {"E", {kFb}},
      {"e", {kFb}},
  };
  for (const Case& c : cases) {
    fs::remove(drives_.Top() + "/calls.log");
    headless::Start();
    toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
    headless::Keys(c.keys);
    RunUntilWaiting();
    EXPECT_EQ(Calls(), c.calls) << "key " << c.keys;
    // Back from the action the menu is drawn anew: a new pass.
    ExpectMenuShown();
  }
}

TEST_F(MainMenuTest, ZeroEndsTheMenuWithTheScreenReset) {
  headless::Keys("0");
  toolkit::Start();
  shell::MainMenu();
  ExpectScreenReset();
  EXPECT_TRUE(Calls().empty());
}

TEST_F(MainMenuTest, AClickOnTheZeroEndsTheMenuWithTheScreenReset) {
  headless::Mouse(52, 13, 1);
  toolkit::Start();
  shell::MainMenu();
  ExpectScreenReset();
  EXPECT_FALSE(platform::mouse_driver::PointerState().shown);
}

TEST_F(MainMenuTest, ALeftClickOnADigitOrLetterChoosesIt) {
  struct Case {
    int column, row;
    std::vector<std::string> calls;
  } cases[] = {
      {5, 9, {Edit("menus.ctl")}},
      {52, 9, {Edit("msgarea.ctl")}},
      {5, 12, {Edit("reader.ctl")}},
      {52, 12, {Edit("max.ctl")}},
      {5, 13, {kSilt}},
      {5, 19, {kMax}},
      {5, 20, {kFb}},
  };
  for (const Case& c : cases) {
    fs::remove(drives_.Top() + "/calls.log");
    headless::Start();
    toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
    headless::Mouse(c.column, c.row, 1);
    RunUntilWaiting();
    EXPECT_EQ(Calls(), c.calls) << "column " << c.column << ", row " << c.row;
    ExpectMenuShown();
  }
}

TEST_F(MainMenuTest, ClicksBesideAChoiceOrWithOtherButtonsChooseNothing) {
  struct Case {
    int column, row, buttons;
    const char* why;
  } cases[] = {
      {6, 9, 1, "the blank after the digit"},
      {4, 9, 1, "the blank before it"},
      {10, 9, 1, "the text of the line"},
      {5, 9, 2, "the right button"},
      {5, 9, 3, "both buttons"},
      {5, 14, 1, "the row below the last digit of the column"},
      {52, 14, 1, "below the 0"},
  };
  for (const Case& c : cases) {
    headless::Start();
    toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
    headless::Mouse(c.column, c.row, c.buttons);
    RunUntilWaiting();
    EXPECT_TRUE(Calls().empty()) << c.why;
    EXPECT_EQ(headless::RowText(9, 4, 20), " 1 - Menus ändern"_cp) << c.why;
  }
}

TEST_F(MainMenuTest, HoldingTheLeftButtonWhileMovingOntoAChoiceChoosesIt) {
  headless::Mouse(7, 9, 1);
  headless::Mouse(6, 9, 1);
  headless::Mouse(5, 9, 1);
  RunUntilWaiting();
  EXPECT_EQ(Calls(), std::vector<std::string>{Edit("menus.ctl")});
}

TEST_F(MainMenuTest, APressAndItsReleaseInOneReadStillChoose) {
  headless::MouseBurst({{5, 13, 1}, {5, 13, 0}});
  RunUntilWaiting();
  EXPECT_EQ(Calls(), std::vector<std::string>{kSilt});
}

TEST_F(MainMenuTest, AKeyThatIsNoChoiceAloneOnlyWritesTheTextsAgain) {
  struct Case {
    std::string keys;
    const char* why;
  } cases[] = {
      {"f", "a small letter after E"},
      {"F", "a capital after E"},
      {"Z", "the last letter"},
      {"\r", "ENTER"},
      {"\x1b", "ESC"},
      {"\x03", "Ctrl+C, which the terminal delivers as a character"},
      {std::string(1, static_cast<char>(132)), "a small a umlaut: only a to z change"},
  };
  for (const Case& c : cases) {
    headless::Start();
    toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
    // The pointer moved away first: writing the texts again does not set
    // the mouse up again, so it stays where the sysop left it.
    headless::Mouse(30, 15, 0);
    headless::Keys(c.keys);
    RunUntilWaiting();
    EXPECT_TRUE(Calls().empty()) << c.why;
    EXPECT_EQ(platform::mouse_driver::PointerState().x, 8 * 29) << c.why;
    EXPECT_EQ(headless::RowText(22, 4, 21), "   Ihre Eingabe : ") << c.why;
    EXPECT_EQ(AttributeRun(3, 4, 77), Repeated(0x71, 74)) << c.why;
  }
}

TEST_F(MainMenuTest, AKeyThatIsNoChoiceWithAnotherTypedAheadEndsTheMenu) {
  struct Case {
    std::string keys;
    uint8_t left_unread;
    const char* why;
  } cases[] = {
      {"f0", '0', "the second key stays unread"},
      {"x1", '1', "even a choice typed ahead"},
      {std::string{'\0', 59} + "x1", '1', "F1 is one key: x then ends with 1 behind it"},
  };
  for (const Case& c : cases) {
    headless::Start();
    toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
    headless::Keys(c.keys);
    toolkit::Start();
    shell::MainMenu();
    EXPECT_TRUE(Calls().empty()) << c.why;
    EXPECT_TRUE(console::KeyPressed()) << c.why;
    EXPECT_EQ(console::ReadKey(), c.left_unread) << c.why;
    // The menu is left as it stood; the end of the program resets it.
    EXPECT_EQ(headless::RowText(13, 51, 62), " 0 - ABBRUCH") << c.why;
  }
}

// Every extended key of the key table, and those the PC had without an
// entry there (F11, F12, Shift+Tab, Ctrl+PgUp), alone or held down so that
// several arrive in one read: the texts again, the menu still waiting.
TEST_F(MainMenuTest, CursorAndFunctionKeysAreOneKeyThatIsNoChoice) {
  std::vector<uint8_t> scan_codes = {133, 134, 15, 132};
  for (int scan = 1; scan < 256; ++scan)
    if (toolkit::KeyCodeOfScanCode(static_cast<uint8_t>(scan)) != 0)
      scan_codes.push_back(static_cast<uint8_t>(scan));
  for (uint8_t scan : scan_codes) {
    SCOPED_TRACE(testing::Message() << "scan code " << int{scan});
    const std::string key{'\0', static_cast<char>(scan)};
    for (const std::string& keys : {key, key + key + key}) {
      headless::Start();
      toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
      headless::Mouse(30, 15, 0);
      headless::Keys(keys);
      RunUntilWaiting();
      EXPECT_TRUE(Calls().empty());
      EXPECT_EQ(headless::RowText(22, 4, 21), "   Ihre Eingabe : ");
      EXPECT_EQ(headless::RowText(13, 51, 62), " 0 - ABBRUCH");
    }
  }
}

// An area 5 whose directory, read from column 25 of the fourth line after
// "Area 5", is C:\MAX\FILE\TOOLS.
class UploadChoiceTest : public MainMenuTest {
 protected:
  UploadChoiceTest() {
    drives_.WriteFile('C', "MAX/filearea.ctl",
                      "Area 5\r\n"
                      "         FileAccess      NORMAL\r\n"
                      "\r\n"
                      "         FileInfo        Werkzeuge\r\n"
                      "Download                FILE\\TOOLS\\\r\n"
                      "End Area\r\n");
    drives_.MakeDirectory('C', "MAX/FILE/TOOLS");
    drives_.WriteFile('F', "TOOL.ZIP", "zip");
  }
};

TEST_F(UploadChoiceTest, AnUploadThatCopiedStartsFb) {
  headless::Keys("c");
  headless::Line("F:\\TOOL.ZIP");
  headless::Line("Ein Werkzeug");
  headless::Line("5");
  RunUntilWaiting();
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/TOOLS/TOOL.ZIP"), "zip");
  EXPECT_EQ(Calls(), std::vector<std::string>{kFb});
  ExpectMenuShown();
}

// A download or upload left with ESC at any question, or at the message
// about a wrong answer, copies nothing and starts nothing: the menu is drawn
// anew and the program goes on.
TEST_F(UploadChoiceTest, ADialogueLeftWithEscapeGivesTheMenuBack) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // the choice, answers, then ESC
  } cases[] = {
      {"upload, source", {"C", "F:\\TO\x1b"}},
      {"upload, description", {"C", "F:\\TOOL.ZIP\r", "Werk\x1b"}},
      {"upload, area", {"C", "F:\\TOOL.ZIP\r", "Werkzeug\r", "5\x1b"}},
      {"upload, message about the area",
       {"C", "F:\\TOOL.ZIP\r", "Werkzeug\r", "drei\r", "\x1b"}},
      {"download, area", {"B", "C:\\MAX\x1b"}},
      {"download, file", {"B", "F:\r", "TOOL\x1b"}},
      {"download, target", {"B", "F:\r", "TOOL.ZIP\r", "C:\\MAX\x1b"}},
      {"download, message about the target", {"B", "F:\r", "TOOL.ZIP\r", "Q:\r", "\x1b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::Start();
    toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
    for (const std::string& line : c.lines) headless::Keys(line);
    RunUntilWaiting();
    EXPECT_TRUE(Calls().empty());
    ExpectMenuShown();
    EXPECT_FALSE(drives_.Exists('C', "MAX/FILE/TOOLS/TOOL.ZIP"));
    EXPECT_FALSE(drives_.Exists('C', "MAX/TOOL.ZIP"));
  }
}

TEST_F(MainMenuTest, AnImportStartsSiltAndThenFb) {
  drives_.WriteFile('C', "MAX/filearea.ctl", "");
  drives_.WriteFile('F', "GAMES/FILES.BBS", "DOOM.ZIP  Spiel\r\n");
  headless::Keys("a");
  headless::Line("f");
  headless::Line("20");
  headless::Line("cd1");
  headless::Line("");
  headless::Line("C:\\MAX\\UPLOAD\\");
  headless::Line("");  // ENTER after the summary
  RunUntilWaiting();
  EXPECT_TRUE(drives_.Exists('C', "!MAXFILE/20/FILES.BBS"));
  EXPECT_EQ(Calls(), (std::vector<std::string>{kSilt, kFb}));
}

TEST_F(MainMenuTest, AnImportLeftWithEscStartsNothing) {
  drives_.WriteFile('C', "MAX/filearea.ctl", "");
  drives_.WriteFile('F', "GAMES/FILES.BBS", "DOOM.ZIP  Spiel\r\n");
  headless::Keys("a");
  headless::Line("f");
  headless::Keys("\x1b");  // at the first area number
  RunUntilWaiting();
  EXPECT_FALSE(drives_.Exists('C', "!MAXFILE/20"));
  EXPECT_TRUE(Calls().empty());
  ExpectMenuShown();
}

TEST_F(MainMenuTest, ADownloadCopiesAndStartsNothing) {
  drives_.WriteFile('C', "MAX/FILE/TOOLS/TOOL.ZIP", "zip");
  headless::Keys("B");
  headless::Line("C:\\MAX\\FILE\\TOOLS");
  headless::Line("TOOL.ZIP");
  headless::Line("F:");
  RunUntilWaiting();
  EXPECT_EQ(drives_.ReadFile('F', "TOOL.ZIP"), "zip");
  EXPECT_TRUE(Calls().empty());
  ExpectMenuShown();
}

// The whole run, from the toolkit's start-up to the end, with the parameter
// file in the start directory so that no set-up screen is asked.
class CaldernRunTest : public MainMenuTest {
 protected:
  CaldernRunTest() {
    drives_.WriteFile('C', "WORK/CALDERN.PAR",
                      "DOS\r\nC:\\EDIT\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
    EXPECT_EQ(platform::dos::ChangeDirectory("C:\\WORK"), 0);
    settings::ResetToolParameters();
  }
};

TEST_F(CaldernRunTest, ARunEndsInTheStartDirectoryWithTheScreenReset) {
  headless::Keys("9");  // SILT leaves C:\MAX current
  headless::Keys("0");
  EXPECT_EQ(shell::RunCaldern(), 0);
  EXPECT_EQ(shell::StartDirectory(), "C:\\WORK");
  EXPECT_EQ(platform::dos::CurrentDirectory(), "C:\\WORK");
  EXPECT_EQ(settings::ToolParameters().MaxDir, "C:\\MAX");
  EXPECT_EQ(Calls(), std::vector<std::string>{kSilt});
  ExpectScreenReset();
  EXPECT_EQ(toolkit::ScreenStackDepth(), 1);
}

TEST_F(CaldernRunTest, ATypedAheadEndGoesBackToTheStartDirectoryToo) {
  headless::Keys("9");
  headless::Keys("x0");
  EXPECT_EQ(shell::RunCaldern(), 0);
  EXPECT_EQ(platform::dos::CurrentDirectory(), "C:\\WORK");
  ExpectScreenReset();
}

TEST_F(CaldernRunTest, AStartDirectoryRemovedMeanwhileEndsWithARuntimeError) {
  // The sysop's editor removes the directory CALDERN was started in.
  ScopedVariable remove("CALDERN_TEST_REMOVE", drives_.HostPath('C', "WORK"));
  headless::Keys("1");
  headless::Keys("0");
  try {
    shell::RunCaldern();
    ADD_FAILURE() << "the run went on";
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 3);
    EXPECT_EQ(ended.report, "Runtime error 3 at ChDir C:\\WORK");
  }
  EXPECT_FALSE(drives_.Exists('C', "WORK"));
  EXPECT_EQ(Calls(), std::vector<std::string>{Edit("menus.ctl")});
}

}  // namespace
