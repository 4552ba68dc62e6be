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

// Areas the upload must not take, as a sysop's hand-edited file has them:
// each told on the tools' row in the BBS's terms and the area asked again,
// nothing copied, no list touched, no FB started.
TEST_F(UploadE2e, AreasTheBbsDoesNotHaveOrReadsOtherwiseAreTold) {
  tree_.WriteFile('C', "MAX/filearea.ctl",
                  "FileArea 1\n"
                  "    Download    File\\NewUp\\\n"
                  "FileArea 2\n"  // no End before it: a statement of area 1
                  "    Download    File\\Zwei\\\n"
                  "End FileArea\n"
                  "FileArea 3\n"
                  "    Download    File\\NewUp\\\t% Tab vor dem Kommentar\n"
                  "End FileArea\n"
                  "Area 4\n"  // the older syntax: Maximus 3 knows no such block
                  "    Download    File\\NewUp\\\n"
                  "End Area\n"
                  "FileDivisionBegin spiele Normal misc\\spiele Spiele\n"
                  "FileArea 5\n"  // the BBS names it spiele.5
                  "    Download    File\\NewUp\\\n"
                  "End FileArea\n"
                  "FileDivisionEnd\n");
  tree_.MakeDirectory('C', "MAX/File/Zwei");
  session_ =
      std::make_unique<test_support::PtySession>(test_support::CaldernInMaxDir(tree_));
  ASSERT_TRUE(session_->Started()) << session_->StartError();
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe")) << session_->ScreenText();
  const char* const told[][2] = {{"2", "Filearea 2 gibt es nicht!"},
                                 {"3", "Filearea 3: Pfad mit Steuerzeichen!"},
                                 {"4", "Filearea 4 gibt es nicht!"},
                                 {"5", "Filearea 5 gibt es nicht!"}};
  // One upload: after each message and ENTER the area is asked again, the
  // file and its description kept; ESC at the last leaves it.
  Upload(told[0][0]);
  for (size_t i = 0; i < std::size(told); ++i) {
    SCOPED_TRACE(told[i][0]);
    ASSERT_TRUE(session_->WaitForText(told[i][1], 22)) << session_->ScreenText();
    session_->SendKeys("\r");
    ASSERT_TRUE(session_->WaitForText("In welche Filearea soll das File", 22))
        << session_->ScreenText();
    session_->SendKeys(i + 1 < std::size(told) ? std::string(told[i + 1][0]) + "\r"
                                               : std::string("\x1b"));
  }
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe", 22)) << session_->ScreenText();
  EXPECT_EQ(Read("MAX/File/NewUp/files.bbs"), "ALT.ZIP   Alt\n");
  EXPECT_EQ(Read("MAX/File/NewUp/TIPPS.TXT"), "");
  EXPECT_EQ(Read("MAX/File/Zwei/files.bbs"), "");
  EXPECT_EQ(Log(), "");
  session_->SendKeys("0");
  ASSERT_TRUE(session_->WaitForExit()) << session_->ScreenText();
  EXPECT_TRUE(session_->ExitedWith(0));
}

}  // namespace
