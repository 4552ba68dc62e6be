/*
 * Checks how a DOS program is run through DOSBox and how its results come back. The command line
 * mounts the job's drives plus a scratch drive and starts a batch file there; the batch runs the
 * program and writes its exit code to STATUS.TXT, while the screen output is redirected to
 * OUTPUT.TXT. DosExitCode and OutputForTerminal are given samples of such text. Most job tests
 * start from SiltJob and change one aspect of it. DOSBox itself is not started: the tests compare
 * strings and values.
 */
#include "comspec/dosbox.h"

#include <gtest/gtest.h>

#include "comspec/program_kind.h"
#include "platform/text/cp437.h"

namespace comspec {
namespace {

using namespace platform::literals;

// The tail keeps its trailing blank, which the expected command line must reproduce. Drives C and
// F leave Y free for the scratch drive.
DosboxJob SiltJob() {
  DosboxJob job;
  job.drives = {{'C', "/srv/bbs"}, {'F', "/media/cd rom"}};
  job.current_drive = 'C';
  job.current_directory = "\\MAX";
  job.program = "C:\\MAX\\SILT.EXE";
  job.tail = "MAX ";
  job.config_file = "/tmp/x/dosbox.conf";
  job.scratch_root = "/tmp/x";
  return job;
}

// Only text closed by CR LF counts as a line. An unterminated last line is dropped, so a batch
// file lacking its final CR LF fails the line count below.
std::vector<std::string> Lines(const std::string& batch) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = batch.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(batch.substr(start, end - start));
  return lines;
}

TEST(DosboxArguments, MountsEveryDriveAndRunsTheBatchFileRedirected) {
  std::vector<std::string> arguments;
  std::string refusal;
  ASSERT_TRUE(DosboxArguments(SiltJob(), &arguments, &refusal)) << refusal;
  // Y is the highest letter below DOSBox's own Z that no drive uses.
  EXPECT_EQ(arguments,
            (std::vector<std::string>{
                "-conf", "/tmp/x/dosbox.conf",      //
                "-c", "MOUNT C \"/srv/bbs\"",       //
                "-c", "MOUNT F \"/media/cd rom\"",  // a blank, quoted
                "-c", "MOUNT Y \"/tmp/x\"",         //
                "-c", "COMMAND /C Y:\\CALDERN.BAT > Y:\\OUTPUT.TXT", "-c", "EXIT"}));
}

TEST(DosboxBatch, RunsTheProgramByItsPathInItsDirectoryAndNotesTheCode) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*change)(DosboxJob&);
    std::vector<std::string> head;  // the lines before the exit code's ladder
  } cases[] = {
      {"a program in C:\\MAX",
       [](DosboxJob&) {},
       {"@ECHO OFF", "C:", "CD \\MAX", "C:\\MAX\\SILT.EXE MAX "}},
      {"a program named like a command of DOSBox's shell, in the root",
       [](DosboxJob& j) {
         // In the root no CD line is expected, so the head is one line shorter.
         j.current_directory = std::string("\\");
         j.program = "C:\\ATTRIB.COM";
         j.tail = "F:\\X\\*.*";
       },
       {"@ECHO OFF", "C:", "C:\\ATTRIB.COM F:\\X\\*.*"}},
      {"a batch file, on drive F:, no arguments, % doubled",
       [](DosboxJob& j) {
         j.current_drive = 'F';
         // Inside a batch file a single % would begin a variable or parameter, hence 100% must be
         // written as 100%%.
         j.program = "F:\\100%\\GO.BAT";
         j.tail = "";
         // A batch file started directly from another does not return to it; COMMAND /C CALL does,
         // so the exit code lines after it still run.
         j.batch = true;
       },
       {"@ECHO OFF", "F:", "CD \\MAX", "COMMAND /C CALL F:\\100%%\\GO.BAT"}},
      {"a % in the arguments",
       [](DosboxJob& j) { j.tail = "%PATH% 50%"; },
       {"@ECHO OFF", "C:", "CD \\MAX", "C:\\MAX\\SILT.EXE %%PATH%% 50%%"}},
  };
  for (const Case& c : cases) {
    DosboxJob job = SiltJob();
    c.change(job);
    std::vector<std::string> lines = Lines(DosboxBatch(job));
    // 257 is 256 ladder lines, for codes 0 to 255, plus the closing ECHO. The assertion also
    // guards the iterator range and index used next.
    ASSERT_EQ(lines.size(), c.head.size() + 257) << c.what;
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + c.head.size()),
              c.head)
        << c.what;
    EXPECT_EQ(lines[c.head.size() + 7], "@IF ERRORLEVEL 7 SET CALDERN=7") << c.what;
    EXPECT_EQ(lines.back(), "@ECHO %CALDERN%> Y:\\STATUS.TXT") << c.what;
  }
}

TEST(DosboxArguments, RefusesWhatDosboxWouldMisread) {
  struct Case {
    const char* what;
    void (*spoil)(DosboxJob&);
  } cases[] = {
      {"quote in a root", [](DosboxJob& j) { j.drives[1].host_root = "/media/\"cd"; }},
      {"line end in a root",
       [](DosboxJob& j) { j.drives[0].host_root = "/srv/a\nMOUNT"; }},
      {"line end in the arguments", [](DosboxJob& j) { j.tail = "MAX\r\nDEL *.*"; }},
      {"line end in the directory", [](DosboxJob& j) { j.current_directory = "\\A\nB"; }},
      {"Z is DOSBox's own drive", [](DosboxJob& j) { j.current_drive = 'Z'; }},
      {"no letter left for the scratch drive",
       [](DosboxJob& j) {
         // Together with the job's C this takes every letter from C to Y. A and B stay free, yet
         // refusal is expected.
         for (char letter = 'D'; letter <= 'Y'; ++letter)
           j.drives.push_back({letter, "/d"});
       }},
  };
  for (const Case& c : cases) {
    DosboxJob job = SiltJob();
    c.spoil(job);
    // A marker value, to show that a refused job leaves the caller's arguments as they were.
    std::vector<std::string> arguments = {"untouched"};
    std::string refusal;
    EXPECT_FALSE(DosboxArguments(job, &arguments, &refusal)) << c.what;
    EXPECT_FALSE(refusal.empty()) << c.what;
    EXPECT_EQ(arguments, std::vector<std::string>{"untouched"}) << c.what;
  }
}

// A code counts only as a complete line holding 0 to 255; anything else gives -1, which no DOS
// program can return. Without its line end, "12" might be the start of 127.
TEST(DosExitCode, ReadsTheLineTheBatchFileWrote) {
  struct Case {
    std::string file;
    int code;
  } cases[] = {
      {"0\r\n", 0},     {"7\r\n", 7},
      {"255\r\n", 255}, {"", -1},  // the program never ended
      {"\r\n", -1},                // ECHO of an unset variable
      {"256\r\n", -1},             // no DOS exit code
      {"12", -1},                  // cut short
  };
  for (const Case& c : cases) EXPECT_EQ(DosExitCode(c.file), c.code) << c.file;
}

TEST(ScratchDriveLetter, TakesTheHighestFreeLetterBelowZ) {
  EXPECT_EQ(ScratchDriveLetter({{'C', "/"}}), 'Y');
  // Z is never a candidate, and the order of the drives does not matter: Y and X are taken, so W
  // is next.
  EXPECT_EQ(ScratchDriveLetter({{'Y', "/a"}, {'X', "/b"}, {'Z', "/c"}}), 'W');
}

TEST(DosboxConfig, HeadlessRunsAreSilentAndFast) {
  EXPECT_NE(DosboxConfig(true).find("nosound=true"), std::string::npos);
  EXPECT_NE(DosboxConfig(true).find("cycles=fixed"), std::string::npos);
  EXPECT_NE(DosboxConfig(false).find("nosound=false"), std::string::npos);
  // The autoexec section ends the file empty; the commands to run come from the -c arguments
  // instead.
  EXPECT_TRUE(DosboxConfig(false).ends_with("[autoexec]\n"));
}

TEST(OutputForTerminal, ShowsDosOutputAsTerminalTextWithoutControlBytes) {
  struct Case {
    // std::string rather than const char*, since one row holds a NUL byte. The input is CP437, the
    // expected text UTF-8.
    std::string dos, shown;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},                               // CR LF
      {"a\rb\nc", "a\nb\nc"},                                 // CR alone, LF alone
      {"Größe"_cp + "\r\n", "Größe\n"},                       // CP437 letters
      {"\xc9\xcd\xbb", "╔═╗"},                                // box art
      {"a\tb\tc", "a       b       c"},                       // tabs to columns of eight
      {"\x1b[2J\x07\x08", "←[2J•◘"},                          // ESC, BEL, BS as glyphs
      {std::string("x\0y", 3) + "\x1a" + "z\x7f", "x y→z⌂"},  // NUL blank, 1Ah goes on
  };
  for (const Case& c : cases) EXPECT_EQ(OutputForTerminal(c.dos), c.shown) << c.dos;
}

// Leading bytes outweigh the name: #! or ELF means native even for .EXE, and MZ means DOS without
// an extension. Otherwise a DOS extension decides, even for an empty file.
TEST(KindOf, TellsLinuxFromDosPrograms) {
  struct Case {
    const char* name;
    // The ELF row splits its literal because \x7f would otherwise take the E as another hex digit.
    std::string head;
    ProgramKind kind;
  } cases[] = {
      {"/m/SILT.EXE", "#!/b", ProgramKind::kNative},  // a script named like DOS
      {"/m/FB.EXE",
       "\x7f"
       "ELF",
       ProgramKind::kNative},
      {"/m/SILT.EXE", "\xb4\x09", ProgramKind::kDos},  // a .COM image
      {"/m/go.bat", "@ech", ProgramKind::kDos},
      {"/m/prog", "MZ\x90", ProgramKind::kDos},    // MZ header, no extension
      {"/m/notes", "text", ProgramKind::kNative},  // left to the kernel
      {"/m/empty.com", "", ProgramKind::kDos},
  };
  for (const Case& c : cases) EXPECT_EQ(KindOf(c.name, c.head), c.kind) << c.name;
}

}  // namespace
}  // namespace comspec
