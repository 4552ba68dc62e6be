// The import of the menu (choice A, caldern in a pseudo-terminal) writes
// the journal; caldern-areas undo then takes it back: filearea.ctl byte
// for byte as before, the list directories gone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/docs/child_process.h"
#include "tests/support/caldern_session.h"
#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace {

// A Maximus 3 sysop's file: LF line ends, a comment, and a DOS editor's
// end mark the import writes over.
const std::string kControlFile =
    "% Dateibereiche\n"
    "FileArea 1\n"
    "\tACS\tNormal\n"
    "\tDownload\tFile\\Allgem\\\n"
    "End FileArea\n"
    "\x1a";

class MenuUndoTest : public ::testing::Test {
 protected:
  MenuUndoTest() {
    tree_.WriteFile('C', "MAX/CALDERN.PAR", "DOS\nC:\\TOOLS\\EDIT\nC:\\MAX\nC:\\CDL\n");
    tree_.WriteFile('C', "MAX/filearea.ctl", kControlFile);
    tree_.MakeDirectory('C', "CDL");
    tree_.MakeDirectory('C', "MAX/UPLOAD");
    for (const char* program : {"SILT.EXE", "FB.EXE"}) {
      tree_.WriteFile('C', std::string("MAX/") + program, "#!/bin/sh\nexit 0\n");
      chmod(tree_.HostPath('C', std::string("MAX/") + program).c_str(), 0755);
    }
    for (const char* dir : {"SPIELE", "TOOLS", "TOOLS/PACKER"})
      tree_.WriteFile('F', std::string(dir) + "/FILES.BBS", "A.ZIP  eine Datei\r\n");
  }

  test_support::DriveTree tree_{"CF"};
  std::unique_ptr<test_support::PtySession> session_;
};

TEST_F(MenuUndoTest, UndoTakesTheMenusImportBackByteForByte) {
  session_ =
      std::make_unique<test_support::PtySession>(test_support::CaldernInMaxDir(tree_));
  ASSERT_TRUE(session_->Started()) << session_->StartError();
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe")) << session_->ScreenText();
  session_->SendKeys("a");
  test_support::AnswerImport(*session_, "f", "30");
  ASSERT_TRUE(session_->WaitForText("<ENTER> für weiter...", 22))
      << session_->ScreenText();
  session_->SendKeys("\r");
  ASSERT_TRUE(session_->WaitForText("Ihre Eingabe", 22)) << session_->ScreenText();
  session_->SendKeys("0");
  ASSERT_TRUE(session_->WaitForExit()) << session_->ScreenText();
  ASSERT_NE(tree_.ReadFile('C', "MAX/filearea.ctl"), kControlFile);
  ASSERT_TRUE(tree_.Exists('C', "CDL/32/FILES.BBS"));

  // The block went over the end mark: the import wrote after the 1Ah's place.
  const size_t appended =
      tree_.ReadFile('C', "MAX/filearea.ctl").size() - (kControlFile.size() - 1);
  const std::string program = std::string(CALDERN_BIN_DIR) + "/caldern-areas";
  const std::string drives = "CALDERN_DRIVES=" + tree_.DrivesSpec();
  const docs_test::ChildResult undo =
      docs_test::RunChild({program, "undo"}, tree_.HostPath('C', "MAX"), {drives});
  EXPECT_EQ(undo.status, 0) << undo.err;
  EXPECT_EQ(undo.out, "zurückgesetzt: C:\\MAX\\filearea.ctl (" +
                          std::to_string(appended) +
                          " Bytes des Imports)\n"
                          "entfernt: C:\\CDL\\30\\FILES.BBS\n"
                          "entfernt: C:\\CDL\\31\\FILES.BBS\n"
                          "entfernt: C:\\CDL\\32\\FILES.BBS\n"
                          "entfernt: C:\\CDL\\32\n"
                          "entfernt: C:\\CDL\\31\n"
                          "entfernt: C:\\CDL\\30\n");
  EXPECT_EQ(tree_.ReadFile('C', "MAX/filearea.ctl"), kControlFile);
  EXPECT_TRUE(std::filesystem::is_empty(tree_.HostPath('C', "CDL")));
}

}  // namespace
