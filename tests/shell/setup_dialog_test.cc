// The set-up screen on the headless console: a first start without
// "CALDERN.PAR", answered by typing.
#include "platform/console.h"
#include "platform/cp437.h"
#include "shell/file_checks.h"
#include "tests/shell/setup_scene.h"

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
  shell::LoadToolParameters();

  EXPECT_EQ(drives_.ReadFile('C', "CALDERN.PAR"),
            "OS2\r\nC:\\EDIT.EXE\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
  EXPECT_EQ(shell::CurrentDirectory(), "C:\\MAX");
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

TEST_F(SetupDialog, AnswersAreCutAndUpperCasedAToZOnly) {
  std::string long_answer = "c:\\" + std::string(260, 'x');
  Answer("OS/2 bitte",
         "c:\\b\x84r\\\x81"
         "ber.exe",
         "", long_answer);
  headless::Line("");  // ENTER after the message for the list directory
  shell::RunSetupDialog();
  const shell::ToolParameterSet& parameters = shell::ToolParameters();
  EXPECT_EQ(parameters.Platform, "OS/");
  EXPECT_EQ(parameters.EditorPath,
            "C:\\B\x84R\\\x81"
            "BER.EXE");  // ä and ü stay
  EXPECT_EQ(parameters.MaxDir, "");
  EXPECT_EQ(parameters.CdListDir, "C:\\" + std::string(252, 'X'));
  // An empty MaxDir leaves the start directory current.
  EXPECT_EQ(shell::CurrentDirectory(), "C:");
  EXPECT_EQ(drives_.ReadFile('C', "CALDERN.PAR"),
            "OS/\r\nC:\\B\x84R\\\x81"
            "BER.EXE\r\n\r\nC:\\" +
                std::string(252, 'X') + "\r\n");
}

TEST_F(SetupDialog, ExistingListDirectoryIsReported) {
  drives_.MakeDirectory('C', "MAX/!MaxFile");
  Answer("dos ", "c:\\edit.exe", "c:\\max\\", "!maxfile");
  // The screen as the message waits for its ENTER (which, at the window's
  // last row, scrolls the window as the DOS console did).
  EXPECT_THROW(shell::RunSetupDialog(), headless::HeadlessInputExhausted);
  EXPECT_EQ(shell::ToolParameters().Platform, "DOS");
  EXPECT_EQ(shell::CurrentDirectory(), "C:\\MAX");
  EXPECT_EQ(TextAt(3, 21, 58),
            "Directory \"!MAXFILE\" gibt es bereits! ENTER für weiter ..."_cp);
}

TEST_F(SetupDialog, EmptyListDirectoryShowsNothingBetweenTheQuotes) {
  drives_.MakeDirectory('C', "MAX");
  Answer("dos", "", "c:\\max", "");
  EXPECT_THROW(shell::RunSetupDialog(), headless::HeadlessInputExhausted);
  EXPECT_EQ(TextAt(3, 21, 28), "Directory \"\" gibt es bereits");
}

// A MaxDir that does not exist: the file is written first, then the
// change into MaxDir ends the program with its run-time error.
TEST_F(SetupDialog, MissingMaxDirEndsAfterTheFileIsWritten) {
  Answer("dos", "c:\\edit.exe", "c:\\nomax", "c:\\list");
  platform::ProgramEnded ended = EndOf([] { shell::LoadToolParameters(); });
  EXPECT_EQ(ended.status, 3);
  EXPECT_EQ(ended.report, "Runtime error 3 at ChDir C:\\NOMAX");
  EXPECT_EQ(drives_.ReadFile('C', "CALDERN.PAR"),
            "DOS\r\nC:\\EDIT.EXE\r\nC:\\NOMAX\r\nC:\\LIST\r\n");
  EXPECT_FALSE(drives_.Exists('C', "LIST"));
}

TEST_F(SetupDialog, FailedWriteEndsWithTheDosError) {
  drives_.MakeDirectory('C', "MAX");
  drives_.WriteFile('C', "MAX/CALDERN.PAR", "OLD\r\n");
  shell::ToolParameters().Platform = "DOS";
  dos::InjectFault(dos::Operation::kCreate, EROFS);
  platform::ProgramEnded ended =
      EndOf([] { shell::WriteParameterFile("C:\\MAX\\CALDERN.PAR"); });
  EXPECT_EQ(ended.status, 5);
  EXPECT_EQ(ended.report, "Runtime error 5 at Write C:\\MAX\\CALDERN.PAR");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/CALDERN.PAR"), "OLD\r\n");
}

}  // namespace
