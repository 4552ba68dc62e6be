// The CD-ROM import on temporary drive trees: drive F is the CD, C the BBS.
#include <errno.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/cp437.h"
#include "tests/fileareas/area_scenario.h"

namespace fileareas {
namespace {
namespace dos = platform::dos;
namespace headless = platform::headless;
using namespace platform::literals;

const char kOldBlocks[] =
    "Area 1\r\n"
    "         FileAccess      SYSOP\r\n"
    "End Area\r\n";

class CdImportTest : public AreaScenario {
 protected:
  CdImportTest() { drives_.WriteFile('C', "MAX/filearea.ctl", kOldBlocks); }
  // The CD of the example: three lists, no other directories.
  void ThreeLists() {
    drives_.WriteFile('F', "FILES.BBS", "ROOT.ZIP  Alles\r\n");
    drives_.WriteFile('F', "GAMES/files.bbs", "DOOM.ZIP  Spiel\r\n");
    drives_.WriteFile('F', "GAMES/DOS/FILES.BBS", "PAC.ZIP  Noch ein Spiel\r\n");
  }
  // The sysop's answers: drive, first area, prefix, access, upload path.
  void Answers(const char* drive, const char* first_area, const char* access = "") {
    headless::Line(drive);
    headless::Line(first_area);
    headless::Line("cd1");
    headless::Line(access);
    headless::Line("C:\\MAX\\UPLOAD\\");
  }
  std::string NewBlocks() const {
    return C("MAX/filearea.ctl").substr(sizeof kOldBlocks - 1);
  }
};

TEST_F(CdImportTest, ThreeListsBecomeThreeAreas) {
  ThreeLists();
  Answers("f", "20");
  ImportCdRom();

  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(SearchDrive(), 'F');
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\\r\nF:\\GAMES\\\r\nF:\\GAMES\\DOS\\\r\n");
  EXPECT_EQ(C("MAX/filearea.ctl"),
            std::string(kOldBlocks) +
                "Area 20\r\n"
                "         FileAccess      NORMAL\r\n"
                "\r\n"
                "         FileInfo        CD1\\\r\n"
                "         FileList        C:\\!MAXFILE\\20\\FILES.BBS\r\n"
                "         Download        F:\\\r\n"
                "         Upload          C:\\MAX\\UPLOAD\\\r\n"
                "End Area\r\n"
                "\r\n"
                "Area 21\r\n"
                "         FileAccess      NORMAL\r\n"
                "\r\n"
                "         FileInfo        CD1\\GAMES\\\r\n"
                "         FileList        C:\\!MAXFILE\\21\\FILES.BBS\r\n"
                "         Download        F:\\GAMES\\\r\n"
                "         Upload          C:\\MAX\\UPLOAD\\\r\n"
                "End Area\r\n"
                "\r\n"
                "Area 22\r\n"
                "         FileAccess      NORMAL\r\n"
                "\r\n"
                "         FileInfo        CD1\\GAMES\\DOS\\\r\n"
                "         FileList        C:\\!MAXFILE\\22\\FILES.BBS\r\n"
                "         Download        F:\\GAMES\\DOS\\\r\n"
                "         Upload          C:\\MAX\\UPLOAD\\\r\n"
                "End Area\r\n"
                "\r\n");
  EXPECT_EQ(C("!MAXFILE/20/FILES.BBS"), "ROOT.ZIP  Alles\r\n");
  EXPECT_EQ(C("!MAXFILE/21/FILES.BBS"), "DOOM.ZIP  Spiel\r\n");
  EXPECT_EQ(C("!MAXFILE/22/FILES.BBS"), "PAC.ZIP  Noch ein Spiel\r\n");
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\!MAXFILE");
  EXPECT_FALSE(CopyFailed());
}

TEST_F(CdImportTest, DialogueAsksTheFourAnswers) {
  Answers("F", "20", "Worthy");
  ImportCdRom();
  // The window's rows: three line ends, then each prompt behind two more,
  // its answer echoed and ended by ENTER.
  struct Row {
    int row;
    std::string text;
  };
  const Row rows[] = {
      {4, " Ab welcher AREA -Nr. soll die CD-Liste beginnen?: 20"},
      {7, " Was soll der FileInfo vorangestellt werden   ?: cd1"},
      {10,
       " Mögliche Zugriffsformen sind: Sysop,AsstSysop,Clerk,Extra,Favored,Privil"_cp},
      {11, "                              Worthy,Normal,Limited,Disgrace,Twit       "},
      {12, " Wer soll Zugriff haben (ENTER=NORMAL)          ?: Worthy"},
      {15, " Wie lautet der Upload-Pfad (z.B. C:\\MAX\\ )     ?: C:\\MAX\\UPLOAD\\"},
  };
  for (const Row& r : rows) EXPECT_EQ(WindowRow(r.row, r.text.size()), r.text);
  EXPECT_EQ(WindowRow(3, 78), std::string(78, ' '));
  // Access as typed, no case change; no list found, no area made.
  EXPECT_EQ(C("MAX/filearea.ctl"), kOldBlocks);
  EXPECT_EQ(C("MAX/cdfiles.dat"), "");
}

TEST_F(CdImportTest, AccessIsTakenAsTyped) {
  drives_.WriteFile('F', "FILES.BBS", "x\r\n");
  Answers("F", "7", "favored");
  ImportCdRom();
  EXPECT_NE(NewBlocks().find("         FileAccess      favored\r\n"), std::string::npos);
}

TEST_F(CdImportTest, FlsearchLinesDescribeTheListsByPosition) {
  ThreeLists();
  // Two lines for three lists: the third area gets an empty description
  // and its Info still ends in ">".
  drives_.WriteFile('F', "flsearch.ctl", "F:\\ 0 Alles\r\nF:\\GAMES\\ 0 Spiele\r\n");
  Answers("F", "20");
  ImportCdRom();
  const std::string blocks = NewBlocks();
  EXPECT_NE(blocks.find("FileInfo        CD1\\>Alles\r\n"), std::string::npos) << blocks;
  EXPECT_NE(blocks.find("FileInfo        CD1\\GAMES\\>Spiele\r\n"), std::string::npos);
  EXPECT_NE(blocks.find("FileInfo        CD1\\GAMES\\DOS\\>\r\n"), std::string::npos);
}

TEST_F(CdImportTest, ScanShowsEachListAsItIsFound) {
  ThreeLists();
  headless::Line("F");
  AskSearchDrive();
  StartScanList();
  ScanTree("F:\\", "files.bbs");
  EndScanList();
  // The window's top rows, names as the CD spells them.
  EXPECT_EQ(WindowRow(1, 13), "F:\\FILES.BBS ");
  EXPECT_EQ(WindowRow(2, 19), "F:\\GAMES\\files.bbs ");
  EXPECT_EQ(WindowRow(3, 23), "F:\\GAMES\\DOS\\FILES.BBS ");
  EXPECT_EQ(WindowRow(4, 78), std::string(78, ' '));
}

TEST_F(CdImportTest, ScanOrderAndWhatItLeavesOut) {
  drives_.WriteFile('F', "B/FILES.BBS", "");
  drives_.WriteFile('F', "a/Z/FILES.BBS", "");
  drives_.WriteFile('F', "a/FILES.BBS", "");
  drives_.WriteFile('F', ".hidden/FILES.BBS", "");       // dot directory
  drives_.WriteFile('F', ".hidden/SUB/FILES.BBS", "");   // and all below it
  drives_.WriteFile('F', "C/README.TXT", "");            // no list
  drives_.WriteFile('F', "bad\\name/FILES.BBS", "");     // a backslash in a host name
  drives_.WriteFile('F', "cr\rname/FILES.BBS", "");      // a CR would split the line
  drives_.WriteFile('F', "\xff\xfe/FILES.BBS", "");      // no UTF-8: no CP437 name
  drives_.WriteFile('F', "\xc3\xa4rger/FILES.BBS", "");  // ä: CP437 84h
  headless::Line("F");
  AskSearchDrive();
  StartScanList();
  ScanTree("F:\\", "files.bbs");
  EndScanList();
  EXPECT_EQ(C("MAX/cdfiles.dat"),
            "F:\\a\\\r\nF:\\a\\Z\\\r\nF:\\B\\\r\nF:\\\x84rger\\\r\n");
}

// A CD image mounted with links: a directory met again is not entered
// twice, and the scan ends.
TEST_F(CdImportTest, LinkLoopsAreEnteredOnce) {
  drives_.WriteFile('F', "A/FILES.BBS", "");
  drives_.WriteFile('F', "A/B/FILES.BBS", "");
  std::filesystem::create_directory_symlink(drives_.Root('F'),
                                            drives_.HostPath('F', "A/B/TOP"));
  std::filesystem::create_directory_symlink(drives_.HostPath('F', "A"),
                                            drives_.HostPath('F', "AGAIN"));
  headless::Line("F");
  AskSearchDrive();
  StartScanList();
  ScanTree("F:\\", "files.bbs");
  EndScanList();
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\A\\\r\nF:\\A\\B\\\r\n");
}

TEST_F(CdImportTest, UnreadableDirectoryIsSkipped) {
  drives_.WriteFile('F', "A/FILES.BBS", "");
  drives_.WriteFile('F', "A/SUB/FILES.BBS", "");
  drives_.WriteFile('F', "B/FILES.BBS", "");
  headless::Line("F");
  AskSearchDrive();
  StartScanList();
  // The listing of F:\A\ is refused, as a damaged CD or a directory without
  // read permission refuses it. Before it come the listing of F:\ and the
  // search's look at its entries A and B.
  dos::InjectFault(dos::Operation::kSearch, EACCES, /*skip=*/3);
  ScanTree("F:\\", "files.bbs");
  EndScanList();
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\B\\\r\n");
}

TEST_F(CdImportTest, LongPathsAreCutOrNotEntered) {
  // F:\ and five levels of 12 characters: 63 characters, then a level that
  // makes 76, then one that would make 89 and is not entered.
  std::string path;
  for (int level = 0; level < 5; ++level)
    path += "ABCDEFGHIJ" + std::to_string(level) + "/";
  const std::string long_dir = path + "LMNOPQRSTUVW/";
  drives_.WriteFile('F', path + "FILES.BBS", "");
  drives_.WriteFile('F', long_dir + "FILES.BBS", "");
  drives_.WriteFile('F', long_dir + "XXXXXXXXXXXX/FILES.BBS", "");
  headless::Line("F");
  AskSearchDrive();
  StartScanList();
  ScanTree("F:\\", "files.bbs");
  EndScanList();

  std::string dos_path = "F:\\" + path;
  std::replace(dos_path.begin(), dos_path.end(), '/', '\\');
  ASSERT_EQ(dos_path.size(), 63u);
  const std::string long_dos = dos_path + "LMNOPQRSTUVW\\";
  EXPECT_EQ(C("MAX/cdfiles.dat"), dos_path + "\r\n" + long_dos.substr(0, 67) + "\r\n");
  EXPECT_EQ(WindowRow(2, 76), long_dos.substr(0, 67) + "FILES.BBS");
}

TEST_F(CdImportTest, SecondImportEndsOnTheExistingDirectoryWithWholeBlocks) {
  ThreeLists();
  Answers("F", "20");
  ImportCdRom();
  const std::string after_first = C("MAX/filearea.ctl");

  Answers("F", "20");
  const platform::ProgramEnded ended = EndOf([] { ImportCdRom(); });
  EXPECT_EQ(ended.report, "Runtime error 5 at MkDir C:\\!MAXFILE\\20");
  // The failing area leaves no block that would name the first import's
  // list a second time.
  EXPECT_EQ(C("MAX/filearea.ctl"), after_first);
}

TEST_F(CdImportTest, FailureInsideTheLoopKeepsTheBlocksBefore) {
  ThreeLists();
  drives_.MakeDirectory('C', "!MAXFILE/21");
  Answers("F", "20");
  const platform::ProgramEnded ended = EndOf([] { ImportCdRom(); });
  EXPECT_EQ(ended.status, 5);
  const std::string blocks = NewBlocks();
  EXPECT_EQ(blocks.substr(0, 9), "Area 20\r\n");
  EXPECT_EQ(blocks.find("Area 21"), std::string::npos);
  EXPECT_EQ(blocks.size() - blocks.rfind("End Area\r\n\r\n"), 12u) << "whole blocks only";
}

TEST_F(CdImportTest, FirstAreaThatIsNoWholeNumberEndsWith106) {
  ThreeLists();
  Answers("F", "zwanzig");
  const platform::ProgramEnded ended = EndOf([] { ImportCdRom(); });
  EXPECT_EQ(ended.status, 106);
  EXPECT_EQ(C("MAX/filearea.ctl"), kOldBlocks);
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\\r\nF:\\GAMES\\\r\nF:\\GAMES\\DOS\\\r\n");
  EXPECT_FALSE(drives_.Exists('C', "!MAXFILE/20"));
}

// Areas are 16-bit: the area after 32767 ends the import with a range
// error before anything is written for it.
TEST_F(CdImportTest, AreaNumbersPast32767EndWith201) {
  ThreeLists();
  Answers("F", "32767");
  const platform::ProgramEnded ended = EndOf([] { ImportCdRom(); });
  EXPECT_EQ(ended.status, 201);
  EXPECT_EQ(ended.report, "Runtime error 201 at Area number 32768 for F:\\GAMES\\");
  const std::string blocks = NewBlocks();
  EXPECT_EQ(blocks.substr(0, 12), "Area 32767\r\n");
  EXPECT_EQ(blocks.find("Area ", 1), std::string::npos);
  EXPECT_EQ(blocks.substr(blocks.size() - 12), "End Area\r\n\r\n");
  EXPECT_TRUE(drives_.Exists('C', "!MAXFILE/32767/FILES.BBS"));
  EXPECT_FALSE(drives_.Exists('C', "!MAXFILE/32768"));
  EXPECT_FALSE(drives_.Exists('C', "!MAXFILE/-32768"));
}

TEST_F(CdImportTest, DriveThatNamesNoDriveMakesNoArea) {
  struct Case {
    const char* what;
    const char* answer;
  };
  const Case cases[] = {{"a letter without a drive", "q"}, {"ENTER alone", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Answers(c.answer, "20");
    ImportCdRom();
    EXPECT_TRUE(headless::ScriptUsedUp());
    EXPECT_EQ(C("MAX/cdfiles.dat"), "");
    EXPECT_EQ(C("MAX/filearea.ctl"), kOldBlocks);
    EXPECT_FALSE(CopyFailed());
  }
}

TEST_F(CdImportTest, MissingFilesEndWithTheRuntimeError) {
  ThreeLists();
  struct Case {
    const char* what;
    const char* remove;  // on drive C
    const char* report;
  };
  const Case cases[] = {
      {"no filearea.ctl", "MAX/filearea.ctl",
       "Runtime error 2 at Append C:\\MAX\\filearea.ctl"},
      {"no CdListDir", "!MAXFILE", "Runtime error 3 at ChDir C:\\!MAXFILE"},
      {"no MaxDir", "MAX", "Runtime error 3 at Create C:\\MAX\\cdfiles.dat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(drives_.HostPath('C', c.remove));
    Answers("F", "20");
    const platform::ProgramEnded ended = EndOf([] { ImportCdRom(); });
    EXPECT_EQ(ended.report, c.report);
    ResetCdImport();
    StartConsole();
    drives_.MakeDirectory('C', "MAX");
    drives_.MakeDirectory('C', "!MAXFILE");
    drives_.WriteFile('C', "MAX/filearea.ctl", kOldBlocks);
  }
}

// A list that cannot be copied (here a directory named FILES.BBS) is told
// and waited for; the import goes on, the area keeps its block and an empty
// list directory.
TEST_F(CdImportTest, ListThatCannotBeCopiedIsToldAndSkipped) {
  drives_.MakeDirectory('F', "FILES.BBS");
  drives_.WriteFile('F', "GAMES/FILES.BBS", "DOOM.ZIP\r\n");
  Answers("F", "20");
  headless::Line("");  // ENTER after the copy's message
  ImportCdRom();
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\\r\nF:\\GAMES\\\r\n");
  EXPECT_NE(NewBlocks().find("Area 20\r\n"), std::string::npos);
  EXPECT_NE(NewBlocks().find("Area 21\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_empty(drives_.HostPath('C', "!MAXFILE/20")));
  EXPECT_EQ(C("!MAXFILE/21/FILES.BBS"), "DOOM.ZIP\r\n");
  EXPECT_FALSE(CopyFailed()) << "the import ends with the flag cleared";
}

// Hostile files: every block written keeps its nine lines and every field
// its limit, whatever flsearch.ctl or the names hold.
TEST_F(CdImportTest, BadFlsearchAndHighBytesWriteWholeBlocks) {
  std::string binary;
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  struct Case {
    const char* what;
    std::string flsearch;
  };
  const Case cases[] = {
      {"empty", ""},
      {"binary", binary + binary},
      {"one long line without end", std::string(100000, '0')},
      {"CR-only lines", "F:\\ 0 Eins\rF:\\X\\ 0 Zwei\r"},
  };
  const std::string high_dir = "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f\xe2\x96\x91";  // äöüß░
  drives_.WriteFile('F', "FILES.BBS", "");
  drives_.WriteFile('F', high_dir + "/FILES.BBS", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(drives_.HostPath('C', "!MAXFILE"));
    drives_.MakeDirectory('C', "!MAXFILE");
    drives_.WriteFile('C', "MAX/filearea.ctl", "");
    drives_.WriteFile('F', "flsearch.ctl", c.flsearch);
    Answers("F", "20");
    ImportCdRom();
    const std::string text = C("MAX/filearea.ctl");
    size_t lines = 0;
    for (size_t start = 0; start < text.size(); ++lines) {
      const size_t end = text.find("\r\n", start);
      ASSERT_NE(end, std::string::npos);
      const std::string line = text.substr(start, end - start);
      for (unsigned char ch : line) EXPECT_GE(ch, 0x20) << "line " << lines;
      EXPECT_LE(line.size(), 25u + 255u);
      start = end + 2;
    }
    EXPECT_EQ(lines, 18u);
    EXPECT_NE(text.find("Download        F:\\\x84\x94\x81\xE1\xB0\\\r\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace fileareas
