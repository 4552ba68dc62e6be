// The launcher: the command tails per platform, and the starts themselves on
// the headless console, against a stand-in command interpreter that records
// its arguments and its working directory (tests/shell/recorder).
#include "shell/launcher.h"
#include "platform/dos/dos.h"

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
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"
#include "shell/main_menu.h"
#include "tests/support/drive_tree.h"
#include "tests/support/module_resets.h"
#include "toolkit/screen_stack.h"
#include "toolkit/start.h"
#include "toolkit/windows.h"

namespace {

namespace headless = platform::headless;
namespace fs = std::filesystem;
using namespace platform::literals;

struct Settings {
  const char* platform;
  const char* editor;
  const char* max_dir;
};

void Use(const Settings& settings) {
  settings::ResetToolParameters();
  settings::ToolParameterSet& parameters = settings::ToolParameters();
  parameters.Platform = settings.platform;
  parameters.EditorPath = settings.editor;
  parameters.MaxDir = settings.max_dir;
  parameters.CdListDir = "C:\\CDLISTS";
}

struct Tails {
  std::string editor, silt, fb, max;
};

TEST(CommandTails, FollowThePlatformAndTheSettingsAsWritten) {
  const std::string long_dir = "C:\\" + std::string(120, 'D');
  struct Case {
    Settings settings;
    Tails tails;
  } cases[] = {
      // DOS: the Maximus programs' tails end in one blank.
      {{"DOS", "C:\\USR\\BIN\\NANO", "C:\\MAX"},
       {"/C C:\\USR\\BIN\\NANO C:\\MAX\\menus.ctl", "/C C:\\MAX\\SILT.EXE MAX ",
        "/C C:\\MAX\\FB.EXE ", "/C C:\\MAX\\MAX.EXE "}},
      // OS/2: RUN.EXE starts the OS/2 programs, with the directory again.
      {{"OS2", "E", "C:\\MAX"},
       {"/C E C:\\MAX\\menus.ctl", "/C C:\\MAX\\RUN SILTP.EXE MAX /D=C:\\MAX",
        "/C C:\\MAX\\RUN FBP.EXE /D=C:\\MAX", "/C C:\\MAX\\RUN MAXP /D=C:\\MAX"}},
      // Any other value, small letters too: only the editor has a tail.
      {{"dos", "E", "C:\\MAX"}, {"/C E C:\\MAX\\menus.ctl", "", "", ""}},
      {{"", "E", "C:\\MAX"}, {"/C E C:\\MAX\\menus.ctl", "", "", ""}},
      // A MaxDir ending in a backslash gives two in a row.
      {{"DOS", "E", "C:\\MAX\\"},
       {"/C E C:\\MAX\\\\menus.ctl", "/C C:\\MAX\\\\SILT.EXE MAX ",
        "/C C:\\MAX\\\\FB.EXE ", "/C C:\\MAX\\\\MAX.EXE "}},
      {{"OS2", "E", "C:\\MAX\\"},
       {"/C E C:\\MAX\\\\menus.ctl", "/C C:\\MAX\\\\RUN SILTP.EXE MAX /D=C:\\MAX\\",
        "/C C:\\MAX\\\\RUN FBP.EXE /D=C:\\MAX\\", "/C C:\\MAX\\\\RUN MAXP /D=C:\\MAX\\"}},
      // Blanks in MaxDir stay in the tails as written.
      {{"DOS", "E", "C:\\MY MAX"},
       {"/C E C:\\MY MAX\\menus.ctl", "/C C:\\MY MAX\\SILT.EXE MAX ",
        "/C C:\\MY MAX\\FB.EXE ", "/C C:\\MY MAX\\MAX.EXE "}},
      // The Unix port: its programs in bin, its control files in etc; the
      // tails name them relative to the prefix, which is current.
      {{"UNX", "vi", "C:\\VAR\\MAX"},
       {"/C vi C:\\VAR\\MAX\\etc\\menus.ctl", "/C C:\\VAR\\MAX\\bin\\silt etc/max -x -u",
        "/C C:\\VAR\\MAX\\bin\\fb -petc/max.prm -s", "/C C:\\VAR\\MAX\\bin\\max -k"}},
      {{"unx", "vi", "C:\\VAR\\MAX"}, {"/C vi C:\\VAR\\MAX\\menus.ctl", "", "", ""}},
      // A long MaxDir: the tails are built whole; RunCommand cuts them.
      {{"DOS", "E", long_dir.c_str()},
       {"/C E " + long_dir + "\\menus.ctl", "/C " + long_dir + "\\SILT.EXE MAX ",
        "/C " + long_dir + "\\FB.EXE ", "/C " + long_dir + "\\MAX.EXE "}},
  };
  for (const Case& c : cases) {
    Use(c.settings);
    const std::string what = std::string(c.settings.platform) + " " + c.settings.max_dir;
    EXPECT_EQ(shell::EditorTail("menus.ctl"), c.tails.editor) << what;
    EXPECT_EQ(shell::SiltTail(), c.tails.silt) << what;
    EXPECT_EQ(shell::FbTail(), c.tails.fb) << what;
    EXPECT_EQ(shell::MaxTail(), c.tails.max) << what;
  }
  settings::ResetToolParameters();
}

// After an import the Unix port's fb builds the new areas by name: -s would
// pass over them, since they are CD areas. Each tail stays within the 126
// characters the program receives, the names in order, none cut.
TEST(CommandTails, FbAfterAnImportNamesTheNewAreasInRunsThatFit) {
  Use({"UNX", "vi", "C:\\MAX"});
  const std::string head = "/C C:\\MAX\\bin\\fb -petc/max.prm";
  EXPECT_EQ(shell::FbTails({10, 11, 12}), std::vector<std::string>{head + " 10 11 12"});
  // No area made: the run over every area but the CD ones.
  EXPECT_EQ(shell::FbTails({}),
            std::vector<std::string>{"/C C:\\MAX\\bin\\fb -petc/max.prm -s"});

  std::vector<int> sixty;
  for (int area = 10000; area < 10060; ++area) sixty.push_back(area);
  const std::vector<std::string> tails = shell::FbTails(sixty);
  ASSERT_EQ(tails.size(), 4u);
  std::string names;
  for (const std::string& tail : tails) {
    EXPECT_LE(tail.size(), 126u) << tail;
    ASSERT_TRUE(tail.starts_with(head + " ")) << tail;
    // Full: one more name would not have fitted.
    if (&tail != &tails.back()) {
      EXPECT_GT(tail.size() + 6, 126u) << tail;
    }
    names += tail.substr(head.size());
  }
  std::string expected;
  for (int area : sixty) expected += " " + std::to_string(area);
  EXPECT_EQ(names, expected);

  // The other platforms keep their one FB run after an import.
  Use({"DOS", "vi", "C:\\MAX"});
  EXPECT_EQ(shell::FbTails({10, 11}), std::vector<std::string>{"/C C:\\MAX\\FB.EXE "});
  settings::ResetToolParameters();
}

// Saves an environment variable (or its absence) and puts it back.
class ScopedVariable {
 public:
  explicit ScopedVariable(const char* name) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
  }
  ~ScopedVariable() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  void Set(const std::string& value) { setenv(name_, value.c_str(), 1); }
  void Unset() { unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// One start as the stand-in interpreter saw it; MAXIMUS "-" when unset.
struct Start {
  std::string count, argv0, tail, directory, maximus = "-";
  bool operator==(const Start&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Start& s) {
  return out << "{argc " << s.count << ", argv0 " << s.argv0 << ", [" << s.tail << "], "
             << s.directory << ", MAXIMUS " << s.maximus << "}";
}

class LauncherScenario : public ::testing::Test {
 protected:
  LauncherScenario() : drives_("CD") {
    headless::Start();
    platform::ThrowOnEnd();
    test_support::ResetAllModules();
    Use({"DOS", "C:\\EDIT", "C:\\MAX"});
    drives_.MakeDirectory('C', "max");
    drives_.MakeDirectory('C', "work");
    drives_.MakeDirectory('D', "bin");
    // The recorder, copied onto drive D so that COMSPEC may name it either way.
    interpreter_ = drives_.HostPath('D', "bin/comspec");
    fs::copy_file(CALDERN_RECORD_START, interpreter_);
    record_log_.Set(drives_.Top() + "/starts.log");
    comspec_.Set(interpreter_);
    EXPECT_EQ(platform::dos::ChangeDirectory("C:\\WORK"), 0);
  }
  ~LauncherScenario() override { platform::SetEndHook(nullptr); }

  std::vector<Start> Starts() const {
    std::ifstream log(drives_.Top() + "/starts.log");
    std::vector<Start> starts;
    for (std::string line; std::getline(log, line);) {
      std::stringstream fields(line);
      Start start;
      std::getline(fields, start.count, '|');
      std::getline(fields, start.argv0, '|');
      std::getline(fields, start.tail, '|');
      std::getline(fields, start.directory, '|');
      std::getline(fields, start.maximus);
      starts.push_back(start);
    }
    fs::remove(drives_.Top() + "/starts.log");
    return starts;
  }

  // Runs the menu with the keys, then ends it with 0.
  static void Menu(const char* keys) {
    toolkit::Start();
    headless::Keys(keys);
    headless::Keys("0");
    shell::MainMenu();
  }

  // The starts of one menu choice, made from C:\WORK on a fresh console.
  std::vector<Start> StartsOfChoice(const char* key) {
    EXPECT_EQ(platform::dos::ChangeDirectory("C:\\WORK"), 0);
    headless::Start();
    toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
    Menu(key);
    return Starts();
  }

  std::string Host(char drive, const char* relative) const {
    return drives_.HostPath(drive, relative);
  }

  test_support::DriveTree drives_;
  ScopedVariable comspec_{"COMSPEC"};
  ScopedVariable record_log_{"CALDERN_RECORD_LOG"};
  std::string interpreter_;
};

TEST_F(LauncherScenario, EveryChoiceStartsTheInterpreterWithTwoArgumentsInItsDirectory) {
  const std::string work = Host('C', "work"), max = Host('C', "max");
  struct Case {
    const char* key;
    Start start;
  } cases[] = {
      // The editor runs in the current directory; SILT, FB and MAX in MaxDir.
      {"1", {"2", "", "/C C:\\EDIT C:\\MAX\\menus.ctl", work}},
      {"2", {"2", "", "/C C:\\EDIT C:\\MAX\\msgarea.ctl", work}},
      {"3", {"2", "", "/C C:\\EDIT C:\\MAX\\filearea.ctl", work}},
      {"4", {"2", "", "/C C:\\EDIT C:\\MAX\\protocol.ctl", work}},
      {"5", {"2", "", "/C C:\\EDIT C:\\MAX\\language.ctl", work}},
      {"6", {"2", "", "/C C:\\EDIT C:\\MAX\\colours.ctl", work}},
      {"7", {"2", "", "/C C:\\EDIT C:\\MAX\\reader.ctl", work}},
      {"8", {"2", "", "/C C:\\EDIT C:\\MAX\\max.ctl", work}},
      {"9", {"2", "", "/C C:\\MAX\\SILT.EXE MAX ", max}},
      {"D", {"2", "", "/C C:\\MAX\\MAX.EXE ", max}},
      {"E", {"2", "", "/C C:\\MAX\\FB.EXE ", max}},
  };
  for (Case& c : cases) {
    c.start.argv0 = interpreter_;
    EXPECT_EQ(StartsOfChoice(c.key), std::vector<Start>{c.start}) << "key " << c.key;
    // The terminal was handed over once and taken back.
    EXPECT_EQ(headless::Suspensions(), 1) << "key " << c.key;
  }
}

// The Unix port: control files below etc as the port spells them, its
// programs from bin in the prefix, MAXIMUS naming the system's max.prm for
// them while the sysop has not set it.
TEST_F(LauncherScenario, TheUnixPortOpensEtcAndStartsBinWithMaximusSet) {
  Use({"UNX", "vi", "C:\\MAX"});
  drives_.MakeDirectory('C', "max/etc");
  drives_.MakeDirectory('C', "max/bin");
  for (const char* program : {"silt", "fb", "max"}) {
    const std::string host = Host('C', (std::string("max/bin/") + program).c_str());
    drives_.WriteFile('C', std::string("max/bin/") + program, "#!/bin/sh\n");
    fs::permissions(host, fs::perms::owner_all);
  }
  const std::string work = Host('C', "work"), max = Host('C', "max");
  const std::string prm = Host('C', "max/etc") + "/max.prm";
  ScopedVariable maximus("MAXIMUS");
  maximus.Unset();
  struct Case {
    const char* key;
    Start start;
  } cases[] = {
      {"1", {"2", "", "/C vi C:\\MAX\\etc\\menus.ctl", work}},
      {"6", {"2", "", "/C vi C:\\MAX\\etc\\colors.ctl", work}},
      {"8", {"2", "", "/C vi C:\\MAX\\etc\\max.ctl", work}},
      {"9", {"2", "", "/C C:\\MAX\\bin\\silt etc/max -x -u", max, prm}},
      {"D", {"2", "", "/C C:\\MAX\\bin\\max -k", max, prm}},
      {"E", {"2", "", "/C C:\\MAX\\bin\\fb -petc/max.prm -s", max, prm}},
  };
  for (Case& c : cases) {
    c.start.argv0 = interpreter_;
    EXPECT_EQ(StartsOfChoice(c.key), std::vector<Start>{c.start}) << "key " << c.key;
    EXPECT_EQ(getenv("MAXIMUS"), nullptr) << "set for the program only, key " << c.key;
  }
  // A MAXIMUS of the sysop's own is left as it is.
  maximus.Set("/srv/other/etc/max.prm");
  shell::RunSilt();
  std::vector<Start> starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].maximus, "/srv/other/etc/max.prm");
}

// A prefix that is no Maximus for Unix: the message on row 21, ENTER, the
// menu back, nothing started.
TEST_F(LauncherScenario, AUnixPrefixWithoutEtcOrBinOrARunnableProgramStartsNothing) {
  Use({"UNX", "vi", "C:\\MAX"});
  struct Case {
    const char* what;
    std::vector<const char*> directories;
    bool silt_runnable;
    std::string message;
  } cases[] = {
      {"no etc",
       {"max/bin"},
       true,
       "Directory C:\\MAX\\etc fehlt: kein Maximus für Unix!"_cp},
      {"no bin",
       {"max/etc"},
       true,
       "Directory C:\\MAX\\bin fehlt: kein Maximus für Unix!"_cp},
      {"silt without run bit",
       {"max/etc", "max/bin"},
       false,
       "C:\\MAX\\bin\\silt fehlt oder ist nicht ausführbar!"_cp},
      {"no silt",
       {"max/etc", "max/bin/other"},
       true,
       "C:\\MAX\\bin\\silt fehlt oder ist nicht ausführbar!"_cp},
  };
  for (const Case& c : cases) {
    fs::remove_all(Host('C', "max"));
    drives_.MakeDirectory('C', "max");
    for (const char* directory : c.directories)
      fs::create_directories(Host('C', directory));
    if (fs::is_directory(Host('C', "max/bin")) && std::string(c.what) != "no silt") {
      drives_.WriteFile('C', "max/bin/silt", "#!/bin/sh\n");
      fs::permissions(Host('C', "max/bin/silt"),
                      c.silt_runnable ? fs::perms::owner_all : fs::perms::owner_read);
    }
    headless::Start();
    toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
    toolkit::SetWindow(2, 2, 79, 23);
    // The message waits for ENTER, which the script does not give.
    EXPECT_THROW(shell::RunSilt(), headless::HeadlessInputExhausted) << c.what;
    const std::string shown = c.message + " <ENTER> für weiter..."_cp;
    EXPECT_EQ(headless::RowText(22, 4, 3 + static_cast<int>(shown.size())), shown)
        << c.what;
    EXPECT_TRUE(Starts().empty()) << c.what;
    EXPECT_EQ(headless::Suspensions(), 0) << c.what;
  }
}

// FB at choice E as Maximus 3 needs it once filearea.ctl is in its syntax:
// every area but the CD ones, so that a disc not in the drive keeps its
// records.
TEST_F(LauncherScenario, FbOnAMaximus3FileAreaCtlSkipsTheCdAreas) {
  const std::string max = Host('C', "max");
  std::ofstream(Host('C', "max/filearea.ctl")) << "FileArea 1\n  Download File\\\nEnd\n";
  Menu("E");
  EXPECT_EQ(Starts(),
            (std::vector<Start>{{"2", interpreter_, "/C C:\\MAX\\FB.EXE -s ", max}}));
}

// A platform in small letters is none the launcher knows: choices 9, D and
// E are told and refused (ENTER after each), before any change into MaxDir.
TEST_F(LauncherScenario, PlatformInSmallLettersStartsOnlyTheEditor) {
  Use({"dos", "C:\\EDIT", "C:\\MAX"});
  toolkit::Start();
  for (const char* keys : {"1", "9", "\r", "D", "\r", "E", "\r", "0"})
    headless::Keys(keys);
  shell::MainMenu();
  std::vector<Start> starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].tail, "/C C:\\EDIT C:\\MAX\\menus.ctl");
  EXPECT_EQ(platform::dos::CurrentDirectory(), "C:\\work");
}

TEST_F(LauncherScenario, MaxDirWithoutADriveLetterStartsNoMaximusProgram) {
  Use({"DOS", "C:\\EDIT", "\\MAX"});
  Menu("9DE");
  EXPECT_TRUE(Starts().empty());
  EXPECT_EQ(headless::Suspensions(), 0);
  // The previous directory is current again.
  EXPECT_EQ(platform::dos::CurrentDirectory(), "C:\\work");
}

// A DOS Maximus run by caldern-comspec goes into DOSBox: with no display
// that answers, the local login (choice D) is refused with a message and
// nothing is started; another interpreter is the sysop's own affair.
TEST_F(LauncherScenario, ALocalLoginWithoutAWindowIsRefused) {
  const std::string message =
      "Lokal-Login braucht ein Fenster (DISPLAY)! <ENTER> f\x81r weiter...";
  const std::string comspec = Host('D', "bin/caldern-comspec");
  fs::copy_file(interpreter_, comspec);
  comspec_.Set(comspec);
  ScopedVariable display("DISPLAY");
  for (const char* value : {"", ":99", "otherhost:10"}) {
    SCOPED_TRACE(std::string("DISPLAY ") + value);
    display.Set(value);
    headless::Start();
    headless::Line("");
    shell::StartMaximusLocal();
    EXPECT_TRUE(headless::ScriptUsedUp());
    EXPECT_EQ(headless::RowText(21, 3, 2 + static_cast<int>(message.size())), message);
    EXPECT_TRUE(Starts().empty());
  }
  display.Unset();
  headless::Start();
  comspec_.Set(interpreter_);
  shell::StartMaximusLocal();
  EXPECT_EQ(Starts().size(), 1u) << "another interpreter starts MAX";
}

// No interpreter that can be started: the message on row 21, a wait for
// ENTER, and the caller goes on. Unset or empty means the caldern-comspec
// beside the running program, and beside this test program there is none.
TEST_F(LauncherScenario, AnInterpreterThatCannotStartIsSaid) {
  const std::string message =
      "Kein Kommandointerpreter startbar (COMSPEC)! <ENTER> f\x81r weiter...";
  ScopedVariable path("PATH");
  path.Set(Host('D', "bin"));
  struct Case {
    const char* what;
    std::optional<std::string> comspec;
  } cases[] = {
      {"unset", std::nullopt},
      {"empty", ""},
      {"a bare name on no directory of PATH", "nirgends"},
      {"a DOS path to nothing", "D:\\BIN\\FEHLT"},
      {"a host path to nothing", "/nirgends/comspec"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.comspec) {
      comspec_.Set(*c.comspec);
    } else {
      comspec_.Unset();
    }
    headless::Start();
    headless::Line("");
    shell::EditControlFile("menus.ctl");
    EXPECT_TRUE(headless::ScriptUsedUp());
    EXPECT_EQ(headless::RowText(21, 3, 2 + static_cast<int>(message.size())), message);
    EXPECT_TRUE(Starts().empty());
  }
  // In the menu: the message, ENTER, the menu again and still running.
  comspec_.Set("nirgends");
  headless::Start();
  toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
  Use({"DOS", "C:\\EDIT", "C:\\MAX"});
  toolkit::Start();
  headless::Keys("9");
  headless::Line("");
  EXPECT_THROW(shell::MainMenu(), headless::HeadlessInputExhausted);
  EXPECT_EQ(headless::RowText(22, 4, 21), "   Ihre Eingabe : ");
}

// A bare name is looked up on PATH, as Linux does, and started by the path
// found there; a name with a directory is not.
TEST_F(LauncherScenario, ABareComspecIsLookedUpOnPath) {
  ScopedVariable path("PATH");
  path.Set("/nirgends:" + Host('D', "bin"));
  comspec_.Set("comspec");
  shell::EditControlFile("menus.ctl");
  EXPECT_EQ(Starts(),
            (std::vector<Start>{{"2", interpreter_, "/C C:\\EDIT C:\\MAX\\menus.ctl",
                                 Host('C', "work")}}));
}

TEST_F(LauncherScenario, AComspecOnADriveIsResolvedThere) {
  comspec_.Set("d:\\BIN\\COMSPEC");  // any case, as DOS took it
  shell::EditControlFile("menus.ctl");
  EXPECT_EQ(Starts(),
            (std::vector<Start>{{"2", "d:\\BIN\\COMSPEC",
                                 "/C C:\\EDIT C:\\MAX\\menus.ctl", Host('C', "work")}}));
}

TEST_F(LauncherScenario, OnlyTheFirst79CharactersOfComspecCount) {
  // A directory name that makes the interpreter's host path 79 characters.
  const std::string top = drives_.Top() + "/";
  const std::string padding(79 - top.size() - std::string("/cs").size(), 'p');
  const std::string shorter = top + padding + "/cs";
  ASSERT_EQ(shorter.size(), 79u);
  fs::create_directories(top + padding);
  fs::copy_file(interpreter_, shorter);
  comspec_.Set(shorter + "-not-this-one");
  shell::EditControlFile("menus.ctl");
  std::vector<Start> starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].argv0, shorter);
}

TEST_F(LauncherScenario, TheTailIsHandedOverCutTo126Characters) {
  Use({"DOS", ("C:\\" + std::string(150, 'E')).c_str(), "C:\\MAX"});
  shell::EditControlFile("menus.ctl");
  std::vector<Start> starts = Starts();
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].tail, ("/C C:\\" + std::string(150, 'E')).substr(0, 126));
}

TEST_F(LauncherScenario, SiltAndFbClearTheWindowAndMaxLeavesIt) {
  struct Case {
    const char* what;
    void (*run)();
    const char* platform;
    const char* max_dir;
    bool cleared;
  } cases[] = {
      {"SILT", shell::RunSilt, "DOS", "C:\\MAX", true},
      {"FB", shell::RunFB, "DOS", "C:\\MAX", true},
      {"MAX", shell::StartMaximusLocal, "DOS", "C:\\MAX", false},
      // Nothing started, the window cleared all the same.
      {"SILT, other platform", shell::RunSilt, "Dos", "C:\\MAX", true},
      // The change into MaxDir fails: the screen stays as it was.
      {"SILT, MaxDir missing", shell::RunSilt, "DOS", "C:\\NOWHERE", false},
  };
  for (const Case& c : cases) {
    Use({c.platform, "C:\\EDIT", c.max_dir});
    headless::Start();
    toolkit::SetWindow(2, 2, 79, 23);
    platform::console::SetAttribute(0x1F);
    platform::console::Write("menu text");
    c.run();
    EXPECT_EQ(headless::RowText(2, 2, 10), c.cleared ? "         " : "menu text")
        << c.what;
    EXPECT_EQ(headless::AttributeAt(2, 2), 0x1F) << c.what;
    EXPECT_EQ(headless::RowText(1, 1, 9), std::string(9, ' ')) << c.what;  // outside
  }
}

}  // namespace
