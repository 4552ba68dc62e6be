// The built caldern in a pseudo-terminal on its first start: no
// "CALDERN.PAR", the set-up screen answered by typing; and the drive table
// refused before the screen is taken.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/caldern_session.h"
#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace {

namespace fs = std::filesystem;
using test_support::Answer;
using test_support::PtySession;

class SetupEndToEnd : public ::testing::Test {
 protected:
  SetupEndToEnd() : tree_("C") {}

  test_support::PtyOptions Caldern(std::string drives, std::string directory) const {
    test_support::PtyOptions options;
    options.program = CALDERN_BIN_DIR "/caldern";
    options.environment = {{"CALDERN_DRIVES", std::move(drives)}};
    options.directory = std::move(directory);
    options.separate_stderr = true;
    return options;
  }

  static void AnswerSetup(PtySession& session, std::string_view max_dir) {
    Answer(session, "Soll es die DOS oder die OS/2-Version sein", "dos");
    Answer(session, "Welcher Editor soll benutzt werden", "c:\\edit.exe");
    Answer(session, "In welchem Directory liegt MAXIMUS", max_dir);
    Answer(session, "Directory für CD-FILES.BBS", "c:\\!maxfile");
    Answer(session, "abgespeichert. <ENTER> für weiter...", "");
  }

  test_support::DriveTree tree_;
};

TEST_F(SetupEndToEnd, FirstStartAsksAndGoesOnToTheMenu) {
  tree_.MakeDirectory('C', "max");  // typed in capitals, found in any case
  PtySession session(Caldern(tree_.DrivesSpec(), tree_.Root('C')));
  ASSERT_TRUE(session.Started()) << session.StartError();
  AnswerSetup(session, "c:\\max");
  // The menu's second line names the platform just typed.
  ASSERT_TRUE(session.WaitForText("MAXIMUS für DOS")) << session.ScreenText();
  EXPECT_EQ(tree_.ReadFile('C', "CALDERN.PAR"),
            "DOS\r\nc:\\edit.exe\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
  EXPECT_TRUE(fs::is_directory(tree_.HostPath('C', "!MAXFILE")));
  session.SendKeys("0");
  ASSERT_TRUE(session.WaitForExit()) << session.ScreenText();
  EXPECT_TRUE(session.ExitedWith(0));
  std::string difference;
  EXPECT_TRUE(session.SettingsRestored(&difference)) << difference;

  // The next start loads the file and asks nothing.
  PtySession again(Caldern(tree_.DrivesSpec(), tree_.Root('C')));
  ASSERT_TRUE(again.WaitForText("MAXIMUS für DOS")) << again.ScreenText();
  again.SendKeys("0");
  ASSERT_TRUE(again.WaitForExit());
  EXPECT_TRUE(again.ExitedWith(0));
}

// A MaxDir that does not exist is said and asked again before anything is
// written; typed as a host path it is stored as its DOS path.
TEST_F(SetupEndToEnd, MissingMaxDirIsAskedAgain) {
  tree_.MakeDirectory('C', "srv/MAX");
  PtySession session(Caldern(tree_.DrivesSpec(), tree_.Root('C')));
  ASSERT_TRUE(session.Started()) << session.StartError();
  Answer(session, "Soll es die DOS oder die OS/2-Version sein", "dos");
  Answer(session, "Welcher Editor soll benutzt werden", "nano -w");
  Answer(session, "In welchem Directory liegt MAXIMUS", "c:\\nomax");
  ASSERT_TRUE(
      session.WaitForText("Directory \"C:\\NOMAX\" gibt es nicht! <ENTER> für weiter..."))
      << session.ScreenText();
  EXPECT_FALSE(tree_.Exists('C', "CALDERN.PAR"));
  session.SendKeys("\r");
  Answer(session, "In welchem Directory liegt MAXIMUS", tree_.HostPath('C', "srv/MAX"));
  Answer(session, "Directory für CD-FILES.BBS", "c:\\!maxfile");
  Answer(session, "abgespeichert. <ENTER> für weiter...", "");
  ASSERT_TRUE(session.WaitForText("MAXIMUS für DOS")) << session.ScreenText();
  EXPECT_EQ(tree_.ReadFile('C', "CALDERN.PAR"),
            "DOS\r\nnano -w\r\nC:\\SRV\\MAX\r\nC:\\!MAXFILE\r\n");
  session.SendKeys("0");
  ASSERT_TRUE(session.WaitForExit()) << session.ScreenText();
  EXPECT_TRUE(session.ExitedWith(0));
}

// ESC at the set-up of a first start ends the program, status 0, with the
// terminal restored and nothing written.
TEST_F(SetupEndToEnd, EscapeEndsTheFirstStartWithNothingWritten) {
  PtySession session(Caldern(tree_.DrivesSpec(), tree_.Root('C')));
  ASSERT_TRUE(session.Started()) << session.StartError();
  Answer(session, "Soll es die DOS oder die OS/2-Version sein", "dos");
  ASSERT_TRUE(session.WaitForText("Welcher Editor soll benutzt werden"))
      << session.ScreenText();
  session.SendKeys("\x1b");
  ASSERT_TRUE(session.WaitForExit()) << session.ScreenText();
  EXPECT_TRUE(session.ExitedWith(0));
  EXPECT_EQ(session.StandardError(), "");
  EXPECT_FALSE(tree_.Exists('C', "CALDERN.PAR"));
  std::string difference;
  EXPECT_TRUE(session.SettingsRestored(&difference)) << difference;
}

TEST_F(SetupEndToEnd, DriveTableAndStartDirectoryCheckedBeforeTheScreen) {
  struct Row {
    std::string drives;
    std::string directory;
    int status;
    std::string named;  // what the message must hold
  } rows[] = {
      {"C=relative/dir", tree_.Root('C'), 1, "\"C=relative/dir\""},
      {tree_.DrivesSpec() + ";F", tree_.Root('C'), 1, "\"F\""},
      {tree_.DrivesSpec(), tree_.Top(), 15, tree_.Top()},  // on no drive
  };
  for (const Row& row : rows) {
    PtySession session(Caldern(row.drives, row.directory));
    ASSERT_TRUE(session.Started()) << session.StartError();
    ASSERT_TRUE(session.WaitForExit()) << row.drives;
    EXPECT_TRUE(session.ExitedWith(row.status)) << row.drives;
    EXPECT_NE(session.StandardError().find(row.named), std::string::npos)
        << row.drives << ": " << session.StandardError();
    EXPECT_FALSE(session.AltScreen()) << "the screen was never taken: " << row.drives;
  }
}

}  // namespace
