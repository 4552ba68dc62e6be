// DOS programs through caldern-comspec and DOSBox, headless (no display):
// a tiny DOS program of our own records its command tail and directory.
#include <gtest/gtest.h>

#include <filesystem>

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
    ChildSpec spec;
    spec.arguments = {ComspecPath(), tail};
    spec.working_directory = tree_.HostPath('C', directory);
    spec.set = {{"CALDERN_DRIVES", tree_.DrivesSpec()}};
    spec.unset = {"DISPLAY", "WAYLAND_DISPLAY", "CALDERN_DOSBOX"};
    spec.input = "\n";  // the ENTER the output waits for
    return RunChild(spec);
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

}  // namespace
}  // namespace comspec_test
