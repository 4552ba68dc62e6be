// A DOS program standing in for SILT.EXE, started from CALDERN's menu and run
// in DOSBox without a display: its output is shown, ENTER brings the menu
// back. Without DOSBox the sysop is told where to get it.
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
  EXPECT_TRUE(session_->ScreenContains("ARGS hat seine Befehlszeile gespeichert."))
      << session_->ScreenText();
  // DOSBox's shell drops the blank at the end of the command line.
  EXPECT_EQ(tree_.ReadFile('C', "MAX/ARGS.TXT"), "TAIL=[ MAX]\r\nDIR=C:\\MAX\r\n");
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
  EXPECT_TRUE(session_->ScreenContains("apt-get install dosbox"))
      << session_->ScreenText();
  session_->SendKeys("\r");
  ASSERT_TRUE(MenuBack()) << session_->ScreenText();
  EndWithZero();
}

}  // namespace
}  // namespace launcher_e2e
