// caldern-comspec on its own, run as the launcher runs it: one tail as one
// argument, a working directory, the drives in CALDERN_DRIVES.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/comspec/child_process.h"
#include "tests/support/drive_tree.h"

namespace comspec_test {
namespace {

class ComspecProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.MakeDirectory('C', "max");
    // A Linux program that records how it was started.
    WriteScript(
        'C', "bin/record",
        "#!/bin/sh\n"
        "{ printf '%s\\n' \"$0\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done;"
        " pwd; } > '" +
            tree_.Top() +
            "/record.txt'\n"
            "exit 7\n");
  }

  void WriteScript(char drive, const std::string& relative, const std::string& text) {
    tree_.WriteFile(drive, relative, text);
    chmod(tree_.HostPath(drive, relative).c_str(), 0755);
  }

  ChildRun Comspec(const std::string& tail, const std::string& directory = "max") {
    ChildLaunch launch;
    launch.arguments = {ComspecPath(), tail};
    launch.working_directory = tree_.HostPath('C', directory);
    launch.set = {{"CALDERN_DRIVES", tree_.DrivesSpec()}};
    launch.unset = {"DISPLAY", "WAYLAND_DISPLAY"};
    return RunChild(launch);
  }

  std::string Record() const { return Slurp(tree_.Top() + "/record.txt"); }

  test_support::DriveTree tree_{"C"};
};

TEST_F(ComspecProgram, RunsTheProgramWithHostPathsAndPassesItsStatusOn) {
  tree_.WriteFile('C', "max/MENUS.CTL", "");
  ChildRun run = Comspec("/C C:\\BIN\\RECORD.EXE C:\\MAX\\menus.ctl MAX  ");
  EXPECT_EQ(run.status, 7) << run.err;
  const std::string c = tree_.Root('C');
  EXPECT_EQ(Record(),
            c + "/bin/record\n[" + c + "/max/MENUS.CTL]\n[MAX]\n" + c + "/max\n");
  EXPECT_EQ(run.err, "");
}

// With CALDERN_OUTPUT the program's output goes on to the terminal as it
// comes and into that file; the program sees a terminal (so it writes line
// by line) and keeps our standard input, and its status is passed on.
TEST_F(ComspecProgram, CopiesTheOutputOfALinuxProgramWhenAskedTo) {
  WriteScript('C', "max/silt",
              "#!/bin/sh\n"
              "[ -t 1 ] && echo 'on a terminal'\n"
              "read -r answer; echo \"answered $answer\"\n"
              "printf 'Processing x    0001\\b\\b\\b\\b0002\\n'\n"
              "echo 'to standard error' >&2\n"
              "exit 4\n");
  ChildLaunch launch;
  launch.arguments = {ComspecPath(), "/C C:\\MAX\\SILT MAX"};
  launch.working_directory = tree_.HostPath('C', "max");
  const std::string copy = tree_.Top() + "/output";
  launch.set = {{"CALDERN_DRIVES", tree_.DrivesSpec()}, {"CALDERN_OUTPUT", copy}};
  launch.input = "yes\n";
  ChildRun run = RunChild(launch);
  EXPECT_EQ(run.status, 4) << run.err;
  const std::string expected =
      "on a terminal\r\nanswered yes\r\nProcessing x    0001\b\b\b\b0002\r\n"
      "to standard error\r\n";
  EXPECT_EQ(Slurp(copy), expected);
  EXPECT_EQ(run.out, expected);
  EXPECT_EQ(run.err, "");

  // Without the variable the program has our output, not a terminal.
  launch.set = {{"CALDERN_DRIVES", tree_.DrivesSpec()}};
  run = RunChild(launch);
  EXPECT_EQ(run.status, 4);
  EXPECT_EQ(run.out, "answered yes\nProcessing x    0001\b\b\b\b0002\n");
}

// A copied program ends by Ctrl+C (the interrupt to the whole foreground
// job) with the status a shell gives, what it wrote before still in the
// copy; a SIGTERM passed on by CALDERN ends it and caldern-comspec by it.
TEST_F(ComspecProgram, ACopiedProgramEndsByASignal) {
  WriteScript('C', "max/silt",
              "#!/bin/sh\necho started; : > '" + tree_.Top() +
                  "/running'; while :; do sleep 0.05; done\n");
  struct Case {
    int signal_number;
    bool to_group;
    int status;
  } cases[] = {
      {SIGINT, true, 128 + SIGINT},
      {SIGTERM, false, 128 + SIGTERM},
  };
  for (const Case& c : cases) {
    const std::string copy = tree_.Top() + "/output";
    ChildLaunch launch;
    launch.arguments = {ComspecPath(), "/C C:\\MAX\\SILT"};
    launch.working_directory = tree_.HostPath('C', "max");
    launch.set = {{"CALDERN_DRIVES", tree_.DrivesSpec()}, {"CALDERN_OUTPUT", copy}};
    RunningChild child = StartChild(launch);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(tree_.Top() + "/running") &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(c.to_group ? -child.pid : child.pid, c.signal_number);
    ChildRun run = FinishChild(child);
    EXPECT_EQ(run.status, c.status) << c.signal_number << run.err;
    EXPECT_EQ(Slurp(copy), "started\r\n") << c.signal_number;
    std::filesystem::remove(tree_.Top() + "/running");
  }
}

TEST_F(ComspecProgram, FindsABareNameInTheCurrentDirectory) {
  WriteScript('C', "max/Silt", "#!/bin/sh\nexit 3\n");
  EXPECT_EQ(Comspec("/C SILT.EXE MAX ").status, 3);
}

TEST_F(ComspecProgram, RunsNothingThatAShellWouldHaveRun) {
  // A MaxDir full of shell syntax names a real directory; the program in it
  // runs, and nothing else does.
  const std::string odd = "m;id>PWNED1$(id>PWNED2)`id>PWNED3`|id>PWNED4&";
  tree_.MakeDirectory('C', odd);
  WriteScript('C', odd + "/silt",
              "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + tree_.Top() + "/record.txt'\n");
  ChildRun run = Comspec("/C C:\\" + odd + "\\SILT.EXE MAX ", "");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Record(), "MAX\n");
  // Blanks split the words as on DOS; the piece before them names no program.
  run = Comspec("/C C:\\M; id>PWNED5 $(id>PWNED6) \\SILT.EXE MAX ", "");
  EXPECT_EQ(run.status, 1);
  for (const char* name : {"PWNED1", "PWNED2", "PWNED3", "PWNED4", "PWNED5", "PWNED6"}) {
    EXPECT_FALSE(tree_.Exists('C', name)) << name;
    EXPECT_FALSE(tree_.Exists('C', std::string("max/") + name)) << name;
  }
}

TEST_F(ComspecProgram, SaysWhatItCannotFindOrRun) {
  tree_.WriteFile('C', "max/notes", "just text\n");
  chmod(tree_.HostPath('C', "max/notes").c_str(), 0755);
  struct Case {
    const char* tail;
    const char* message;
  } cases[] = {
      {"/C C:\\MAX\\NOPE.EXE MAX ",
       "caldern-comspec: Programm nicht gefunden: C:\\MAX\\NOPE.EXE\n"},
      {"/C C:\\MAX\\NOTES",
       "caldern-comspec: C:\\MAX\\NOTES kann nicht gestartet werden: "
       "kein ausführbares Programm\n"},  // no shell falls back
      {"C:\\MAX\\SILT.EXE",
       "caldern-comspec: Aufruf: caldern-comspec /C Befehl [Argumente]\n"},
  };
  for (const Case& c : cases) {
    ChildRun run = Comspec(c.tail);
    EXPECT_EQ(run.status, 1) << c.tail;
    EXPECT_EQ(run.err, c.message) << c.tail;
  }
}

TEST_F(ComspecProgram, AnEmptyCommandDoesNothing) {
  EXPECT_EQ(Comspec("/C   ").status, 0);
}

TEST_F(ComspecProgram, TellsWhereDosboxComesFromWhenItIsMissing) {
  tree_.WriteFile('C', "max/SILT.EXE", "MZ");
  ChildLaunch launch;
  launch.arguments = {ComspecPath(), "/C C:\\MAX\\SILT.EXE MAX "};
  launch.working_directory = tree_.HostPath('C', "max");
  launch.set = {{"CALDERN_DRIVES", tree_.DrivesSpec()}, {"PATH", tree_.Root('C')}};
  launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "CALDERN_DOSBOX"};
  ChildRun run = RunChild(launch);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("DOSBox ist nicht installiert"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("apt-get install dosbox"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace comspec_test
