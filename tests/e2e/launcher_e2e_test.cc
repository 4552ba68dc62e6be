// CALDERN starting programs through caldern-comspec in a pseudo-terminal:
// the editor gets the control file and the terminal, SILT runs in MaxDir,
// and a SIGTERM meanwhile ends both with the terminal as it was.
#include <signal.h>

#include <cerrno>

#include "tests/e2e/launcher_scene.h"

namespace launcher_e2e {
namespace {

class LauncherE2e : public LauncherScene {
 protected:
  LauncherE2e() {
    tree_.WriteFile('C', "MAX/MENUS.CTL", "");
    // The sysop's editor: says which file it got, then reads a key from the
    // terminal it was handed.
    WriteScript("TOOLS/edit",
                "#!/bin/sh\n"
                "printf '%s %s\\n' \"$$\" \"$1\" > '" +
                    LogPath("editor.log") +
                    "'\n"
                    "echo EDITOR READY\n"
                    "read key\n"
                    "printf 'key %s\\n' \"$key\" >> '" +
                    LogPath("editor.log") + "'\n");
  }

  // The editor's pid and the file it got.
  std::pair<pid_t, std::string> EditorStart() const {
    std::istringstream line(Log("editor.log"));
    pid_t pid = 0;
    std::string file;
    line >> pid >> file;
    return {pid, file};
  }
};

TEST_F(LauncherE2e, TheEditorGetsTheControlFileAndTheTerminal) {
  Start();
  session_->SendKeys("1");
  ASSERT_TRUE(session_->WaitForText("EDITOR READY")) << session_->ScreenText();
  EXPECT_FALSE(session_->AltScreen());  // the terminal is the editor's
  EXPECT_EQ(EditorStart().second, tree_.HostPath('C', "MAX/MENUS.CTL"));
  session_->SendKeys("x\r");
  ASSERT_TRUE(MenuBack()) << session_->ScreenText();
  EXPECT_NE(Log("editor.log").find("key x\n"), std::string::npos) << Log("editor.log");
  EndWithZero();
}

// A 0 typed behind the 1 in one go was read before the editor started: it
// was meant for the editor's time and is dropped, so CALDERN is still there
// once the editor closes and the next choice starts the editor again.
TEST_F(LauncherE2e, KeysReadBeforeTheEditorAreNotActedOnAfterIt) {
  Start();
  session_->SendKeys("10");
  ASSERT_TRUE(session_->WaitForText("EDITOR READY")) << session_->ScreenText();
  session_->SendKeys("x\r");
  ASSERT_TRUE(MenuBack()) << session_->ScreenText();
  EXPECT_NE(Log("editor.log").find("key x\n"), std::string::npos) << Log("editor.log");
  session_->SendKeys("1");
  // The editor's second start writes its log afresh.
  ASSERT_TRUE(session_->WaitUntil([&] {
    return Log("editor.log").find("key x") == std::string::npos;
  })) << session_->ScreenText();
  ASSERT_TRUE(session_->WaitForText("EDITOR READY")) << session_->ScreenText();
  session_->SendKeys("y\r");
  ASSERT_TRUE(MenuBack()) << session_->ScreenText();
  EndWithZero();
}

TEST_F(LauncherE2e, SiltRunsInTheMaximusDirectory) {
  // The stand-in waits for ENTER after its line, as the real SILT's output
  // would otherwise be gone again under the repainted menu before it is read.
  WriteScript("MAX/silt",
              "#!/bin/sh\n"
              "printf '%s|%s\\n' \"$*\" \"$(pwd)\" > '" +
                  LogPath("silt.log") +
                  "'\n"
                  "echo SILT RAN\n"
                  "read key\n");
  Start();
  session_->SendKeys("9");
  ASSERT_TRUE(session_->WaitForText("SILT RAN")) << session_->ScreenText();
  session_->SendKeys("\r");
  ASSERT_TRUE(MenuBack()) << session_->ScreenText();
  EXPECT_EQ(Log("silt.log"), "MAX|" + tree_.HostPath('C', "MAX") + "\n");
  EndWithZero();
}

TEST_F(LauncherE2e, SigtermWhileTheEditorRunsEndsBothAndRestoresTheTerminal) {
  Start();
  session_->SendKeys("1");
  ASSERT_TRUE(session_->WaitForText("EDITOR READY")) << session_->ScreenText();
  const pid_t editor = EditorStart().first;
  ASSERT_GT(editor, 0);
  session_->Signal(SIGTERM);
  ASSERT_TRUE(session_->WaitForExit()) << session_->ScreenText();
  EXPECT_TRUE(session_->KilledBy(SIGTERM));
  // CALDERN waited for the editor before it ended: nothing is left of it.
  EXPECT_EQ(kill(editor, 0), -1);
  EXPECT_EQ(errno, ESRCH);
  EXPECT_EQ(Log("editor.log").find("key"), std::string::npos);
  std::string difference;
  EXPECT_TRUE(session_->SettingsRestored(&difference)) << difference;
  EXPECT_FALSE(session_->AltScreen());
  EXPECT_FALSE(session_->MouseModesOn());
}

}  // namespace
}  // namespace launcher_e2e
