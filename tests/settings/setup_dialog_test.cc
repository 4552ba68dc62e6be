// The set-up screen on the headless console: a first start without
// "CALDERN.PAR", answered by typing.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/text/cp437.h"
#include "settings/file_checks.h"
#include "tests/settings/setup_scene.h"

namespace {

namespace dos = platform::dos;
namespace headless = platform::headless;
using namespace platform::literals;
using setup_test::SetupScene;
using test_support::EndOf;

// Screen positions of the inner window's column and row (window 1 opens at
// screen column 2, row 2; its inside starts one cell further in).
int ScreenColumn(int column) {
  return column + 2;
}
int ScreenRow(int row) {
  return row + 2;
}

std::string TextAt(int column, int row, size_t length) {
  int first = ScreenColumn(column);
  return headless::RowText(ScreenRow(row), first, first + static_cast<int>(length) - 1);
}

using SetupDialog = SetupScene;

TEST_F(SetupDialog, FirstStartAsksWritesAndPrepares) {
  drives_.MakeDirectory('C', "MAX");
  Answer("os2", "c:\\edit.exe", "c:\\max", "c:\\!maxfile");
  settings::LoadToolParameters();

  EXPECT_EQ(drives_.ReadFile('C', "CALDERN.PAR"),
            "OS2\r\nc:\\edit.exe\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
  EXPECT_EQ(settings::CurrentDirectory(), "C:\\MAX");
  EXPECT_TRUE(drives_.Exists('C', "!MAXFILE"));
  EXPECT_TRUE(headless::ScriptUsedUp());

  // The prompts in their rows, the answers echoed from column 59 on.
  struct Row {
    int row;
    std::string prompt;
    std::string echoed;
  } rows[] = {
      {6, " Soll es die DOS oder die OS/2-Version sein(DOS/OS2)  ?: ", "os2"},
      {7, " Welcher Editor soll benutzt werden (z.B. C:\\EDIT.EXE)?: ", "c:\\edit.exe"},
      {8, " In welchem Directory liegt MAXIMUS (z.B. C:\\MAX     )?: ", "c:\\max"},
      {9, " Directory für CD-FILES.BBS         (z.B. C:\\!MAXFILE)?: "_cp,
       "c:\\!maxfile"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.prompt.size(), 57u);
    EXPECT_EQ(TextAt(2, row.row, 57), row.prompt) << row.row;
    EXPECT_EQ(TextAt(59, row.row, row.echoed.size()), row.echoed) << row.row;
    EXPECT_EQ(headless::AttributeAt(ScreenColumn(2), ScreenRow(row.row)), 0x1F);
    EXPECT_EQ(headless::AttributeAt(ScreenColumn(59), ScreenRow(row.row)), 0x1F);
  }
  EXPECT_EQ(TextAt(2, 12, 71),
            " Daten werden in Datei CALDERN.PAR abgespeichert. <ENTER> für weiter..."_cp);
  // Two inverse title lines of 72 characters, in a double frame.
  EXPECT_EQ(TextAt(3, 2, 24), "  Installationsprogramm "_cp);
  EXPECT_EQ(TextAt(3, 3, 72),
            std::string(24, ' ') + "Erste Beta-Test-Version" + std::string(25, ' '));
  EXPECT_EQ(headless::AttributeAt(ScreenColumn(3), ScreenRow(2)), 0x70);
  EXPECT_EQ(headless::AttributeAt(ScreenColumn(74), ScreenRow(3)), 0x70);
  EXPECT_EQ(headless::AttributeAt(ScreenColumn(75), ScreenRow(3)), 0x1F);
  EXPECT_EQ(headless::CharAt(2, 2), 201);
  EXPECT_EQ(headless::CharAt(79, 24), 188);
  // The window stays the active one, white on blue.
  EXPECT_EQ(platform::console::Window().left, 3);
  EXPECT_EQ(platform::console::Window().bottom, 23);
  EXPECT_EQ(platform::console::Attribute(), 0x1F);
}

TEST_F(SetupDialog, AnswersAreCutAndUpperCasedAToZOnlyButTheEditorKeepsItsCase) {
  std::string long_answer = "c:\\" + std::string(260, 'x');
  Answer("os2",
         "c:\\b\x84r\\\x81"
         "ber.exe",
         "", long_answer);
  headless::Line("");  // ENTER after the message for the list directory
  settings::RunSetupDialog();
  const settings::ToolParameterSet& parameters = settings::ToolParameters();
  EXPECT_EQ(parameters.Platform, "OS2");
  // The editor as typed: a Linux command's options are case-sensitive.
  EXPECT_EQ(parameters.EditorPath,
            "c:\\b\x84r\\\x81"
            "ber.exe");
  EXPECT_EQ(parameters.MaxDir, "");
  EXPECT_EQ(parameters.CdListDir, "C:\\" + std::string(252, 'X'));
  // An empty MaxDir leaves the start directory current.
  EXPECT_EQ(settings::CurrentDirectory(), "C:");
  EXPECT_EQ(drives_.ReadFile('C', "CALDERN.PAR"),
            "OS2\r\nc:\\b\x84r\\\x81"
            "ber.exe\r\n\r\nC:\\" +
                std::string(252, 'X') + "\r\n");
}

TEST_F(SetupDialog, ExistingListDirectoryIsReported) {
  drives_.MakeDirectory('C', "MAX/!MaxFile");
  Answer("dos ", "c:\\edit.exe", "c:\\max\\", "!maxfile");
  // The screen as the message waits for its ENTER (which, at the window's
  // last row, scrolls the window as the DOS console did).
  EXPECT_THROW(settings::RunSetupDialog(), headless::HeadlessInputExhausted);
  EXPECT_EQ(settings::ToolParameters().Platform, "DOS");
  EXPECT_EQ(settings::CurrentDirectory(), "C:\\MAX");
  EXPECT_EQ(TextAt(3, 21, 58),
            "Directory \"!MAXFILE\" gibt es bereits! ENTER für weiter ..."_cp);
}

TEST_F(SetupDialog, EmptyListDirectoryShowsNothingBetweenTheQuotes) {
  drives_.MakeDirectory('C', "MAX");
  Answer("dos", "", "c:\\max", "");
  EXPECT_THROW(settings::RunSetupDialog(), headless::HeadlessInputExhausted);
  EXPECT_EQ(TextAt(3, 21, 28), "Directory \"\" gibt es bereits");
}

// The Maximus and the list directory typed as host paths are stored as
// their DOS paths; the editor keeps its options' case.
TEST_F(SetupDialog, HostPathsAreStoredAsDosPaths) {
  drives_.MakeDirectory('C', "srv/bbs/MAX");
  Answer("dos", "nano -w", drives_.HostPath('C', "srv/bbs/MAX"),
         drives_.HostPath('C', "srv/bbs/cdlists"));
  settings::RunSetupDialog();
  EXPECT_EQ(drives_.ReadFile('C', "CALDERN.PAR"),
            "DOS\r\nnano -w\r\nC:\\SRV\\BBS\\MAX\r\nC:\\SRV\\BBS\\CDLISTS\r\n");
  EXPECT_EQ(settings::CurrentDirectory(), "C:\\srv\\bbs\\MAX");
  EXPECT_TRUE(drives_.Exists('C', "srv/bbs/CDLISTS"));
}

// A platform or directory answer that cannot be used is said on row 21 and
// asked again after ENTER, before anything is written; ESC at the message
// ends the set-up with nothing written, status 0.
TEST_F(SetupDialog, AnswersThatCannotBeUsedAreAskedAgain) {
  drives_.MakeDirectory('C', "MAX");
  const std::string enter = " <ENTER> für weiter..."_cp;
  struct Case {
    const char* what;
    size_t question;  // 0 platform, 2 MaxDir, 3 CdListDir
    std::string answer;
    std::string message;
  } cases[] = {
      {"platform unknown", 0, "xyz",
       "Plattform \"xyz\" gibt es nicht (DOS, OS2, UNX)!" + enter},
      {"platform of one character", 0, "d",
       "Plattform \"d\" gibt es nicht (DOS, OS2, UNX)!" + enter},
      {"platform of five characters", 0, "dos/2",
       "Plattform \"dos/2\" gibt es nicht (DOS, OS2, UNX)!" + enter},
      {"platform empty", 0, "", "Plattform \"\" gibt es nicht (DOS, OS2, UNX)!" + enter},
      {"platform of 10,000 characters", 0, std::string(10000, 'u'),
       "Plattform \"uuuuuuuu\" gibt es nicht (DOS, OS2, UNX)!" + enter},
      {"platform in control bytes and invalid UTF-8", 0, "\x01OS\xff",
       "Plattform \"OS\xff\" gibt es nicht (DOS, OS2, UNX)!" + enter},
      {"Maximus directory missing", 2, "c:\\nomax",
       "Directory \"C:\\NOMAX\" gibt es nicht!" + enter},
      {"Maximus directory on a drive that is none", 2, "q:\\max",
       "Directory \"Q:\\MAX\" gibt es nicht!" + enter},
      {"Maximus host path that no drive holds", 2, "/nirgends/max",
       "\"/nirgends/max\" liegt auf keinem Laufwerk!" + enter},
      {"Maximus host path to nothing", 2, drives_.HostPath('C', "nomax"),
       "Directory \"C:\\NOMAX\" gibt es nicht!" + enter},
      {"list host path that no drive holds", 3, "/nirgends/cd",
       "\"/nirgends/cd\" liegt auf keinem Laufwerk!" + enter},
  };
  const std::vector<std::string> good = {"dos", "nano", "c:\\max", "c:\\lists"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool escape : {true, false}) {
      headless::Start();
      settings::ResetToolParameters();
      ASSERT_EQ(dos::ChangeDirectory("C:\\"), dos::kOk);
      for (size_t i = 0; i < c.question; ++i) headless::Line(good[i]);
      headless::Line(c.answer);
      if (escape) {
        headless::Keys("\x1b");
        const platform::ProgramEnded ended = EndOf([] { settings::RunSetupDialog(); });
        EXPECT_EQ(ended.status, 0);
        EXPECT_EQ(ended.report, "");
        EXPECT_EQ(TextAt(3, 21, c.message.size()), c.message);
        EXPECT_FALSE(drives_.Exists('C', "CALDERN.PAR"));
      } else {
        headless::Line("");
        for (size_t i = c.question; i < good.size(); ++i) headless::Line(good[i]);
        headless::Line("");
        settings::RunSetupDialog();
        EXPECT_TRUE(headless::ScriptUsedUp());
        EXPECT_EQ(drives_.ReadFile('C', "CALDERN.PAR"),
                  "DOS\r\nnano\r\nC:\\MAX\r\nC:\\LISTS\r\n");
        std::filesystem::remove(drives_.HostPath('C', "CALDERN.PAR"));
        std::filesystem::remove(drives_.HostPath('C', "LISTS"));
      }
    }
  }
}

// ESC at each question and at the confirmation line ends the first start
// with status 0: no CALDERN.PAR, no directory made, no directory changed.
TEST_F(SetupDialog, EscapeEndsTheSetUpWithNothingWritten) {
  drives_.MakeDirectory('C', "MAX");
  const std::vector<std::string> good = {"dos", "nano", "c:\\max", "c:\\lists"};
  for (size_t question = 0; question <= good.size(); ++question) {
    SCOPED_TRACE(testing::Message() << "question " << question);
    headless::Start();
    for (size_t i = 0; i < question; ++i) headless::Line(good[i]);
    headless::Keys("ab\x1b");
    const platform::ProgramEnded ended = EndOf([] { settings::LoadToolParameters(); });
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ended.report, "");
    EXPECT_TRUE(headless::ScriptUsedUp());
    EXPECT_FALSE(drives_.Exists('C', "CALDERN.PAR"));
    EXPECT_FALSE(drives_.Exists('C', "LISTS"));
    EXPECT_EQ(settings::CurrentDirectory(), "C:");
  }
}

TEST_F(SetupDialog, FailedWriteEndsWithTheDosError) {
  drives_.MakeDirectory('C', "MAX");
  drives_.WriteFile('C', "MAX/CALDERN.PAR", "OLD\r\n");
  settings::ToolParameters().Platform = "DOS";
  dos::InjectFault(dos::Operation::kCreate, EROFS);
  platform::ProgramEnded ended =
      EndOf([] { settings::WriteParameterFile("C:\\MAX\\CALDERN.PAR"); });
  EXPECT_EQ(ended.status, 5);
  EXPECT_EQ(ended.report, "Runtime error 5 at Write C:\\MAX\\CALDERN.PAR");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/CALDERN.PAR"), "OLD\r\n");
}

}  // namespace
