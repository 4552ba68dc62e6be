// DOS programs through caldern-comspec and DOSBox, headless (no display):
// a tiny DOS program of our own records its command tail and directory.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/comspec/child_process.h"
#include "tests/support/drive_tree.h"

namespace comspec_test {
namespace {

class DosboxProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DosboxInstalled()) GTEST_SKIP() << "dosbox is not installed";
    args_image_ = std::string(CALDERN_DOS_PROGRAMS) + "/ARGS.COM";
    if (!std::filesystem::exists(args_image_)) GTEST_SKIP() << "nasm built no ARGS.COM";
    // A .COM image under an .EXE name, as DOS loads it.
    tree_.WriteFile('C', "max/SILT.EXE", Slurp(args_image_));
  }

  ChildRun Comspec(const std::string& tail, const std::string& directory) {
    ChildLaunch launch;
    launch.arguments = {ComspecPath(), tail};
    launch.working_directory = tree_.HostPath('C', directory);
    launch.set = {{"CALDERN_DRIVES", tree_.DrivesSpec()}};
    launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "CALDERN_DOSBOX"};
    launch.input = std::string("\n");  // the ENTER the output waits for
    return RunChild(launch);
  }

  std::string args_image_;
  test_support::DriveTree tree_{"C"};
};

TEST_F(DosboxProgram, RunsInTheCurrentDirectoryAndShowsItsOutput) {
  ChildRun run = Comspec("/C C:\\MAX\\SILT.EXE MAX ", "max");
  EXPECT_EQ(run.status, 0) << run.err;
  // DOSBox's shell drops the blanks at the end of a command line.
  EXPECT_EQ(tree_.ReadFile('C', "max/ARGS.TXT"), "TAIL=[ MAX]\r\nDIR=C:\\MAX\r\n");
  EXPECT_NE(run.out.find("ARGS hat seine Befehlszeile gespeichert.\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Weiter mit ENTER"), std::string::npos) << run.out;
}

TEST_F(DosboxProgram, RunsABatchFileToItsEnd) {
  tree_.WriteFile('C', "tools/RunArgs.bat",
                  "@echo off\r\necho Stapel beginnt\r\nC:\\MAX\\SILT.EXE %1 %2\r\necho "
                  "Stapel endet\r\n");
  ChildRun run = Comspec("/C C:\\TOOLS\\RUNARGS eins zwei", "");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(tree_.ReadFile('C', "ARGS.TXT"), "TAIL=[ eins zwei]\r\nDIR=C:\\\r\n");
  EXPECT_NE(run.out.find("Stapel beginnt\nARGS hat seine Befehlszeile gespeichert.\n"
                         "Stapel endet\n"),
            std::string::npos)
      << run.out;
}

// A program that waits for a key cannot be answered headless: Ctrl+C (the
// interrupt to the whole foreground job) ends DOSBox, and the output is still
// shown; a SIGTERM passed on by CALDERN ends DOSBox and caldern-comspec.
// Either way the scratch directory goes.
TEST_F(DosboxProgram, AProgramWaitingForAKeyEndsByASignal) {
  const std::string waitkey = std::string(CALDERN_DOS_PROGRAMS) + "/WAITKEY.COM";
  if (!std::filesystem::exists(waitkey)) GTEST_SKIP() << "nasm built no WAITKEY.COM";
  tree_.WriteFile('C', "WAITKEY.COM", Slurp(waitkey));
  struct Case {
    int signal_number;
    bool to_group;
    int status;
  } cases[] = {
      {SIGINT, true, 0},  // Ctrl+C at the terminal
      {SIGTERM, false, 128 + SIGTERM},
  };
  for (const Case& c : cases) {
    const std::string scratch = tree_.Top() + "/tmp";
    std::filesystem::create_directory(scratch);
    ChildLaunch launch;
    launch.arguments = {ComspecPath(), "/C WAITKEY"};
    launch.working_directory = tree_.Root('C');
    launch.set = {{"CALDERN_DRIVES", tree_.DrivesSpec()}, {"TMPDIR", scratch}};
    launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "CALDERN_DOSBOX"};
    launch.input = std::string("\n");
    RunningChild child = StartChild(launch);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!tree_.Exists('C', "WAITING.TXT") &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(tree_.Exists('C', "WAITING.TXT")) << c.signal_number;
    kill(c.to_group ? -child.pid : child.pid, c.signal_number);
    ChildRun run = FinishChild(child);
    EXPECT_EQ(run.status, c.status) << c.signal_number << run.err;
    if (c.status == 0) {
      EXPECT_NE(run.out.find("Taste?"), std::string::npos) << run.out;
    }
    EXPECT_TRUE(std::filesystem::is_empty(scratch)) << c.signal_number;
    std::filesystem::remove_all(scratch);
    std::filesystem::remove(tree_.HostPath('C', "WAITING.TXT"));
  }
}

}  // namespace
}  // namespace comspec_test
