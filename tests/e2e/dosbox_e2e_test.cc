// DOS programs standing in for SILT.EXE and FB.EXE, started from CALDERN's
// menu and run in DOSBox without a display: a line names the program, its
// output is shown, ENTER brings the menu back, and keys typed meanwhile
// neither dismiss the output nor end CALDERN. Without DOSBox the sysop is
// told where to get it.
#include <filesystem>

#include "tests/e2e/launcher_scene.h"

namespace launcher_e2e {
namespace {

bool DosboxOnPath() {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');)
    if (access((directory + "/dosbox").c_str(), X_OK) == 0) return true;
  return false;
}

class DosboxE2e : public LauncherScene {
 protected:
  DosboxE2e() {
    const std::string image = std::string(CALDERN_DOS_PROGRAMS) + "/ARGS.COM";
    if (std::filesystem::exists(image))
      std::filesystem::copy_file(image, tree_.HostPath('C', "MAX/SILT.EXE"));
  }
};

TEST_F(DosboxE2e, SiltRunsInDosboxInMaxDirAndItsOutputIsShown) {
  if (!DosboxOnPath()) GTEST_SKIP() << "dosbox is not installed";
  if (!tree_.Exists('C', "MAX/SILT.EXE")) GTEST_SKIP() << "nasm built no ARGS.COM";
  Start();
  session_->SendKeys("9");
  ASSERT_TRUE(session_->WaitForText("Weiter mit ENTER", 0, std::chrono::seconds(30)))
      << session_->ScreenText();
  EXPECT_TRUE(session_->RowContains(
      1, "DOSBox führt C:\\MAX\\SILT.EXE aus, im Verzeichnis C:\\MAX."))
      << session_->ScreenText();
  EXPECT_TRUE(session_->ScreenContains("ARGS hat seine Befehlszeile gespeichert."))
      << session_->ScreenText();
  // DOSBox's shell drops the blank at the end of the command line.
  EXPECT_EQ(tree_.ReadFile('C', "MAX/ARGS.TXT"), "TAIL=[ MAX]\r\nDIR=C:\\MAX\r\n");
  session_->SendKeys("\r");
  ASSERT_TRUE(MenuBack()) << session_->ScreenText();
  EndWithZero();
}

TEST_F(DosboxE2e, KeysTypedWhileFbRunsDoNotEndCaldern) {
  if (!DosboxOnPath()) GTEST_SKIP() << "dosbox is not installed";
  const std::string image = std::string(CALDERN_DOS_PROGRAMS) + "/WAIT2.COM";
  if (!std::filesystem::exists(image)) GTEST_SKIP() << "nasm built no WAIT2.COM";
  std::filesystem::copy_file(image, tree_.HostPath('C', "MAX/FB.EXE"));
  Start();
  session_->SendKeys("E");
  ASSERT_TRUE(session_->WaitForText("DOSBox führt C:\\MAX\\FB.EXE aus", 1))
      << session_->ScreenText();
  session_->SendKeys("\r\r\r");  // once for the output, twice for CALDERN's menu
  ASSERT_TRUE(session_->WaitForText("Weiter mit ENTER", 0, std::chrono::seconds(30)))
      << session_->ScreenText();
  EXPECT_TRUE(session_->ScreenContains("fertig.")) << session_->ScreenText();
  EXPECT_FALSE(session_->WaitUntil([this] { return session_->AltScreen(); },
                                   std::chrono::milliseconds(1500)))
      << "a key typed during the run dismissed the output";
  session_->SendKeys("\r");
  ASSERT_TRUE(MenuBack()) << session_->ScreenText();
  EndWithZero();
}

TEST_F(DosboxE2e, WithoutDosboxTheSysopIsToldAndTheMenuComesBack) {
  tree_.WriteFile('C', "MAX/SILT.EXE", "MZ");
  // A PATH without DOSBox; caldern-comspec itself is named by its full path.
  tree_.MakeDirectory('C', "EMPTY");
  Start({{"PATH", tree_.HostPath('C', "EMPTY")}});
  session_->SendKeys("9");
  ASSERT_TRUE(session_->WaitForText("DOSBox ist nicht installiert"))
      << session_->ScreenText();
  // The hint is the message's next line, which may arrive in a later read.
  EXPECT_TRUE(session_->WaitForText("apt-get install dosbox"))
      << session_->ScreenText();
  session_->SendKeys("\r");
  ASSERT_TRUE(MenuBack()) << session_->ScreenText();
  EndWithZero();
}

}  // namespace
}  // namespace launcher_e2e
