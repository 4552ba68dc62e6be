// The CD-ROM import into each kind of filearea.ctl a sysop has: the text
// already there kept byte for byte, the new blocks appended in the file's
// own syntax and with its own line end.
#include <filesystem>
#include <string>
#include <vector>

#include "fileareas/cd_areas.h"
#include "tests/fileareas/area_scenario.h"
#include "tests/fileareas/line_ends.h"

namespace fileareas {
namespace {
namespace headless = platform::headless;

// The two blocks the import writes for F:\ and F:\GAMES\ from area 20, in
// each syntax ("\n" for the line end).
const char kOldBlocks[] =
    "Area 20\n"
    "         FileAccess      NORMAL\n"
    "\n"
    "         FileInfo        CD1\\\n"
    "         FileList        C:\\!MAXFILE\\20\\FILES.BBS\n"
    "         Download        F:\\\n"
    "         Upload          C:\\MAX\\UPLOAD\\\n"
    "End Area\n"
    "\n"
    "Area 21\n"
    "         FileAccess      NORMAL\n"
    "\n"
    "         FileInfo        CD1\\GAMES\\\n"
    "         FileList        C:\\!MAXFILE\\21\\FILES.BBS\n"
    "         Download        F:\\GAMES\\\n"
    "         Upload          C:\\MAX\\UPLOAD\\\n"
    "End Area\n"
    "\n";
const char kNewBlocks[] =
    "FileArea 20\n"
    "         ACS             NORMAL\n"
    "         Desc            CD1\\\n"
    "         Download        F:\\\n"
    "         Upload          C:\\MAX\\UPLOAD\\\n"
    "         FileList        C:\\!MAXFILE\\20\\FILES.BBS\n"
    "         Type            CD\n"
    "End FileArea\n"
    "\n"
    "FileArea 21\n"
    "         ACS             NORMAL\n"
    "         Desc            CD1\\GAMES\\\n"
    "         Download        F:\\GAMES\\\n"
    "         Upload          C:\\MAX\\UPLOAD\\\n"
    "         FileList        C:\\!MAXFILE\\21\\FILES.BBS\n"
    "         Type            CD\n"
    "End FileArea\n"
    "\n";

class ImportSyntax : public AreaScenario {
 protected:
  void TwoLists() {
    drives_.WriteFile('F', "FILES.BBS", "ROOT.ZIP  Alles\r\n");
    drives_.WriteFile('F', "GAMES/FILES.BBS", "DOOM.ZIP  Spiel\r\n");
  }
  ImportReport Import(const char* prefix, const char* access) {
    // The five answers, then ENTER after the summary.
    for (const char* answer : {"f", "20", prefix, access, "C:\\MAX\\UPLOAD\\", ""})
      headless::Line(answer);
    ImportReport report = ImportCdRom();
    EXPECT_TRUE(headless::ScriptUsedUp());
    return report;
  }
};

TEST_F(ImportSyntax, BlocksInTheFilesOwnSyntaxAndLineEnd) {
  struct Row {
    const char* comment;
    const char* before;  // "\n" for the line end
    bool file_area;      // the new blocks in Maximus 3's syntax
  } rows[] = {
      {"Maximus 3 sample layout",
       "% Maximus 3\n\nFileArea 1\n    ACS      Normal\n    Desc     Uploads\n"
       "    Download File\\NewUp\\\nEnd FileArea\n",
       true},
      {"FileArea blocks in small letters, a comment naming Area",
       "; Area 5 was removed\nfilearea 2\n\tdownload\tX\\\nend filearea\n", true},
      {"old blocks", "Area 1\n   FileAccess  SYSOP\n   Download    C:\\X\\\nEnd Area\n",
       false},
      {"both syntaxes: a FileArea header makes it Maximus 3's",
       "FileArea 1\n Download A\\\nEnd FileArea\nArea 2\nEnd Area\n", true},
      {"comments only", "% nothing here yet\n", false},
      {"a last line without line end", "FileArea 1\n Download A\\\nEnd FileArea", true},
  };
  for (const Row& row : rows) {
    for (const char* line_end : {"\r\n", "\n"}) {
      SCOPED_TRACE(std::string(row.comment) + ", " + LineEndName(line_end));
      std::filesystem::remove_all(drives_.HostPath('C', "!MAXFILE"));
      drives_.MakeDirectory('C', "!MAXFILE");
      TwoLists();
      const std::string before = WithLineEnd(row.before, line_end);
      drives_.WriteFile('C', "MAX/filearea.ctl", before);
      StartConsole();
      const ImportReport report = Import("cd1", "");
      const std::string after = C("MAX/filearea.ctl");
      ASSERT_EQ(after.substr(0, before.size()), before) << "the old text is kept";
      const std::string open_line = before.back() == '\n' ? "" : line_end;
      EXPECT_EQ(
          after.substr(before.size()),
          open_line + WithLineEnd(row.file_area ? kNewBlocks : kOldBlocks, line_end));
      EXPECT_EQ(report.areas, (std::vector<int>{20, 21}));
      EXPECT_EQ(report.syntax, row.file_area ? AreaSyntax::kFileArea : AreaSyntax::kArea);
      EXPECT_TRUE(report.cleaned_areas.empty());
    }
  }
}

// An empty or new file gets the block written today, in CR LF.
TEST_F(ImportSyntax, EmptyFileGetsTheOldBlocksInCrLf) {
  TwoLists();
  drives_.WriteFile('C', "MAX/filearea.ctl", "");
  Import("cd1", "");
  EXPECT_EQ(C("MAX/filearea.ctl"), WithLineEnd(kOldBlocks, "\r\n"));
}

// Maximus 3 cuts a Desc at % or ;: the import writes a description of the
// CD's without them, and tells which areas it changed (what the sysop types
// is refused with them beforehand). The older syntax keeps them.
TEST_F(ImportSyntax, CommentMarksLeaveDescAndAcs) {
  TwoLists();
  drives_.WriteFile('F', "flsearch.ctl",
                    "F:\\ 0 50% Rabatt;\r\nF:\\GAMES\\ 0 Spiele\r\n");
  drives_.WriteFile('C', "MAX/filearea.ctl", "FileArea 1\nEnd FileArea\n");
  const ImportReport report = Import("cd1", "Normal");
  const std::string after = C("MAX/filearea.ctl");
  EXPECT_NE(after.find("         ACS             Normal\n"
                       "         Desc            CD1\\>50 Rabatt\n"),
            std::string::npos)
      << after;
  EXPECT_NE(after.find("         Desc            CD1\\GAMES\\>Spiele\n"),
            std::string::npos);
  EXPECT_EQ(after.find_first_of("%;"), std::string::npos);
  EXPECT_EQ(report.cleaned_areas, (std::vector<int>{20}));
  std::string screen;
  for (int row = 1; row <= 25; ++row) screen += headless::RowText(row) + "\n";
  EXPECT_NE(screen.find("Filearea 20: % und ; aus Desc/ACS entfernt"), std::string::npos)
      << "the summary says so:\n"
      << screen;

  std::filesystem::remove_all(drives_.HostPath('C', "!MAXFILE"));
  drives_.MakeDirectory('C', "!MAXFILE");
  drives_.WriteFile('C', "MAX/filearea.ctl", "");
  StartConsole();
  const ImportReport older = Import("cd1", "Normal");
  EXPECT_NE(C("MAX/filearea.ctl").find("FileInfo        CD1\\>50% Rabatt;\r\n"),
            std::string::npos);
  EXPECT_TRUE(older.cleaned_areas.empty());
}

}  // namespace
}  // namespace fileareas
