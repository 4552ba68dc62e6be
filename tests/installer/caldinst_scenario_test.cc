// The installer's whole run on the headless console, in temporary drive
// trees: the question about a kept parameter file, the set-up screen, the
// copy per platform, the directory steps and the closing lines.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <ostream>
#include <vector>

#include "platform/text/cp437.h"
#include "tests/installer/installer_scene.h"

namespace installer_test {
namespace {

namespace dos = platform::dos;
using namespace platform::literals;

// Screen cells of the set-up window's inner area (it starts at column 3,
// row 3 of the screen).
constexpr int kInnerLeft = 3;
constexpr int kInnerTop = 3;
constexpr uint8_t kWhiteOnBlue = 0x1F;

const std::string kQuestion =
    "CALDERN.PAR existiert bereits. Soll sie gelöscht werden (J/N)?: "_cp;
const std::string kConfirmation =
    " Daten werden in Datei CALDERN.PAR abgespeichert. <ENTER> für weiter..."_cp;

struct ClosingLine {
  int row;
  std::string text;
};
const ClosingLine kClosingLines[] = {
    {8, " Die Installation von CALDERN ist soeben beendet worden  !"},
    {10, "   Dieses Tool wird nun einfach mit CALDERN aufgerufen "},
    {11, " OS2 oder DOS-Version wird anhand von CALDERN.PAR erkannt."},
    {20, " ENTER für weiter ... "_cp},
};

// The text that stands at a window position of the screen.
std::string TextAt(int left, int top, int column, int row, size_t length) {
  const int first = left + column - 1;
  return headless::RowText(top + row - 1, first, first + static_cast<int>(length) - 1);
}

const std::string kIncomplete = " Die Installation von CALDERN ist NICHT vollständig:"_cp;

// The closing lines at column 4 of the window whose top-left is given, each
// in the attribute given (0 for any); after an installation that is not
// complete, the first of them says so and the files follow from row 16.
void ExpectClosingLines(int left, int top, uint8_t attribute,
                        const std::vector<std::string>& not_installed = {}) {
  for (const ClosingLine& line : kClosingLines) {
    const std::string& text =
        line.row == 8 && !not_installed.empty() ? kIncomplete : line.text;
    EXPECT_EQ(TextAt(left, top, 4, line.row, text.size()), text)
        << "closing row " << line.row;
    if (attribute != 0) {
      EXPECT_EQ(headless::AttributeAt(left + 3, top + line.row - 1), attribute)
          << "closing row " << line.row;
    }
  }
  for (size_t i = 0; i < not_installed.size(); ++i) {
    const std::string line = " " + not_installed[i];
    EXPECT_EQ(TextAt(left, top, 4, 16 + static_cast<int>(i), line.size() + 1),
              line + " ");
  }
  if (not_installed.empty()) {
    EXPECT_EQ(TextAt(left, top, 4, 16, 20), std::string(20, ' ')) << "nothing named";
  }
}

const std::string kKeptOs2 = "OS2\r\nC:\\OLD.EXE\r\nC:\\MAX\r\nC:\\OLDCD\r\n";
const std::string kNewDos = "DOS\r\nc:\\edit.exe\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n";

class CaldinstScenario : public InstallerScene {};

TEST_F(CaldinstScenario, WithoutParameterFileTheSetUpComesAtOnceAndInstallsForDos) {
  Deliver();
  AnswerSetup("dos");
  Type({""});  // after the closing lines
  Install();

  EXPECT_EQ(C("MAX/CALDERN.PAR"), kNewDos);
  EXPECT_FALSE(Exists("DELIVERY/CALDERN.PAR")) << "the current directory receives none";
  EXPECT_EQ(C("MAX/caldern"), kProgram);
  EXPECT_TRUE(Executable("MAX/caldern"));
  EXPECT_FALSE(Exists("MAX/RUN.EXE"));
  EXPECT_FALSE(Exists("MAX/RUN160.DOC"));
  EXPECT_TRUE(std::filesystem::is_directory(drives_.HostPath('C', "!MAXFILE")));
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\MAX") << "the installer ends in MaxDir";
  // The set-up window stays open and takes the closing lines, white on blue.
  EXPECT_EQ(headless::CharAt(2, 2), 201) << "double frame";
  ExpectClosingLines(kInnerLeft, kInnerTop, kWhiteOnBlue);
}

TEST_F(CaldinstScenario, TheCopyNoticeAndTheConfirmationLineCanBothBeRead) {
  Deliver();
  Type({"dos", "c:\\edit.exe", "c:\\max", "c:\\!maxfile"});
  InstallUntilWait();  // at the confirmation line's wait for ENTER

  EXPECT_EQ(TextAt(kInnerLeft, kInnerTop, 2, 12, kConfirmation.size()), kConfirmation);
  const std::string notice =
      " Momentchen, ich muß die Dateien noch nach C:\\MAX kopieren ....."_cp;
  EXPECT_EQ(TextAt(kInnerLeft, kInnerTop, 2, 14, notice.size()), notice);
  EXPECT_EQ(headless::AttributeAt(kInnerLeft + 1, kInnerTop + 13), kWhiteOnBlue);
  EXPECT_FALSE(Exists("MAX/CALDERN.PAR")) << "written only after ENTER";
}

TEST_F(CaldinstScenario, AKeptParameterFileIsAskedAboutAtColumn5Row13) {
  Put("DELIVERY/CALDERN.PAR", kKeptOs2);
  InstallUntilWait();
  EXPECT_EQ(kQuestion.size(), 64u);
  EXPECT_EQ(headless::RowText(13, 5, 68), kQuestion);
  EXPECT_EQ(headless::AttributeAt(5, 13), 0x0F) << "the default pair, white on black";
}

struct AnswerRow {
  std::string_view answer;
  bool deletes;
  friend std::ostream& operator<<(std::ostream& out, const AnswerRow& row) {
    return out << "answer \"" << row.answer << "\"";
  }
};

class KeptFileAnswer : public InstallerScene,
                       public ::testing::WithParamInterface<AnswerRow> {};

// J deletes the kept file and asks anew; any other answer installs with the
// kept file's settings, and the copy list carries the file into MaxDir.
TEST_P(KeptFileAnswer, DeletesOnJOrInstallsWithTheKeptSettings) {
  Deliver();
  Put("DELIVERY/CALDERN.PAR", kKeptOs2);
  Type({GetParam().answer});
  if (GetParam().deletes) AnswerSetup("dos");
  Type({""});
  Install();

  if (GetParam().deletes) {
    EXPECT_FALSE(Exists("DELIVERY/CALDERN.PAR"));
    EXPECT_EQ(C("MAX/CALDERN.PAR"), kNewDos);
    EXPECT_FALSE(Exists("MAX/RUN.EXE"));
    EXPECT_TRUE(Exists("!MAXFILE"));
    ExpectClosingLines(kInnerLeft, kInnerTop, kWhiteOnBlue);
  } else {
    EXPECT_EQ(C("DELIVERY/CALDERN.PAR"), kKeptOs2);
    EXPECT_EQ(C("MAX/CALDERN.PAR"), kKeptOs2);
    EXPECT_EQ(C("MAX/RUN.EXE"), kRun);
    EXPECT_EQ(C("MAX/RUN160.DOC"), kRunDoc);
    EXPECT_EQ(C("MAX/caldern"), kProgram);
    EXPECT_TRUE(Exists("OLDCD"));
    EXPECT_FALSE(Exists("!MAXFILE"));
    // No set-up window: the closing lines stand on the whole screen.
    ExpectClosingLines(1, 1, 0);
  }
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\MAX");
}

INSTANTIATE_TEST_SUITE_P(Answers, KeptFileAnswer,
                         ::testing::Values(AnswerRow{"j", true}, AnswerRow{"J", true},
                                           // Only the first character counts.
                                           AnswerRow{"ja bitte", true},
                                           AnswerRow{"n", false}, AnswerRow{"", false},
                                           AnswerRow{" j", false},
                                           AnswerRow{"y", false}));

TEST_F(CaldinstScenario, AKeptFileThatCannotBeReadEndsTheRunBeforeAnyCopy) {
  Deliver();
  Put("DELIVERY/CALDERN.PAR", kKeptOs2);
  Type({"n"});
  dos::InjectFault(dos::Operation::kRead, EIO);
  const platform::ProgramEnded ended = EndOf([] { installer::RunCaldinst(); });
  EXPECT_EQ(ended.status, 100);
  EXPECT_NE(ended.report.find("C:\\DELIVERY\\CALDERN.PAR"), std::string::npos)
      << ended.report;
  EXPECT_TRUE(std::filesystem::is_empty(drives_.HostPath('C', "MAX")));
  EXPECT_EQ(C("DELIVERY/CALDERN.PAR"), kKeptOs2);
}

struct PlatformRow {
  std::string_view typed;
  std::string_view max_dir;
  std::string parameter_file;
  std::vector<std::string_view> copied;  // into C:\MAX, from C:\DELIVERY
  friend std::ostream& operator<<(std::ostream& out, const PlatformRow& row) {
    return out << "platform \"" << row.typed << "\", MaxDir " << row.max_dir;
  }
};

class PlatformInstall : public InstallerScene,
                        public ::testing::WithParamInterface<PlatformRow> {};

TEST_P(PlatformInstall, CopiesTheFilesOfThePlatform) {
  Deliver();
  AnswerSetup(GetParam().typed, GetParam().max_dir);
  Type({""});
  Install();

  EXPECT_EQ(C("MAX/CALDERN.PAR"), GetParam().parameter_file);
  std::vector<std::string> in_max;
  for (const auto& entry :
       std::filesystem::directory_iterator(drives_.HostPath('C', "MAX"))) {
    const std::string name = entry.path().filename().string();
    if (name != "CALDERN.PAR") in_max.push_back(name);
  }
  std::sort(in_max.begin(), in_max.end());
  std::vector<std::string> expected(GetParam().copied.begin(), GetParam().copied.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(in_max, expected);
  for (std::string_view name : GetParam().copied)
    EXPECT_EQ(C("MAX/" + std::string(name)), C("DELIVERY/" + std::string(name))) << name;
  // The directory steps and the closing lines come whatever was copied.
  EXPECT_TRUE(Exists("!MAXFILE"));
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\MAX");
  ExpectClosingLines(kInnerLeft, kInnerTop, kWhiteOnBlue);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, PlatformInstall,
    ::testing::Values(PlatformRow{"os2",
                                  "c:\\max",
                                  "OS2\r\nc:\\edit.exe\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n",
                                  {"RUN.EXE", "RUN160.DOC", "caldern"}},
                      PlatformRow{"dos", "c:\\max", kNewDos, {"caldern"}},
                      // A MaxDir ending in a backslash is joined as it stands.
                      PlatformRow{"Dos ",
                                  "c:\\max\\",
                                  "DOS\r\nc:\\edit.exe\r\nC:\\MAX\\\r\nC:\\!MAXFILE\r\n",
                                  {"caldern"}}));

// The Unix port: the menu and its command interpreter go into the prefix's
// bin directory beside Maximus's own programs, run bits kept; the closing
// lines tell how to start the menu at a shell.
TEST_F(CaldinstScenario, ForTheUnixPortTheProgramsGoIntoBinWithTheirRunBits) {
  Deliver();
  Put("DELIVERY/caldern-comspec",
      "\x7f"
      "ELF comspec",
      true);
  Put("DELIVERY/RUN.EXE", kRun);
  drives_.MakeDirectory('C', "MAX/bin");
  Put("MAX/bin/silt", "silt of the BBS", true);
  AnswerSetup("unx");
  Type({""});
  Install();

  EXPECT_EQ(C("MAX/CALDERN.PAR"), "UNX\r\nc:\\edit.exe\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
  EXPECT_EQ(C("MAX/bin/caldern"), kProgram);
  EXPECT_EQ(C("MAX/bin/caldern-comspec"),
            "\x7f"
            "ELF comspec");
  EXPECT_TRUE(Executable("MAX/bin/caldern"));
  EXPECT_TRUE(Executable("MAX/bin/caldern-comspec"));
  EXPECT_EQ(C("MAX/bin/silt"), "silt of the BBS");
  EXPECT_FALSE(Exists("MAX/caldern"));
  EXPECT_FALSE(Exists("MAX/bin/RUN.EXE"));
  ExpectClosingLines(kInnerLeft, kInnerTop, kWhiteOnBlue);
  EXPECT_EQ(TextAt(kInnerLeft, kInnerTop, 4, 14, 7), "   cd /");
  const std::string host_max = drives_.HostPath('C', "MAX");
  EXPECT_EQ(TextAt(kInnerLeft, kInnerTop, 10, 14, host_max.size()), host_max);
  const std::string start = "   bin/caldern";
  EXPECT_EQ(TextAt(kInnerLeft, kInnerTop, 4, 15, start.size()), start);
}

// A prefix without its bin directory is told about once; nothing is made
// there or copied elsewhere, and the settings are written all the same. The
// closing lines name the files and say the installation is not complete.
TEST_F(CaldinstScenario, ForTheUnixPortAMissingBinIsToldAndNothingCopied) {
  Deliver();
  Put("DELIVERY/caldern-comspec", "comspec", true);
  AnswerSetup("unx");
  Type({"", ""});  // the message's ENTER, then the closing lines'
  EXPECT_FALSE(Install());
  EXPECT_FALSE(Exists("MAX/bin"));
  EXPECT_FALSE(Exists("MAX/caldern"));
  EXPECT_EQ(C("MAX/CALDERN.PAR"), "UNX\r\nc:\\edit.exe\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
  ExpectClosingLines(kInnerLeft, kInnerTop, kWhiteOnBlue,
                     {"caldern: nicht kopiert, C:\\MAX\\bin fehlt",
                      "caldern-comspec: nicht kopiert, C:\\MAX\\bin fehlt"});
}

TEST_F(CaldinstScenario, ForTheUnixPortTheMissingBinMessageStandsOnRow21) {
  Deliver();
  AnswerSetup("unx");
  InstallUntilWait();
  const std::string message =
      "Directory C:\\MAX\\bin fehlt! Nichts hineinkopiert. ENTER für weiter ..."_cp;
  EXPECT_EQ(TextAt(kInnerLeft, kInnerTop, 3, 21, message.size()), message);
}

// A delivered file that is missing, or one that cannot be opened for
// reading and writing, is not copied: the closing lines name it and say
// the installation is not complete (status 1); the rest is copied and the
// settings written as ever. The parameter file the set-up wrote straight
// into MaxDir is never missed.
TEST_F(CaldinstScenario, WhatDidNotGetIntoMaxDirIsNamedAndTheInstallationIncomplete) {
  AnswerSetup("os2");
  Type({""});  // the closing lines' ENTER; a message would have taken it
  Deliver();
  std::filesystem::remove(drives_.HostPath('C', "DELIVERY/RUN.EXE"));
  EXPECT_FALSE(Install());
  EXPECT_FALSE(Exists("MAX/RUN.EXE"));
  EXPECT_EQ(C("MAX/RUN160.DOC"), kRunDoc);
  EXPECT_EQ(C("MAX/caldern"), kProgram);
  ExpectClosingLines(kInnerLeft, kInnerTop, kWhiteOnBlue,
                     {"RUN.EXE: fehlt im Lieferverzeichnis"});

  headless::Start();
  settings::ResetToolParameters();
  ASSERT_EQ(dos::ChangeDirectory("C:\\DELIVERY"), dos::kOk);
  std::filesystem::remove(drives_.HostPath('C', "MAX/caldern"));
  std::filesystem::remove(drives_.HostPath('C', "!MAXFILE"));
  AnswerSetup("dos");
  Type({""});
  // The test for a kept CALDERN.PAR finds no file to open, so the first open
  // is the program's source: refused as a read-only file would be (root
  // ignores permission bits).
  dos::InjectFault(dos::Operation::kOpen, EACCES);
  EXPECT_FALSE(Install());
  EXPECT_FALSE(Exists("MAX/caldern"));
  EXPECT_EQ(C("MAX/CALDERN.PAR"), kNewDos);
  ExpectClosingLines(kInnerLeft, kInnerTop, kWhiteOnBlue,
                     {"caldern: nicht kopiert, nicht les- und schreibbar"});
}

TEST_F(CaldinstScenario, EarlierFilesInMaxDirAreReplacedWithoutAQuestion) {
  Deliver();
  Put("MAX/CALDERN.PAR", kKeptOs2);
  Put("MAX/caldern", "an older program, longer than the new one", false);
  AnswerSetup("dos");
  Type({""});
  Install();
  EXPECT_EQ(C("MAX/CALDERN.PAR"), kNewDos);
  EXPECT_EQ(C("MAX/caldern"), kProgram);
  EXPECT_TRUE(Executable("MAX/caldern"));
}

// A Maximus directory that does not exist is said and asked again before
// anything is written; the answers already given are kept.
TEST_F(CaldinstScenario, AMissingMaxDirIsAskedAgainKeepingTheAnswers) {
  Deliver();
  Type({"os2", "nano -w", "c:\\nomax"});
  InstallUntilWait();  // at the message's wait for ENTER
  const std::string message =
      "Directory \"C:\\NOMAX\" gibt es nicht! <ENTER> für weiter..."_cp;
  EXPECT_EQ(TextAt(kInnerLeft, kInnerTop, 3, 21, message.size()), message);
  EXPECT_FALSE(Exists("NOMAX")) << "the installer does not create MaxDir";
  EXPECT_TRUE(std::filesystem::is_empty(drives_.HostPath('C', "MAX")));

  headless::Start();
  settings::ResetToolParameters();
  Type({"os2", "nano -w", "c:\\nomax", "", "c:\\max", "c:\\!maxfile", "", ""});
  Install();
  EXPECT_EQ(C("MAX/CALDERN.PAR"), "OS2\r\nnano -w\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
  EXPECT_EQ(C("MAX/RUN.EXE"), kRun);
}

// ESC at any question of the installer (the kept file's, each of the
// set-up's, the confirmation) ends it with status 0: nothing deleted,
// written or copied.
TEST_F(CaldinstScenario, EscapeEndsTheInstallerWithNothingWrittenOrCopied) {
  Deliver();
  const std::vector<std::string> answers = {"dos", "nano", "c:\\max", "c:\\!maxfile"};
  for (size_t question = 0; question <= answers.size() + 1; ++question) {
    SCOPED_TRACE(testing::Message() << "question " << question);
    headless::Start();
    // Question 0 is the one about a kept CALDERN.PAR.
    if (question == 0) Put("DELIVERY/CALDERN.PAR", kKeptOs2);
    for (size_t i = 1; i < question; ++i) headless::Line(answers[i - 1]);
    headless::Keys("j\x1b");
    const platform::ProgramEnded ended = EndOf([] { installer::RunCaldinst(); });
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.report, "");
    EXPECT_TRUE(headless::ScriptUsedUp());
    EXPECT_TRUE(std::filesystem::is_empty(drives_.HostPath('C', "MAX")));
    EXPECT_FALSE(Exists("!MAXFILE"));
    EXPECT_EQ(question == 0, Exists("DELIVERY/CALDERN.PAR"));
    std::filesystem::remove(drives_.HostPath('C', "DELIVERY/CALDERN.PAR"));
  }
}

TEST_F(CaldinstScenario, StartedInMaxDirItselfTheCopiesLeaveTheFilesAsTheyAre) {
  Put("MAX/caldern", kProgram, true);
  Put("MAX/RUN.EXE", kRun);
  Put("MAX/RUN160.DOC", kRunDoc);
  Put("MAX/CALDERN.PAR", kKeptOs2);
  ASSERT_EQ(dos::ChangeDirectory("C:\\MAX"), dos::kOk);
  Type({"j"});
  AnswerSetup("os2");
  Type({""});
  Install();
  // The file just written is its own copy source, and stays as written.
  EXPECT_EQ(C("MAX/CALDERN.PAR"), "OS2\r\nc:\\edit.exe\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
  EXPECT_EQ(C("MAX/caldern"), kProgram);
  EXPECT_TRUE(Executable("MAX/caldern"));
  EXPECT_EQ(C("MAX/RUN.EXE"), kRun);
  EXPECT_EQ(C("MAX/RUN160.DOC"), kRunDoc);
  ExpectClosingLines(kInnerLeft, kInnerTop, kWhiteOnBlue);
}

TEST_F(CaldinstScenario, StartedInMaxDirAndKeepingTheFileChangesNothing) {
  Put("MAX/caldern", kProgram, true);
  Put("MAX/RUN.EXE", kRun);
  Put("MAX/RUN160.DOC", kRunDoc);
  Put("MAX/CALDERN.PAR", kKeptOs2);
  ASSERT_EQ(dos::ChangeDirectory("C:\\MAX"), dos::kOk);
  Type({"n", ""});
  EXPECT_TRUE(Install());
  EXPECT_EQ(C("MAX/CALDERN.PAR"), kKeptOs2);
  EXPECT_EQ(C("MAX/caldern"), kProgram);
  EXPECT_TRUE(Executable("MAX/caldern"));
  ExpectClosingLines(1, 1, 0);
}

}  // namespace
}  // namespace installer_test
