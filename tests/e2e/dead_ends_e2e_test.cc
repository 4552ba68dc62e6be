// No dead ends, end to end: CALDERN in a pseudo-terminal, typed at as a
// sysop types. A typo at the upload's area question is told on the prompt
// row and asked again, and the upload then completes; function and cursor
// keys at the menu leave the program running.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/e2e/launcher_scene.h"

namespace launcher_e2e {
namespace {

class DeadEndsE2e : public LauncherScene {
 protected:
  DeadEndsE2e() {
    tree_.WriteFile('C', "MAX/filearea.ctl",
                    "Area 5\n"
                    "         FileAccess      NORMAL\n"
                    "\n"
                    "         FileInfo        Werkzeuge\n"
                    "Download                FILE\\TOOLS\\\n"
                    "End Area\n");
    tree_.MakeDirectory('C', "MAX/FILE/TOOLS");
    tree_.WriteFile('C', "FLOPPY/MAXIMUS.ZIP", "the BBS program");
    WriteScript("MAX/FB.EXE",
                "#!/bin/sh\necho FB >> '" + LogPath("programs.log") + "'\n");
  }

  void Answer(const char* prompt, const std::string& answer) {
    ASSERT_TRUE(session_->WaitForText(prompt, 22)) << session_->ScreenText();
    session_->SendKeys(answer + "\r");
  }
};

TEST_F(DeadEndsE2e, ATypoAtTheUploadsAreaIsAskedAgain) {
  Start();
  session_->SendKeys("c");
  Answer("Welches File kopieren", "c:\\floppy\\maximus.zip");
  Answer("Beschreib.:", "Das BBS-Programm");
  Answer("In welche Filearea soll das File", "drei");
  ASSERT_TRUE(
      session_->WaitForText("Das ist keine ganze Zahl! <ENTER> für weiter...", 22))
      << session_->ScreenText();
  session_->SendKeys("\r");
  Answer("In welche Filearea soll das File", "5");

  ASSERT_TRUE(session_->WaitUntil([&] { return Log("programs.log") == "FB\n"; }))
      << Log("programs.log");
  ASSERT_TRUE(MenuBack()) << session_->ScreenText();
  EXPECT_EQ(tree_.ReadFile('C', "MAX/FILE/TOOLS/MAXIMUS.ZIP"), "the BBS program");
  EXPECT_EQ(tree_.ReadFile('C', "MAX/FILE/TOOLS/FILES.BBS"),
            "MAXIMUS.ZIP   Das BBS-Programm\r\n");
  EndWithZero();
}

TEST_F(DeadEndsE2e, FunctionAndCursorKeysLeaveTheMenuRunning) {
  Start();
  // F1 as xterm sends it, then Up held down: three in one write.
  for (const char* keys : {"\x1bOP", "\x1b[A\x1b[A\x1b[A"}) {
    session_->SendKeys(keys);
    EXPECT_FALSE(session_->WaitForExit(std::chrono::milliseconds(300)))
        << "the key ended the program";
    EXPECT_TRUE(MenuBack()) << session_->ScreenText();
  }
  EndWithZero();
}

// COMSPEC unset or empty: the caldern-comspec installed beside caldern
// starts the editor. A name that is nowhere on PATH: the message on the
// prompt row, ENTER, the menu again.
TEST_F(DeadEndsE2e, TheInterpreterIsFoundOrItsAbsenceSaid) {
  WriteScript("TOOLS/EDIT",
              "#!/bin/sh\necho \"$1\" >> '" + LogPath("editor.log") + "'\n");
  const std::string menus = tree_.HostPath('C', "MAX") + "/menus.ctl\n";
  Start({}, {"COMSPEC"});
  session_->SendKeys("1");
  ASSERT_TRUE(session_->WaitUntil([&] { return Log("editor.log") == menus; }))
      << session_->ScreenText();
  ASSERT_TRUE(MenuBack()) << session_->ScreenText();
  EndWithZero();

  Start({{"COMSPEC", ""}});
  session_->SendKeys("1");
  ASSERT_TRUE(session_->WaitUntil([&] { return Log("editor.log") == menus + menus; }))
      << session_->ScreenText();
  EndWithZero();

  Start({{"COMSPEC", "nirgends-ein-interpreter"}});
  session_->SendKeys("9");
  ASSERT_TRUE(session_->WaitForText(
      "Kein Kommandointerpreter startbar (COMSPEC)! <ENTER> für weiter...", 22))
      << session_->ScreenText();
  session_->SendKeys("\r");
  ASSERT_TRUE(MenuBack()) << session_->ScreenText();
  EndWithZero();
}

}  // namespace
}  // namespace launcher_e2e
