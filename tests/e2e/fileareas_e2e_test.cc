// Choice A end to end: CALDERN in a pseudo-terminal imports a CD tree on
// drive F. The sysop types the answers as the prompts appear, the lists
// found scroll through the menu window while the scan goes on, the areas
// are written, the summary tells what was made and what was passed over,
// and after ENTER the stand-in SILT and FB run, in that order.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/caldern_session.h"
#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace {

constexpr int kLists = 40;  // more than the window's 22 rows: they scroll

class FileAreasE2e : public ::testing::Test {
 protected:
  FileAreasE2e() {
    tree_.WriteFile('C', "MAX/CALDERN.PAR",
                    "DOS\r\nC:\\TOOLS\\EDIT\r\nC:\\MAX\r\nC:\\CDL\r\n");
    tree_.WriteFile('C', "MAX/filearea.ctl", "");
    tree_.MakeDirectory('C', "CDL");
    tree_.MakeDirectory('C', "MAX/UPLOAD");
    // SILT and FB note their name and working directory.
    for (const char* program : {"SILT.EXE", "FB.EXE"})
      WriteScript(std::string("MAX/") + program,
                  std::string("#!/bin/sh\nprintf '%s %s\\n' ") + program +
                      " \"$(pwd)\" >> '" + tree_.Top() + "/programs.log'\n");
    // The lists, each with enough empty directories below it that the
    // scan lasts many of the terminal's 1/30 s frames and each frame, sent
    // as a list line is written, shows the lists found so far.
    for (int list = 0; list < kLists; ++list) {
      const std::string dir = "CD/L" + std::to_string(list);
      tree_.WriteFile('F', dir + "/FILES.BBS",
                      "FILE" + std::to_string(list) + ".ZIP\r\n");
      for (int empty = 0; empty < 500; ++empty)
        tree_.MakeDirectory('F', dir + "/E" + std::to_string(empty));
    }
    // A list whose path the BBS would read only up to its blank.
    tree_.WriteFile('F', "CD/MIT BLANK/FILES.BBS", "SKIP.ZIP\r\n");
  }

  void WriteScript(const std::string& relative, const std::string& text) {
    tree_.WriteFile('C', relative, text);
    chmod(tree_.HostPath('C', relative).c_str(), 0755);
  }

  std::string Read(const std::string& host_path) const {
    std::ifstream in(host_path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  test_support::DriveTree tree_{"CF"};
  std::unique_ptr<test_support::PtySession> session_;
};

TEST_F(FileAreasE2e, ChoiceAImportsTheCdAndRunsSiltThenFb) {
  session_ =
      std::make_unique<test_support::PtySession>(test_support::CaldernInMaxDir(tree_));
  ASSERT_TRUE(session_->Started()) << session_->StartError();
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe")) << session_->ScreenText();

  session_->SendKeys("a");
  test_support::Answer(*session_, "Auf welchem Laufwerk soll ich suchen", "f");
  // While the scan goes on the window fills with the lists found, and
  // scrolls: a later list stands on the window's top row.
  ASSERT_TRUE(session_->WaitUntil([this] {
    return session_->RowContains(2, "FILES.BBS") &&
           !session_->RowContains(2, "F:\\CD\\L0\\FILES.BBS");
  })) << session_->ScreenText();

  test_support::AnswerImportAfterDrive(*session_, "20");

  // The summary, read from the screen; nothing runs before its ENTER.
  const std::string log = tree_.Top() + "/programs.log";
  ASSERT_TRUE(session_->WaitForText("<ENTER> für weiter...", 22))
      << session_->ScreenText();
  EXPECT_TRUE(
      session_->RowContains(2, "Zusammenfassung: CD-ROM auf Laufwerk F: eingelesen"))
      << session_->ScreenText();
  EXPECT_TRUE(session_->RowContains(4, "Neue Areas     : 20 bis 59 (40 Areas)"));
  EXPECT_TRUE(session_->RowContains(5, "Listen kopiert : 40 von 40"));
  EXPECT_TRUE(session_->RowContains(6, "Übersprungen   : 1 Verzeichnis"));
  EXPECT_TRUE(session_->RowContains(
      7, "F:\\CD\\MIT BLANK\\ - Leerzeichen oder Tabulator im Pfad"));
  EXPECT_EQ(Read(log), "");
  session_->SendKeys("\r");

  // SILT, then FB, each in the Maximus directory, and the menu back.
  const std::string max_dir = tree_.HostPath('C', "MAX");
  const std::string expected = "SILT.EXE " + max_dir + "\nFB.EXE " + max_dir + "\n";
  ASSERT_TRUE(session_->WaitUntil([&] { return Read(log) == expected; })) << Read(log);
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe", 22)) << session_->ScreenText();

  // The lists sort L0, L1, L10, L11, ... as a CD gives them; every one got
  // its area, its directory under C:\CDL and its list.
  const std::string ctl = Read(tree_.HostPath('C', "MAX/filearea.ctl"));
  EXPECT_NE(ctl.find("Area 20\r\n         FileAccess      NORMAL\r\n"),
            std::string::npos);
  EXPECT_NE(ctl.find("         Download        F:\\CD\\L0\\\r\n"), std::string::npos);
  EXPECT_NE(ctl.find("Area " + std::to_string(20 + kLists - 1) + "\r\n"),
            std::string::npos);
  EXPECT_EQ(ctl.find("Area " + std::to_string(20 + kLists) + "\r\n"), std::string::npos);
  EXPECT_EQ(Read(tree_.HostPath('C', "CDL/20/FILES.BBS")), "FILE0.ZIP\r\n");
  EXPECT_EQ(Read(tree_.HostPath('C', "CDL/21/FILES.BBS")), "FILE1.ZIP\r\n");

  session_->SendKeys("0");
  ASSERT_TRUE(session_->WaitForExit()) << session_->ScreenText();
  EXPECT_TRUE(session_->ExitedWith(0));
  std::string difference;
  EXPECT_TRUE(session_->SettingsRestored(&difference)) << difference;
}

}  // namespace
