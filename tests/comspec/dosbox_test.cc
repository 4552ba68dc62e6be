#include "comspec/dosbox.h"

#include <gtest/gtest.h>

#include "comspec/program_kind.h"
#include "platform/cp437.h"

namespace comspec {
namespace {

using namespace platform::literals;

DosboxJob SiltJob() {
  DosboxJob job;
  job.drives = {{'C', "/srv/bbs"}, {'F', "/media/cd rom"}};
  job.current_drive = 'C';
  job.current_directory = "\\MAX";
  job.command = "C:\\MAX\\SILT.EXE MAX ";
  job.config_file = "/tmp/x/dosbox.conf";
  job.scratch_root = "/tmp/x";
  return job;
}

TEST(DosboxArguments, MountsEveryDriveAndRunsTheCommandInItsDirectory) {
  std::vector<std::string> arguments;
  std::string refusal;
  ASSERT_TRUE(DosboxArguments(SiltJob(), &arguments, &refusal)) << refusal;
  EXPECT_EQ(arguments, (std::vector<std::string>{
                           "-conf", "/tmp/x/dosbox.conf",      //
                           "-c", "MOUNT C \"/srv/bbs\"",       //
                           "-c", "MOUNT F \"/media/cd rom\"",  // a blank, quoted
                           "-c", "C:", "-c", "CD \\MAX",       //
                           "-c", "C:\\MAX\\SILT.EXE MAX ", "-c", "EXIT"}));
}

TEST(DosboxArguments, HeadlessRedirectsIntoTheScratchDrive) {
  DosboxJob job = SiltJob();
  job.headless = true;
  job.batch = true;
  job.current_directory = std::string("\\");
  job.command = "GO.BAT A";
  std::vector<std::string> arguments;
  std::string refusal;
  ASSERT_TRUE(DosboxArguments(job, &arguments, &refusal)) << refusal;
  // Y is the highest letter below DOSBox's own Z that no drive uses; the
  // root needs no CD; a batch file runs to its end inside COMMAND /C.
  EXPECT_EQ(arguments,
            (std::vector<std::string>{"-conf", "/tmp/x/dosbox.conf",      //
                                      "-c", "MOUNT C \"/srv/bbs\"",       //
                                      "-c", "MOUNT F \"/media/cd rom\"",  //
                                      "-c", "MOUNT Y \"/tmp/x\"",         //
                                      "-c", "C:",                         //
                                      "-c", "COMMAND /C CALL GO.BAT A > Y:\\OUTPUT.TXT",
                                      "-c", "EXIT"}));
}

TEST(DosboxArguments, RefusesWhatDosboxWouldMisread) {
  struct Case {
    const char* what;
    void (*spoil)(DosboxJob&);
  } cases[] = {
      {"quote in a root", [](DosboxJob& j) { j.drives[1].host_root = "/media/\"cd"; }},
      {"line end in a root",
       [](DosboxJob& j) { j.drives[0].host_root = "/srv/a\nMOUNT"; }},
      {"quote in the command", [](DosboxJob& j) { j.command = "SILT \"MAX\""; }},
      {"line end in the command", [](DosboxJob& j) { j.command = "SILT\r\nDEL *.*"; }},
      {"quote in the directory", [](DosboxJob& j) { j.current_directory = "\\A\"B"; }},
      {"Z is DOSBox's own drive", [](DosboxJob& j) { j.current_drive = 'Z'; }},
  };
  for (const Case& c : cases) {
    DosboxJob job = SiltJob();
    c.spoil(job);
    std::vector<std::string> arguments = {"untouched"};
    std::string refusal;
    EXPECT_FALSE(DosboxArguments(job, &arguments, &refusal)) << c.what;
    EXPECT_FALSE(refusal.empty()) << c.what;
    EXPECT_EQ(arguments, std::vector<std::string>{"untouched"}) << c.what;
  }
}

TEST(ScratchDriveLetter, TakesTheHighestFreeLetterBelowZ) {
  EXPECT_EQ(ScratchDriveLetter({{'C', "/"}}), 'Y');
  EXPECT_EQ(ScratchDriveLetter({{'Y', "/a"}, {'X', "/b"}, {'Z', "/c"}}), 'W');
}

TEST(DosboxConfig, HeadlessRunsAreSilentAndFast) {
  EXPECT_NE(DosboxConfig(true).find("nosound=true"), std::string::npos);
  EXPECT_NE(DosboxConfig(true).find("cycles=max"), std::string::npos);
  EXPECT_NE(DosboxConfig(false).find("nosound=false"), std::string::npos);
  EXPECT_TRUE(DosboxConfig(false).ends_with("[autoexec]\n"));
}

TEST(OutputForTerminal, ShowsDosOutputAsTerminalText) {
  struct Case {
    std::string dos, shown;
  } cases[] = {
      {"a\r\nb\r\n", "a\nb\n"},          // CR LF
      {"a\rb\nc", "a\nb\nc"},            // CR alone, LF alone
      {"Größe"_cp + "\r\n", "Größe\n"},  // CP437 letters
      {"a\tb\x07\x08", "a\tb"},          // tab kept, BEL and BS dropped
      {"done\r\n\x1a"
       "garbage",
       "done\n"},  // 1Ah ends the text
  };
  for (const Case& c : cases) EXPECT_EQ(OutputForTerminal(c.dos), c.shown) << c.dos;
}

TEST(KindOf, TellsLinuxFromDosPrograms) {
  struct Case {
    const char* name;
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
