// The German summary of what the Unix port's silt and fb report: the lines
// found in their output as the terminal showed it, and the summary after
// choice 9 on the headless console, with the real caldern-comspec copying a
// stand-in compiler's output.
#include "shell/program_report.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"
#include "shell/main_menu.h"
#include "tests/support/drive_tree.h"
#include "tests/support/module_resets.h"
#include "toolkit/screen_stack.h"
#include "toolkit/start.h"

namespace {

namespace headless = platform::headless;
using namespace platform::literals;
using Lines = std::vector<std::string>;

TEST(ProgramFindings, AreTheUnknownStatementsErrorsAndMissingPathsInGerman) {
  struct Case {
    const char* what;
    std::string output;
    Lines findings;
  } cases[] = {
      {"silt's unknown statements, as a pseudo-terminal passes them on",
       "SILT v3.03\r\n\r\n\aUnknown statement in line 27 of `filearea.ctl':  `Area'?\r\n"
       "\r\n\aUnknown statement in line 29 of `filearea.ctl':  `FileInfo'?\r\n",
       {"Zeile 27 von filearea.ctl: unbekannte Anweisung 'Area'",
        "Zeile 29 von filearea.ctl: unbekannte Anweisung 'FileInfo'"}},
      {"a missing directory and an error with its line",
       "\nWarning!  Path `/var/max/file/neu' does not exist!\n"
       "\n\aError!  Two args needed for Barricade keyword on line 12!\n"
       "\a\nInvalid priv level `Wizard' on line 5 of CTL file!\n",
       {"Pfad fehlt: /var/max/file/neu",
        "Zeile 12: Fehler: Error!  Two args needed for Barricade keyword on line 12!",
        "Zeile 5: Fehler: Invalid priv level `Wizard' on line 5 of CTL file!"}},
      {"fb's progress over one line, a list that is missing",
       "Processing /var/max/file/allgem/                  0001\b\b\b\b0002 - Done!\r\n"
       "Processing /var/max/file/neu/                     (no file list)\r\n"
       "\rReading (1)\rSorting...\rWriting...\rDone!       \n",
       {"keine Dateiliste: /var/max/file/neu/"}},
      {"nothing to report", "Compiling filearea.ctl\nDone!\n", {}},
      // UTF-8 as a Linux program writes it; other bytes as they stand,
      // taken for CP437; control bytes dropped.
      {"binary bytes and umlauts",
       std::string("Error in \x01\x7f\0 line", 17) + "\nError: Pfad f\xc3\xbcr 3\n" +
           "Error: Pfad f\x81" + "r 4\n",
       {"Fehler: Error in  line", "Fehler: Error: Pfad für 3"_cp,
        "Fehler: Error: Pfad f\x81"
        "r 4"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::FindingsIn(c.output), c.findings) << c.what;
}

// Choice 9 for the Unix port with a compiler that finds old area syntax:
// its lines are shown again, the menu comes back after ENTER.
class ReportScenario : public ::testing::Test {
 protected:
  ReportScenario() : drives_("C") {
    headless::Start();
    platform::ThrowOnEnd();
    test_support::ResetAllModules();
    settings::ToolParameters() = {"UNX", "vi", "C:\\MAX", "C:\\CDFILES"};
    drives_.MakeDirectory('C', "max/etc");
    drives_.MakeDirectory('C', "max/bin");
    setenv("COMSPEC", CALDERN_BIN_DIR "/caldern-comspec", 1);
    setenv("CALDERN_DRIVES", drives_.DrivesSpec().c_str(), 1);
  }
  ~ReportScenario() override {
    unsetenv("COMSPEC");
    unsetenv("CALDERN_DRIVES");
    test_support::ResetAllModules();
    platform::SetEndHook(nullptr);
  }

  void Silt(const std::string& script) {
    drives_.WriteFile('C', "max/bin/silt", "#!/bin/sh\n" + script);
    chmod(drives_.HostPath('C', "max/bin/silt").c_str(), 0755);
  }

  // The menu with the keys; the script used up means the menu waited no more.
  static void Menu(const char* keys) {
    toolkit::Start();
    headless::Keys(keys);
    shell::MainMenu();
  }

  // The text stands in the screen row from column 4 on.
  static void ExpectShown(int row, const std::string& text) {
    EXPECT_EQ(headless::RowText(row, 4, 3 + static_cast<int>(text.size())), text)
        << "row " << row;
  }

  test_support::DriveTree drives_;
};

TEST_F(ReportScenario, SiltsUnknownStatementsAreShownAgainUntilEnter) {
  Silt(
      "printf '\\n\\aUnknown statement in line 8 of `filearea.ctl'\"'\"':  "
      "`Area'\"'\"'?\\n'\n"
      "printf '\\nWarning!  Path `/srv/x'\"'\"' does not exist!\\n'\n");
  EXPECT_THROW(Menu("9"), headless::HeadlessInputExhausted);
  ExpectShown(3, "SILT und FB melden (ihr Exit-Status bleibt trotzdem 0):");
  ExpectShown(5, "silt: Zeile 8 von filearea.ctl: unbekannte Anweisung 'Area'");
  ExpectShown(6, "silt: Pfad fehlt: /srv/x");
  ExpectShown(22, "<ENTER> für weiter..."_cp);
  EXPECT_EQ(platform::dos::CurrentDirectory(), "C:\\max");
}

TEST_F(ReportScenario, AFloodOfFindingsShowsTheFirstAndCountsTheRest) {
  // A hundred thousand lines, binary bytes among them.
  Silt(
      "i=0; while [ $i -lt 100000 ]; do i=$((i+1));"
      " printf 'Error \\001\\377 in line %d\\n' $i; done\n");
  EXPECT_THROW(Menu("9"), headless::HeadlessInputExhausted);
  ExpectShown(5, "silt: Zeile 1: Fehler: Error \xFF in line 1");
  ExpectShown(20, "silt: Zeile 16: Fehler: Error \xFF in line 16");
  ExpectShown(21, "... und 99984 weitere Meldungen");
}

TEST_F(ReportScenario, TheMenuComesBackAfterTheSummaryOrAtOnceWithoutFindings) {
  Silt("echo 'Compiling filearea.ctl'\n");
  headless::Keys("9");
  Menu("0");
  EXPECT_TRUE(headless::ScriptUsedUp());

  Silt("echo 'Error!  Cannot open filearea.ctl'\n");
  headless::Keys("9");
  headless::Line("");
  Menu("0");
  EXPECT_TRUE(headless::ScriptUsedUp());
}

}  // namespace
