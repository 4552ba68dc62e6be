// The built caldinst in a pseudo-terminal, run from a delivery directory
// holding the built caldern: the set-up answered by typing, then the
// installed caldern started in MaxDir by its name, showing the platform typed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace {

namespace fs = std::filesystem;

class InstallerEndToEnd : public ::testing::Test {
 protected:
  InstallerEndToEnd() : tree_("C") {
    tree_.MakeDirectory('C', "MAX");
    tree_.MakeDirectory('C', "DELIVERY");
    fs::copy_file(CALDERN_BIN_DIR "/caldern", tree_.HostPath('C', "DELIVERY/caldern"));
    tree_.WriteFile('C', "DELIVERY/RUN.EXE", "MZ run");
    tree_.WriteFile('C', "DELIVERY/RUN160.DOC", "RUN 1.60\r\n");
  }

  test_support::PtyOptions In(std::string_view relative, std::string program) const {
    test_support::PtyOptions options;
    options.program = std::move(program);
    options.environment = {{"CALDERN_DRIVES", tree_.DrivesSpec()}};
    options.directory = tree_.HostPath('C', relative);
    return options;
  }

  // Waits for a prompt and types the answer and ENTER.
  static void Answer(test_support::PtySession& session, std::string_view prompt,
                     std::string_view answer) {
    ASSERT_TRUE(session.WaitForText(prompt)) << session.ScreenText();
    session.SendKeys(std::string(answer) + "\r");
  }

  test_support::DriveTree tree_;
};

TEST_F(InstallerEndToEnd, InstallsAndTheInstalledProgramStartsInMaxDir) {
  {
    test_support::PtySession caldinst(In("DELIVERY", CALDERN_BIN_DIR "/caldinst"));
    ASSERT_TRUE(caldinst.Started()) << caldinst.StartError();
    Answer(caldinst, "Soll es die DOS oder die OS/2-Version sein", "os2");
    EXPECT_FALSE(caldinst.MouseModesOn()) << "the installer sets up no mouse";
    EXPECT_TRUE(caldinst.AltScreen());
    Answer(caldinst, "Welcher Editor soll benutzt werden", "c:\\edit.exe");
    Answer(caldinst, "In welchem Directory liegt MAXIMUS", "c:\\max");
    Answer(caldinst, "Directory für CD-FILES.BBS", "c:\\!maxfile");
    ASSERT_TRUE(caldinst.WaitForText("Momentchen, ich muß die Dateien noch nach C:\\MAX"))
        << caldinst.ScreenText();
    Answer(caldinst, "abgespeichert. <ENTER> für weiter...", "");
    Answer(caldinst, "Die Installation von CALDERN ist soeben beendet worden", "");
    ASSERT_TRUE(caldinst.WaitForExit()) << caldinst.ScreenText();
    EXPECT_TRUE(caldinst.ExitedWith(0));
    std::string difference;
    EXPECT_TRUE(caldinst.SettingsRestored(&difference)) << difference;
    EXPECT_FALSE(caldinst.AltScreen());
  }

  EXPECT_EQ(tree_.ReadFile('C', "MAX/CALDERN.PAR"),
            "OS2\r\nc:\\edit.exe\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
  EXPECT_EQ(tree_.ReadFile('C', "MAX/RUN.EXE"), "MZ run");
  EXPECT_EQ(tree_.ReadFile('C', "MAX/RUN160.DOC"), "RUN 1.60\r\n");
  EXPECT_TRUE(fs::is_directory(tree_.HostPath('C', "!MAXFILE")));
  EXPECT_FALSE(tree_.Exists('C', "DELIVERY/CALDERN.PAR"));
  const fs::path installed = tree_.HostPath('C', "MAX/caldern");
  ASSERT_TRUE(fs::exists(installed));
  EXPECT_EQ(fs::file_size(installed), fs::file_size(CALDERN_BIN_DIR "/caldern"));
  EXPECT_NE(fs::status(installed).permissions() & fs::perms::owner_exec, fs::perms::none);

  // Started in MaxDir by its name, as the closing lines say.
  test_support::PtySession caldern(In("MAX", installed.string()));
  ASSERT_TRUE(caldern.Started()) << caldern.StartError();
  ASSERT_TRUE(caldern.WaitForText("MAXIMUS für OS2")) << caldern.ScreenText();
  caldern.SendKeys("0");
  ASSERT_TRUE(caldern.WaitForExit()) << caldern.ScreenText();
  EXPECT_TRUE(caldern.ExitedWith(0));
}

// A Maximus directory that does not exist is said and asked again with the
// earlier answers kept; ESC at the confirmation then ends the installer,
// status 0, with nothing written or copied and the terminal as it was.
TEST_F(InstallerEndToEnd, AMissingMaxDirIsAskedAgainAndEscapeLeavesNothingBehind) {
  test_support::PtySession caldinst(In("DELIVERY", CALDERN_BIN_DIR "/caldinst"));
  ASSERT_TRUE(caldinst.Started()) << caldinst.StartError();
  Answer(caldinst, "Soll es die DOS oder die OS/2-Version sein", "os2");
  Answer(caldinst, "Welcher Editor soll benutzt werden", "nano -w");
  Answer(caldinst, "In welchem Directory liegt MAXIMUS", "c:\\nomax");
  Answer(caldinst, "Directory \"C:\\NOMAX\" gibt es nicht! <ENTER> für weiter...", "");
  Answer(caldinst, "In welchem Directory liegt MAXIMUS", tree_.HostPath('C', "MAX"));
  Answer(caldinst, "Directory für CD-FILES.BBS", "c:\\!maxfile");
  ASSERT_TRUE(caldinst.WaitForText("abgespeichert. <ENTER> für weiter..."))
      << caldinst.ScreenText();
  // The answers typed before the message are still those on the screen.
  EXPECT_TRUE(caldinst.ScreenContains("?: os2")) << caldinst.ScreenText();
  EXPECT_TRUE(caldinst.ScreenContains("?: nano -w")) << caldinst.ScreenText();
  caldinst.SendKeys("\x1b");
  ASSERT_TRUE(caldinst.WaitForExit()) << caldinst.ScreenText();
  EXPECT_TRUE(caldinst.ExitedWith(0));
  std::string difference;
  EXPECT_TRUE(caldinst.SettingsRestored(&difference)) << difference;
  EXPECT_TRUE(fs::is_empty(tree_.HostPath('C', "MAX")));
  EXPECT_FALSE(tree_.Exists('C', "!MAXFILE"));
}

// A delivery without the program: a wrong platform is told and asked
// again, the old message is gone from the screen once the set-up goes on,
// and the closing lines name the missing file and say that the installation
// is not complete; the status is 1.
TEST_F(InstallerEndToEnd, AMissingProgramMakesAnIncompleteInstallationWithStatusOne) {
  fs::remove(tree_.HostPath('C', "DELIVERY/caldern"));
  test_support::PtySession caldinst(In("DELIVERY", CALDERN_BIN_DIR "/caldinst"));
  ASSERT_TRUE(caldinst.Started()) << caldinst.StartError();
  Answer(caldinst, "Soll es die DOS oder die OS/2-Version sein", "os/2");
  Answer(caldinst, "Plattform \"os/2\" gibt es nicht (DOS, OS2, UNX)!", "");
  Answer(caldinst, "Soll es die DOS oder die OS/2-Version sein", "dos");
  Answer(caldinst, "Welcher Editor soll benutzt werden", "c:\\edit.exe");
  Answer(caldinst, "In welchem Directory liegt MAXIMUS", "c:\\nix");
  Answer(caldinst, "Directory \"C:\\NIX\" gibt es nicht!", "");
  Answer(caldinst, "In welchem Directory liegt MAXIMUS", "c:\\max");
  Answer(caldinst, "Directory für CD-FILES.BBS", "c:\\!maxfile");
  Answer(caldinst, "abgespeichert. <ENTER> für weiter...", "");
  ASSERT_TRUE(caldinst.WaitForText("Die Installation von CALDERN ist NICHT vollständig:"))
      << caldinst.ScreenText();
  EXPECT_TRUE(caldinst.ScreenContains("CALDERN.EXE: fehlt im Lieferverzeichnis"))
      << caldinst.ScreenText();
  EXPECT_FALSE(caldinst.ScreenContains("gibt es nicht")) << caldinst.ScreenText();
  caldinst.SendKeys("\r");
  ASSERT_TRUE(caldinst.WaitForExit()) << caldinst.ScreenText();
  EXPECT_TRUE(caldinst.ExitedWith(1)) << caldinst.WaitStatus();
  EXPECT_EQ(tree_.ReadFile('C', "MAX/CALDERN.PAR"),
            "DOS\r\nc:\\edit.exe\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
}

}  // namespace
