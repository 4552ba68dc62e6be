// The scene of the installer tests: drive C with a delivery directory
// C:\DELIVERY (current at start) and an existing Maximus directory C:\MAX,
// the headless console, a screen stack with room for 25 screens, and the
// program's end turned into a ProgramEnded exception.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "installer/caldinst.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"
#include "tests/support/drive_tree.h"
#include "tests/support/module_resets.h"
#include "tests/support/program_end_capture.h"
#include "toolkit/screen_stack.h"

namespace installer_test {

using test_support::EndOf;

namespace headless = platform::headless;
using namespace std::literals;

// Stand-ins for the delivered files, told apart by their contents.
// The program holds the bytes a text copy would stumble over (1Ah, NUL, CR).
inline constexpr std::string_view kProgram =
    "\x7f"
    "ELF caldern\r\n\x1a\0tail"sv;
inline constexpr std::string_view kRun = "MZ run of outside origin"sv;
inline constexpr std::string_view kRunDoc = "RUN 1.60\r\nDocument\r\n"sv;

class InstallerScene : public ::testing::Test {
 protected:
  InstallerScene() : drives_("C") {
    headless::Start();
    platform::ThrowOnEnd();
    test_support::ResetAllModules(toolkit::kScreenStackLimit * toolkit::kScreenBytes);
    drives_.MakeDirectory('C', "MAX");
    drives_.MakeDirectory('C', "DELIVERY");
    EXPECT_EQ(platform::dos::ChangeDirectory("C:\\DELIVERY"), platform::dos::kOk);
  }
  ~InstallerScene() override { platform::SetEndHook(nullptr); }

  // A file on drive C, with or without the run bit.
  void Put(std::string_view relative, std::string_view bytes,
           bool executable = false) const {
    drives_.WriteFile('C', relative, bytes);
    ::chmod(drives_.HostPath('C', relative).c_str(), executable ? 0755 : 0644);
  }
  // The full delivery: the Linux program and the two RUN files.
  void Deliver() const {
    Put("DELIVERY/caldern", kProgram, true);
    Put("DELIVERY/RUN.EXE", kRun);
    Put("DELIVERY/RUN160.DOC", kRunDoc);
  }

  bool Executable(std::string_view relative) const {
    struct stat info {};
    return ::stat(drives_.HostPath('C', relative).c_str(), &info) == 0 &&
           (info.st_mode & S_IXUSR) != 0;
  }

  // Script lines, each typed and ended by ENTER.
  static void Type(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) headless::Line(line);
  }
  // The four set-up answers and the ENTER after the confirmation line.
  static void AnswerSetup(std::string_view platform, std::string_view max_dir = "c:\\max",
                          std::string_view cd_list_dir = "c:\\!maxfile") {
    Type({platform, "c:\\edit.exe", max_dir, cd_list_dir, ""});
  }

  // The installer's whole run; the script must be used up at its end.
  // Gives whether it says the installation is complete.
  static bool Install() {
    const bool complete = installer::RunCaldinst();
    EXPECT_TRUE(headless::ScriptUsedUp()) << "the installer left typed lines unread";
    return complete;
  }
  // Runs the installer up to the point where it waits for a line beyond the
  // script: the screen then is what the sysop sees at that wait.
  static void InstallUntilWait() {
    EXPECT_THROW(installer::RunCaldinst(), headless::HeadlessInputExhausted);
  }

  std::string C(std::string_view relative) const {
    return drives_.ReadFile('C', relative);
  }
  bool Exists(std::string_view relative) const { return drives_.Exists('C', relative); }

  test_support::DriveTree drives_;
};

}  // namespace installer_test
