// A Maximus 3 BBS as a Linux sysop keeps it, end to end: CALDERN in a
// pseudo-terminal over an LF filearea.ctl of FileArea blocks. The import
// appends blocks in that syntax and line end and FB builds the new areas by
// name; an upload into one of them (a CD area) is told and the program goes
// on; an upload into the sysop's own area puts the file and its line where
// the BBS looks, and FB runs with -s.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/caldern_session.h"
#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace {

using test_support::Answer;
using test_support::AnswerImport;

class UploadE2e : public ::testing::Test {
 protected:
  UploadE2e() {
    tree_.WriteFile('C', "MAX/CALDERN.PAR", "DOS\nC:\\TOOLS\\EDIT\nC:\\MAX\nC:\\CDL\n");
    tree_.WriteFile('C', "MAX/filearea.ctl",
                    "% Maximus 3\n"
                    "FileArea 1\n"
                    "    ACS         Normal\n"
                    "    Desc        Uploads\n"
                    "    Download    File\\NewUp\\\n"
                    "End FileArea\n");
    tree_.WriteFile('C', "MAX/File/NewUp/files.bbs", "ALT.ZIP   Alt\n");
    tree_.MakeDirectory('C', "CDL");
    tree_.MakeDirectory('C', "MAX/UPLOAD");
    // SILT and FB note their name and arguments.
    for (const char* program : {"SILT.EXE", "FB.EXE"}) {
      const std::string relative = std::string("MAX/") + program;
      tree_.WriteFile('C', relative,
                      std::string("#!/bin/sh\necho ") + program + " \"$@\" >> '" +
                          tree_.Top() + "/programs.log'\n");
      chmod(tree_.HostPath('C', relative).c_str(), 0755);
    }
    tree_.WriteFile('F', "SPIELE/FILES.BBS", "DOOM.ZIP  Spiel\r\n");
    tree_.WriteFile('F', "TOOLS/FILES.BBS", "PKZIP.EXE  Packer\r\n");
    tree_.WriteFile('F', "TIPPS.TXT", "Tipps und Tricks");
  }

  std::string Read(const std::string& relative) const {
    std::ifstream in(tree_.HostPath('C', relative), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  std::string Log() const {
    std::ifstream in(tree_.Top() + "/programs.log", std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }
  void Upload(const char* area) {
    session_->SendKeys("c");
    Answer(*session_, "Welches File kopieren", "f:\\tipps.txt");
    Answer(*session_, "Beschreib.:", "Tipps");
    Answer(*session_, "In welche Filearea soll das File", area);
  }

  test_support::DriveTree tree_{"CF"};
  std::unique_ptr<test_support::PtySession> session_;
};

TEST_F(UploadE2e, ImportThenUploadIntoAMaximus3Bbs) {
  session_ =
      std::make_unique<test_support::PtySession>(test_support::CaldernInMaxDir(tree_));
  ASSERT_TRUE(session_->Started()) << session_->StartError();
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe")) << session_->ScreenText();

  session_->SendKeys("a");
  AnswerImport(*session_, "f", "20");
  ASSERT_TRUE(session_->WaitForText("<ENTER> für weiter...", 22))
      << session_->ScreenText();
  session_->SendKeys("\r");
  const std::string built = "SILT.EXE MAX\nFB.EXE 20 21\n";
  ASSERT_TRUE(session_->WaitUntil([&] { return Log() == built; })) << Log();
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe", 22)) << session_->ScreenText();
  const std::string ctl = Read("MAX/filearea.ctl");
  EXPECT_NE(ctl.find("End FileArea\nFileArea 20\n         ACS             NORMAL\n"),
            std::string::npos)
      << ctl;
  EXPECT_EQ(ctl.find('\r'), std::string::npos) << "an LF file stays an LF file";

  // Area 20 is a disc: told on the tools' row, nothing copied, no FB, and
  // after ENTER the area is asked again with the file and its description
  // kept.
  Upload("20");
  ASSERT_TRUE(session_->WaitForText("Filearea 20 ist schreibgeschützt (CD-ROM)!", 22))
      << session_->ScreenText();
  session_->SendKeys("\r");
  ASSERT_TRUE(session_->WaitForText("In welche Filearea soll das File", 22))
      << session_->ScreenText();
  EXPECT_EQ(Log(), built);

  // Area 1 of the sysop's own: the file in its Download directory, the line
  // in the list the BBS reads, in that list's line end; FB with -s.
  session_->SendKeys("1\r");
  ASSERT_TRUE(session_->WaitUntil([&] { return Log() == built + "FB.EXE -s\n"; }))
      << Log();
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe", 22)) << session_->ScreenText();
  EXPECT_EQ(Read("MAX/File/NewUp/TIPPS.TXT"), "Tipps und Tricks");
  EXPECT_EQ(Read("MAX/File/NewUp/files.bbs"), "ALT.ZIP   Alt\nTIPPS.TXT   Tipps\n");

  session_->SendKeys("0");
  ASSERT_TRUE(session_->WaitForExit()) << session_->ScreenText();
  EXPECT_TRUE(session_->ExitedWith(0));
}

}  // namespace
