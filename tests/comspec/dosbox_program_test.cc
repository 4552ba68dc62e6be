// DOS programs through caldern-comspec and DOSBox, headless (no display):
// tiny DOS programs of our own record their command tail and directory, end
// with an exit code, print what no terminal may get raw, or wait for a key.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

  // Copies one of our DOS programs into the tree; false when nasm built none.
  bool Install(const std::string& image, const std::string& relative) {
    const std::string built = std::string(CALDERN_DOS_PROGRAMS) + "/" + image;
    if (!std::filesystem::exists(built)) return false;
    tree_.WriteFile('C', relative, Slurp(built));
    return true;
  }

  ChildRun Comspec(const std::string& tail, const std::string& directory,
                   std::vector<std::pair<std::string, std::string>> extra = {}) {
    std::filesystem::create_directory(Scratch());
    ChildLaunch launch;
    launch.arguments = {ComspecPath(), tail};
    launch.working_directory = tree_.HostPath('C', directory);
    launch.set = {{"CALDERN_DRIVES", tree_.DrivesSpec()}, {"TMPDIR", Scratch()}};
    launch.set.insert(launch.set.end(), extra.begin(), extra.end());
    launch.unset = {"DISPLAY", "WAYLAND_DISPLAY", "CALDERN_DOSBOX", "PAGER"};
    for (const auto& [name, value] : extra) std::erase(launch.unset, name);
    launch.input = std::string("\n");  // the ENTER the output waits for
    return RunChild(launch);
  }

  // TMPDIR of the runs: empty again after each.
  std::string Scratch() const { return tree_.Top() + "/tmp"; }

  std::string args_image_;
  test_support::DriveTree tree_{"C"};
};

TEST_F(DosboxProgram, RunsInTheCurrentDirectoryAndShowsItsOutput) {
  ChildRun run = Comspec("/C C:\\MAX\\SILT.EXE MAX ", "max");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with(
      "DOSBox führt C:\\max\\SILT.EXE aus, im Verzeichnis C:\\max.\n"))
      << run.out;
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

// The status is the DOS program's exit code; the program found is the one
// run, even where DOSBox's shell has a command of the same name.
TEST_F(DosboxProgram, EndsWithTheProgramsExitCodeAndRunsTheProgramFound) {
  if (!Install("EXIT7.COM", "tools/EXIT7.COM")) GTEST_SKIP() << "nasm built no EXIT7.COM";
  // ARGS under the name of DOSBox's ATTRIB, in the current directory.
  tree_.WriteFile('C', "x/ATTRIB.COM", Slurp(args_image_));
  struct Case {
    const char* command;
    const char* directory;
    int status;
    const char* shown;
  } cases[] = {
      {"/C C:\\TOOLS\\EXIT7", "", 7, "EXIT7 endet mit Code 7.\n"},
      {"/C exit7.com", "tools", 7, "EXIT7 endet mit Code 7.\n"},
      {"/C ATTRIB.COM C:\\X\\*.*", "x", 0, "ARGS hat seine Befehlszeile gespeichert.\n"},
      {"/C attrib", "x", 0, "ARGS hat seine Befehlszeile gespeichert.\n"},
  };
  for (const Case& c : cases) {
    ChildRun run = Comspec(c.command, c.directory);
    EXPECT_EQ(run.status, c.status) << c.command << run.err;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << c.command << run.out;
    EXPECT_TRUE(std::filesystem::is_empty(Scratch())) << c.command;
  }
  EXPECT_EQ(tree_.ReadFile('C', "x/ARGS.TXT"), "TAIL=[]\r\nDIR=C:\\X\r\n");
}

// A DISPLAY nobody serves (left over from ssh, sudo or tmux) and a Wayland
// session alone give no window: DOSBox runs headless and the output is shown.
TEST_F(DosboxProgram, ADisplayThatDoesNotAnswerMeansHeadless) {
  if (!Install("EXIT7.COM", "EXIT7.COM")) GTEST_SKIP() << "nasm built no EXIT7.COM";
  // DOSBox started through a script that notes the SDL driver it gets.
  const std::string noted = tree_.Top() + "/driver.txt";
  const std::string wrapper = tree_.Top() + "/dosbox-noting";
  std::ofstream(wrapper) << "#!/bin/sh\necho \"[$SDL_VIDEODRIVER]\" > '" << noted
                         << "'\nexec dosbox \"$@\"\n";
  std::filesystem::permissions(wrapper, std::filesystem::perms::owner_all);
  // A socket file whose server has gone.
  const std::string runtime = tree_.Top() + "/run";
  std::filesystem::create_directory(runtime);
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> environment;
  } cases[] = {
      {"no server on display 99", {{"DISPLAY", ":99"}}},
      {"a host over TCP", {{"DISPLAY", "localhost:10.0"}}},
      {"Wayland alone", {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", runtime}}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(noted);
    auto environment = c.environment;
    environment.push_back({"CALDERN_DOSBOX", wrapper});
    ChildRun run = Comspec("/C EXIT7", "", environment);
    EXPECT_EQ(run.status, 7) << c.what << run.err;
    EXPECT_NE(run.out.find("EXIT7 endet mit Code 7.\n"), std::string::npos) << c.what;
    EXPECT_EQ(Slurp(noted), "[dummy]\n") << c.what;
  }
}

// A DOSBox that ends before the program did (its window closed, say) leaves
// no exit code: the sysop is told, and the status is 1.
TEST_F(DosboxProgram, ADosboxEndedEarlyGivesNoExitCode) {
  if (!Install("EXIT7.COM", "EXIT7.COM")) GTEST_SKIP() << "nasm built no EXIT7.COM";
  ChildRun run = Comspec("/C EXIT7", "", {{"CALDERN_DOSBOX", "true"}});
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_NE(run.out.find(
                "caldern-comspec: DOSBox endete, bevor das DOS-Programm zu Ende lief.\n\n"
                "--- Weiter mit ENTER ---"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(std::filesystem::is_empty(Scratch()));
}

// Box art, an ESC sequence, a bell, every byte value and 1 MB of text: all
// of it shown as CP437 glyphs, none of it raw, and nothing left behind.
TEST_F(DosboxProgram, OutputOfAnyBytesIsShownAsText) {
  if (!Install("NOISE.COM", "NOISE.COM")) GTEST_SKIP() << "nasm built no NOISE.COM";
  ChildRun run = Comspec("/C NOISE", "");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("╔══╗ Kasten ←[2J•\n"), std::string::npos);
  // 00h-08h, a tab to column 16, LF, 0Bh, 0Ch, CR, 0Eh-1Fh and on.
  EXPECT_NE(run.out.find(" ☺☻♥♦♣♠•◘       \n♂♀\n♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼ !\"#"),
            std::string::npos);
  EXPECT_NE(run.out.find("xyz{|}~⌂ÇüéâäàåçêëèïîìÄÅ"), std::string::npos);
  EXPECT_NE(run.out.find("²■\u00a0\n"), std::string::npos);  // FDh-FFh, the line end
  size_t lines = 0;
  const std::string line =
      "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz\n";
  for (size_t at = run.out.find(line); at != std::string::npos;
       at = run.out.find(line, at + 1))
    ++lines;
  EXPECT_EQ(lines, 16384u);  // 1 MB as DOS wrote it, CR LF and all
  EXPECT_NE(run.out.find("xyz\nfertig.\n"), std::string::npos);
  for (char c : run.out)
    ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n')
        << "control byte " << int(c) << " shown raw";
  EXPECT_TRUE(std::filesystem::is_empty(Scratch()));
}

// A program that waits for a key cannot be answered headless: Ctrl+C (the
// interrupt to the whole foreground job) ends DOSBox, the output is still
// shown and the status is 130, as a shell gives; a SIGTERM passed on by
// CALDERN ends DOSBox and caldern-comspec by it. Either way the scratch
// directory goes.
TEST_F(DosboxProgram, AProgramWaitingForAKeyEndsByASignal) {
  const std::string waitkey = std::string(CALDERN_DOS_PROGRAMS) + "/WAITKEY.COM";
  if (!std::filesystem::exists(waitkey)) GTEST_SKIP() << "nasm built no WAITKEY.COM";
  tree_.WriteFile('C', "WAITKEY.COM", Slurp(waitkey));
  struct Case {
    int signal_number;
    bool to_group;
    int status;
  } cases[] = {
      {SIGINT, true, 128 + SIGINT},  // Ctrl+C at the terminal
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
    if (c.signal_number == SIGINT) {
      EXPECT_NE(run.out.find("Taste?"), std::string::npos) << run.out;
    }
    EXPECT_TRUE(std::filesystem::is_empty(scratch)) << c.signal_number;
    std::filesystem::remove_all(scratch);
    std::filesystem::remove(tree_.HostPath('C', "WAITING.TXT"));
  }
}

}  // namespace
}  // namespace comspec_test
