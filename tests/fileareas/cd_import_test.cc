// The CD-ROM import on temporary drive trees: drive F is the CD, C the BBS.
#include <errno.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fileareas/cd_areas.h"
#include "fileareas/cd_scan.h"
#include "fileareas/copy_file.h"
#include "fileareas/import_journal.h"
#include "platform/text/cp437.h"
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

const char* ReasonName(SkipReason reason) {
  static const std::map<SkipReason, const char*> names = {
      {SkipReason::kTooLong, "too long"},
      {SkipReason::kBlank, "blank"},
      {SkipReason::kControl, "control"},
      {SkipReason::kComment, "comment"},
      {SkipReason::kNotCp437, "not CP437"},
      {SkipReason::kDosSyntax, "DOS syntax"},
      {SkipReason::kOtherFileSystem, "other file system"},
      {SkipReason::kUnreadable, "unreadable"},
  };
  return names.at(reason);
}

class CdImportTest : public AreaScenario {
 protected:
  CdImportTest() { drives_.WriteFile('C', "MAX/filearea.ctl", kOldBlocks); }
  // The CD of the example: three lists, no other directories.
  void ThreeLists() {
    drives_.WriteFile('F', "FILES.BBS", "ROOT.ZIP  Alles\r\n");
    drives_.WriteFile('F', "GAMES/files.bbs", "DOOM.ZIP  Spiel\r\n");
    drives_.WriteFile('F', "GAMES/DOS/FILES.BBS", "PAC.ZIP  Noch ein Spiel\r\n");
  }
  // The sysop's answers: drive, first area, prefix, access, upload path,
  // and the ENTER that ends the summary.
  void Answers(const char* drive, const char* first_area, const char* access = "") {
    headless::Line(drive);
    headless::Line(first_area);
    headless::Line("cd1");
    headless::Line(access);
    headless::Line("C:\\MAX\\UPLOAD\\");
    headless::Line("");
  }
  // The import's steps up to the areas, without the summary, so that the
  // dialogue is still on the screen.
  static void ScanAndCreate() {
    ASSERT_TRUE(AskSearchDrive());
    StartScanList();
    const ScanResult scan = ScanTree(std::string(1, SearchDrive()) + ":\\", "files.bbs");
    EndScanList();
    CreateCdAreas(scan.listed);
  }
  static ScanResult Scan(const char* drive = "F") {
    headless::Line(drive);
    AskSearchDrive();
    StartScanList();
    ScanResult scan = ScanTree("F:\\", "files.bbs");
    EndScanList();
    return scan;
  }
  // The import up to the point where the script runs out: a question asked
  // again waits for an answer that does not come.
  static void ImportUntilAskedAgain() {
    EXPECT_THROW(ImportCdRom(), headless::HeadlessInputExhausted);
  }
  std::string NewBlocks() const {
    return C("MAX/filearea.ctl").substr(sizeof kOldBlocks - 1);
  }
  // The skipped directories as "path | reason" lines.
  static std::string Skipped(const ScanResult& scan) {
    std::string out;
    for (const SkippedDirectory& entry : scan.skipped)
      out += entry.path + " | " + ReasonName(entry.reason) + "\n";
    return out;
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
}

TEST_F(CdImportTest, DialogueAsksTheFourAnswers) {
  drives_.WriteFile('F', "FILES.BBS", "x\r\n");
  Answers("F", "20", "Worthy");
  ScanAndCreate();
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
  // Access as typed, no case change.
  EXPECT_NE(NewBlocks().find("         FileAccess      Worthy\r\n"), std::string::npos);
}

// Lines that begin with a path describe that directory, wherever they
// stand and whatever their case; a line without a path describes the
// listed directory of its position.
TEST_F(CdImportTest, FlsearchDescribesDirectoriesByName) {
  ThreeLists();
  drives_.WriteFile('F', "TOOLS/FILES.BBS", "");
  drives_.WriteFile(
      'F', "flsearch.ctl",
      "f:\\games\\dos 0 DOS-Spiele\n"  // no closing backslash, small letters, LF
      "E:\\GAMES\\ 0 Spiele\r\n"       // the letter of the disc when it was made
      "F:\\GAMES\\ 0 Doppelt\r\n"      // named twice: the first line counts
      "4 0 Werkzeuge ohne Pfad\r\n"    // the fourth line for the fourth list
      "F:\\NICHT\\DA\\ 0 Fehlt\r\n"    // a directory not on the disc
      "F:\\ 0 Alles\r\n");
  Answers("F", "20");
  ImportCdRom();
  const std::string blocks = NewBlocks();
  for (const char* info :
       {"CD1\\>Alles", "CD1\\GAMES\\>Spiele", "CD1\\GAMES\\DOS\\>DOS-Spiele",
        "CD1\\TOOLS\\>Werkzeuge ohne Pfad"}) {
    SCOPED_TRACE(info);
    EXPECT_NE(blocks.find(std::string("FileInfo        ") + info + "\r\n"),
              std::string::npos)
        << blocks;
  }
}

TEST_F(CdImportTest, FlsearchWithoutPathsKeepsThePositions) {
  ThreeLists();
  // Two lines for three lists: the third area gets an empty description
  // and its Info still ends in ">".
  drives_.WriteFile('F', "flsearch.ctl", "1 0 Alles\r\n2 0 Spiele\r\n");
  Answers("F", "20");
  ImportCdRom();
  const std::string blocks = NewBlocks();
  EXPECT_NE(blocks.find("FileInfo        CD1\\>Alles\r\n"), std::string::npos) << blocks;
  EXPECT_NE(blocks.find("FileInfo        CD1\\GAMES\\>Spiele\r\n"), std::string::npos);
  EXPECT_NE(blocks.find("FileInfo        CD1\\GAMES\\DOS\\>\r\n"), std::string::npos);
}

TEST_F(CdImportTest, ScanShowsEachListAsItIsFound) {
  ThreeLists();
  Scan();
  // The window's top rows, names as the CD spells them.
  EXPECT_EQ(WindowRow(1, 13), "F:\\FILES.BBS ");
  EXPECT_EQ(WindowRow(2, 19), "F:\\GAMES\\files.bbs ");
  EXPECT_EQ(WindowRow(3, 23), "F:\\GAMES\\DOS\\FILES.BBS ");
  EXPECT_EQ(WindowRow(4, 78), std::string(78, ' '));
}

// Only a directory whose path the BBS can use becomes an area; the others
// are listed with the reason. Hidden directories are not entered at all.
TEST_F(CdImportTest, ScanOrderAndWhatItPassesOver) {
  drives_.WriteFile('F', "B/FILES.BBS", "");
  drives_.WriteFile('F', "a/Z/FILES.BBS", "");
  drives_.WriteFile('F', "a/FILES.BBS", "");
  drives_.WriteFile('F', ".hidden/FILES.BBS", "");           // dot directory
  drives_.WriteFile('F', ".hidden/SUB/FILES.BBS", "");       // and all below it
  drives_.WriteFile('F', "C/README.TXT", "");                // no list
  drives_.WriteFile('F', "bad\\name/FILES.BBS", "");         // a backslash in a host name
  drives_.WriteFile('F', "cr\rname/FILES.BBS", "");          // a CR would split the line
  drives_.WriteFile('F', "esc\x1b/FILES.BBS", "");           // an ESC
  drives_.WriteFile('F', "\xff\xfe/X/FILES.BBS", "");        // no UTF-8: no CP437 name
  drives_.WriteFile('F', "euro\xe2\x82\xac/FILES.BBS", "");  // a character CP437 lacks
  drives_.WriteFile('F', "tab\tname/FILES.BBS", "");
  drives_.WriteFile('F', "100%/FILES.BBS", "");
  drives_.WriteFile('F', "a;b/FILES.BBS", "");
  drives_.WriteFile('F', "\xc3\xa4rger/FILES.BBS", "");  // ä: CP437 84h
  const ScanResult scan = Scan();
  EXPECT_EQ(C("MAX/cdfiles.dat"),
            "F:\\a\\\r\nF:\\a\\Z\\\r\nF:\\B\\\r\nF:\\\x84rger\\\r\n");
  EXPECT_EQ(Skipped(scan),
            "F:\\100%\\ | comment\n"
            "F:\\??\\X\\ | not CP437\n"
            "F:\\a;b\\ | comment\n"
            "F:\\bad\\name\\ | DOS syntax\n"
            "F:\\cr\rname\\ | control\n"
            "F:\\esc\x1b\\ | control\n"
            "F:\\euro?\\ | not CP437\n"
            "F:\\tab\tname\\ | blank\n");
}

// Links to directories are neither followed nor counted: one out of the
// drive, one back to the root (a loop), one to a sibling.
TEST_F(CdImportTest, LinksToDirectoriesAreNotFollowed) {
  drives_.WriteFile('F', "A/FILES.BBS", "");
  drives_.WriteFile('F', "A/B/FILES.BBS", "");
  drives_.WriteFile('C', "ELSEWHERE/FILES.BBS", "");
  std::filesystem::create_directory_symlink(drives_.HostPath('C', "ELSEWHERE"),
                                            drives_.HostPath('F', "OUT"));
  std::filesystem::create_directory_symlink(drives_.Root('F'),
                                            drives_.HostPath('F', "A/B/TOP"));
  std::filesystem::create_directory_symlink(drives_.HostPath('F', "A"),
                                            drives_.HostPath('F', "AGAIN"));
  // A link named as a list counts as the list it leads to, on the disc;
  // one that leads off it is none of the disc's.
  drives_.MakeDirectory('F', "L");
  std::filesystem::create_symlink(drives_.HostPath('F', "A/FILES.BBS"),
                                  drives_.HostPath('F', "L/FILES.BBS"));
  drives_.MakeDirectory('F', "M");
  std::filesystem::create_symlink(drives_.HostPath('C', "ELSEWHERE/FILES.BBS"),
                                  drives_.HostPath('F', "M/FILES.BBS"));
  const ScanResult scan = Scan();
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\A\\\r\nF:\\A\\B\\\r\nF:\\L\\\r\n");
  EXPECT_EQ(Skipped(scan), "");
}

TEST_F(CdImportTest, UnreadableDirectoryIsListedAndPassedOver) {
  drives_.WriteFile('F', "A/FILES.BBS", "");
  drives_.WriteFile('F', "A/SUB/FILES.BBS", "");
  drives_.WriteFile('F', "B/FILES.BBS", "");
  // The opening of F:\A\ is refused, as a damaged CD or a directory without
  // read permission refuses it. Before it come the look for a case variant
  // of cdfiles.dat as it is made, and the opening of F:\.
  dos::InjectFault(dos::Operation::kSearch, EACCES, /*skip=*/2);
  const ScanResult scan = Scan();
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\B\\\r\n");
  EXPECT_EQ(Skipped(scan), "F:\\A\\ | unreadable\n");
}

// No path is cut: a directory whose path does not fit a cdfiles.dat line
// is listed as skipped, and so is every list below it.
TEST_F(CdImportTest, LongPathsAreSkippedWhole) {
  // F:\ and five levels of 12 characters: 63 characters, then a level that
  // makes 76, then one that makes 89.
  std::string path;
  for (int level = 0; level < 5; ++level)
    path += "ABCDEFGHIJ" + std::to_string(level) + "/";
  const std::string long_dir = path + "LMNOPQRSTUVW/";
  drives_.WriteFile('F', path + "FILES.BBS", "");
  drives_.WriteFile('F', long_dir + "FILES.BBS", "");
  drives_.WriteFile('F', long_dir + "XXXXXXXXXXXX/FILES.BBS", "");
  const ScanResult scan = Scan();

  std::string dos_path = "F:\\" + path;
  std::replace(dos_path.begin(), dos_path.end(), '/', '\\');
  ASSERT_EQ(dos_path.size(), 63u);
  const std::string long_dos = dos_path + "LMNOPQRSTUVW\\";
  EXPECT_EQ(C("MAX/cdfiles.dat"), dos_path + "\r\n");
  EXPECT_EQ(Skipped(scan),
            long_dos + " | too long\n" + long_dos + "XXXXXXXXXXXX\\ | too long\n");
}

// The range of the new areas is checked when the first number is typed:
// a conflict is told with the lowest number that fits, the question is
// asked again, and nothing but cdfiles.dat has been written.
TEST_F(CdImportTest, FirstNumberThatDoesNotFitIsAskedAgain) {
  struct Case {
    const char* what;
    const char* file_area_ctl;
    const char* list_directory;  // made under C:\!MAXFILE, or nullptr
    const char* typed;
    std::string message;  // before " <ENTER> für weiter..."
  };
  const Case cases[] = {
      {"an area of the range in the old syntax", "Area 21\r\nEnd Area\r\n", nullptr, "20",
       "Area 21 gibt es schon! Frei ab 22."},
      {"in the newer syntax, LF lines, after a comment and the areas 03 and 2x",
       "% FileArea 40\n FileArea 03\nEnd\nfilearea 2x\nEnd\n\tFILEAREA 42\nEnd "
       "FileArea\n",
       nullptr, "40", "Area 42 gibt es schon! Frei ab 43."},
      {"a list directory of the range", "", "11", "10",
       "Verzeichnis C:\\!MAXFILE\\11 gibt es schon! Frei ab 12."},
      {"a directory, then an area in the way", "Area 14\r\n", "12", "10",
       "Verzeichnis C:\\!MAXFILE\\12 gibt es schon! Frei ab 15."},
      {"a directory whose whole path leaves no room", "", "32760", "32760",
       "Verzeichnis 32760 gibt es schon! Frei ab 32761."},
      {"past 32767", "", nullptr, "32766", "Nur bis 32767! Kein Platz f\x81r 3 Areas."},
      {"past 32767 after a conflict", "Area 32765\r\n", nullptr, "32763",
       "Area 32765 gibt es schon! Kein Platz f\x81r 3 Areas."},
      {"no whole number", "", nullptr, "zwanzig", "Das ist keine ganze Zahl!"},
      {"out of the 16-bit range", "", nullptr, "40000",
       "Nur -32768 bis 32767 m\x94glich!"},
  };
  ThreeLists();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    drives_.WriteFile('C', "MAX/filearea.ctl", c.file_area_ctl);
    std::filesystem::remove_all(drives_.HostPath('C', "!MAXFILE"));
    drives_.MakeDirectory('C', "!MAXFILE");
    if (c.list_directory != nullptr)
      drives_.MakeDirectory('C', std::string("!MAXFILE/") + c.list_directory);
    headless::Line("F");
    headless::Line(c.typed);
    headless::Line("");  // ENTER after the message
    ImportUntilAskedAgain();
    const std::string message = c.message + " <ENTER> f\x81r weiter...";
    EXPECT_EQ(PromptRow(message.size()), message);
    // The question again on its row, the answer taken back.
    EXPECT_EQ(WindowRow(4, 78), " Ab welcher AREA -Nr. soll die CD-Liste beginnen?: " +
                                    std::string(27, ' '));
    EXPECT_EQ(C("MAX/filearea.ctl"), c.file_area_ctl);
    EXPECT_EQ(std::distance(
                  std::filesystem::directory_iterator(drives_.HostPath('C', "!MAXFILE")),
                  std::filesystem::directory_iterator()),
              c.list_directory != nullptr ? 1 : 0);
    EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\\r\nF:\\GAMES\\\r\nF:\\GAMES\\DOS\\\r\n");
    ResetCdImport();
    StartConsole();
  }
}

// ESC at any question of the import, or at the wait after one of its
// messages, leaves it: nothing but cdfiles.dat is written.
TEST_F(CdImportTest, EscapeLeavesAtEveryQuestion) {
  struct Case {
    const char* what;
    std::vector<const char*> before;  // the lines typed before ESC
  };
  const Case cases[] = {
      {"the drive", {}},
      {"the wait after the drive's message", {"q"}},
      {"the first number", {"F"}},
      {"the wait after a conflict", {"F", "1"}},
      {"the wait after no number", {"F", "eins"}},
      {"the FileInfo prefix", {"F", "20"}},
      {"the access level", {"F", "20", "cd1"}},
      {"the upload path", {"F", "20", "cd1", ""}},
  };
  ThreeLists();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(drives_.HostPath('C', "MAX/cdfiles.dat"));
    for (const char* line : c.before) headless::Line(line);
    headless::Keys("\x1b");
    EXPECT_FALSE(ImportCdRom().made);
    EXPECT_TRUE(headless::ScriptUsedUp());
    EXPECT_EQ(C("MAX/filearea.ctl"), kOldBlocks);
    EXPECT_TRUE(std::filesystem::is_empty(drives_.HostPath('C', "!MAXFILE")));
    const bool scanned =
        c.before.size() > 1 || (c.before.size() == 1 && c.before[0][0] == 'F');
    EXPECT_EQ(drives_.Exists('C', "MAX/cdfiles.dat"), scanned);
    ResetCdImport();
    StartConsole();
  }
}

// What the blocks could not carry is told on row 21 and asked again: % or ;
// in the FileInfo prefix or the access level (the BBS's compiler cuts the
// value there), an upload path whose directory is not there. ESC at the
// message leaves with nothing but cdfiles.dat written; ENTER asks again,
// and the answer typed then is the one in the blocks.
TEST_F(CdImportTest, AnswersTheBlocksCannotCarryAreAskedAgain) {
  const std::string cut = "Bitte ohne % und ;! <ENTER> für weiter..."_cp;
  const std::string enter = " <ENTER> für weiter..."_cp;
  struct Case {
    const char* what;
    size_t question;  // 0 prefix, 1 access, 2 upload path
    std::string answer;
    std::string message;
  } cases[] = {
      {"a ; in the prefix", 0, "cd;1", cut},
      {"a % in the prefix", 0, "50%", cut},
      {"a % in the access level", 1, "Nor%mal", cut},
      {"a ; in the access level", 1, ";Normal", cut},
      {"an upload directory that is not there", 2, "C:\\MAX\\KEIN\\",
       "Directory \"C:\\MAX\\KEIN\\\" gibt es nicht!" + enter},
      {"an upload path on no drive", 2, "Q:\\UP",
       "Directory \"Q:\\UP\" gibt es nicht!" + enter},
      {"an upload path of 10,000 characters", 2, "C:\\" + std::string(10000, 'U'),
       "Directory \"C:\\" + std::string(22, 'U') + "\" gibt es nicht!" + enter},
  };
  const std::vector<std::string> good = {"cd1", "Normal", "C:\\MAX\\UPLOAD\\"};
  ThreeLists();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (bool escape : {true, false}) {
      drives_.WriteFile('C', "MAX/filearea.ctl", kOldBlocks);
      std::filesystem::remove_all(drives_.HostPath('C', "!MAXFILE"));
      drives_.MakeDirectory('C', "!MAXFILE");
      ResetCdImport();
      StartConsole();
      headless::Line("F");
      headless::Line("20");
      for (size_t i = 0; i < c.question; ++i) headless::Line(good[i]);
      headless::Line(c.answer);
      if (escape) {
        headless::Keys("x\x1b");
        EXPECT_FALSE(ImportCdRom().made);
        EXPECT_EQ(PromptRow(c.message.size() + 1), c.message + " ");
        EXPECT_EQ(C("MAX/filearea.ctl"), kOldBlocks);
        EXPECT_TRUE(std::filesystem::is_empty(drives_.HostPath('C', "!MAXFILE")));
      } else {
        headless::Line("");
        for (size_t i = c.question; i < good.size(); ++i) headless::Line(good[i]);
        headless::Line("");  // after the summary
        EXPECT_TRUE(ImportCdRom().made);
        const std::string blocks = NewBlocks();
        EXPECT_NE(blocks.find("FileInfo        CD1\\"), std::string::npos) << blocks;
        EXPECT_NE(blocks.find("FileAccess      Normal\r\n"), std::string::npos) << blocks;
        EXPECT_NE(blocks.find("Upload          C:\\MAX\\UPLOAD\\\r\n"), std::string::npos)
            << blocks;
      }
      EXPECT_TRUE(headless::ScriptUsedUp());
    }
  }
}

TEST_F(CdImportTest, AfterWrongAnswersTheFittingNumberIsTaken) {
  ThreeLists();
  drives_.WriteFile('C', "MAX/filearea.ctl", "Area 21\r\nEnd Area\r\n");
  // The blanks let the question wait on the next line; each message waits
  // for its ENTER.
  for (const char* line :
       {"F", "20", "", "   ", "drei", "", "22", "cd1", "", "C:\\MAX\\UPLOAD\\", ""})
    headless::Line(line);
  ImportCdRom();
  EXPECT_TRUE(headless::ScriptUsedUp());
  const std::string ctl = C("MAX/filearea.ctl");
  EXPECT_TRUE(ctl.starts_with("Area 21\r\nEnd Area\r\nArea 22\r\n")) << ctl;
  EXPECT_NE(ctl.find("Area 24\r\n"), std::string::npos);
  EXPECT_EQ(ctl.find("Area 25\r\n"), std::string::npos);
  EXPECT_EQ(C("!MAXFILE/24/FILES.BBS"), "PAC.ZIP  Noch ein Spiel\r\n");
}

// A fault of the disk inside the loop still ends the import with the
// run-time error; the blocks before stay whole.
TEST_F(CdImportTest, FailureInsideTheLoopKeepsTheBlocksBefore) {
  ThreeLists();
  Answers("F", "20");
  dos::InjectFault(dos::Operation::kMakeDirectory, EACCES, /*skip=*/1);
  const platform::ProgramEnded ended = EndOf([] { ImportCdRom(); });
  EXPECT_EQ(ended.report, "Runtime error 5 at MkDir C:\\!MAXFILE\\21");
  const std::string blocks = NewBlocks();
  EXPECT_EQ(blocks.substr(0, 9), "Area 20\r\n");
  EXPECT_EQ(blocks.find("Area 21"), std::string::npos);
  EXPECT_EQ(blocks.size() - blocks.rfind("End Area\r\n\r\n"), 12u) << "whole blocks only";
}

TEST_F(CdImportTest, DriveThatNamesNoDriveIsAskedAgain) {
  struct Case {
    const char* what;
    const char* answer;
    const char* message;
  };
  const Case cases[] = {
      {"a letter without a drive", "q",
       "Laufwerk Q: gibt es nicht! <ENTER> f\x81r weiter..."},
      {"ENTER alone", "",
       "Bitte einen Laufwerksbuchstaben eingeben! <ENTER> f\x81r weiter..."},
      {"no letter", "1",
       "Bitte einen Laufwerksbuchstaben eingeben! <ENTER> f\x81r weiter..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::Line(c.answer);
    ImportUntilAskedAgain();  // at the wait for ENTER after the message
    EXPECT_EQ(PromptRow(std::strlen(c.message)), c.message);
    EXPECT_FALSE(drives_.Exists('C', "MAX/cdfiles.dat")) << "nothing written yet";
    StartConsole();
  }
  ThreeLists();
  headless::Line("q");
  headless::Line("");
  Answers("f", "20");
  ImportCdRom();
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(SearchDrive(), 'F');
  EXPECT_NE(NewBlocks().find("Area 22\r\n"), std::string::npos);
}

// A file system mounted inside the disc is not entered, as find -xdev
// does not: it is listed as skipped. The tmpfs is mounted in a mount
// namespace of a child of its own, which then scans; a bind mount of the
// same file system would not show the rule.
TEST_F(CdImportTest, MountPointInsideTheDiscIsPassedOver) {
  drives_.WriteFile('F', "A/FILES.BBS", "");
  drives_.MakeDirectory('F', "A/MNT");
  const std::string mount_point = drives_.HostPath('F', "A/MNT");
  const std::string report = drives_.Top() + "/skipped.txt";
  constexpr int kNoNamespace = 77;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Our own mount namespace (a user namespace too, where not root), its
    // mounts private so that nothing reaches the parent's.
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
      _exit(kNoNamespace);
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("caldern-test", mount_point.c_str(), "tmpfs", 0, nullptr) != 0)
      _exit(kNoNamespace);
    std::ofstream(mount_point + "/FILES.BBS") << "X.ZIP\r\n";
    std::filesystem::create_directory(mount_point + "/SUB");
    std::ofstream(mount_point + "/SUB/FILES.BBS") << "Y.ZIP\r\n";
    const ScanResult scan = Scan();
    std::ofstream(report) << Skipped(scan);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == kNoNamespace)
    GTEST_SKIP() << "no mount namespace with a tmpfs may be made here";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\A\\\r\n");
  std::ostringstream skipped;
  skipped << std::ifstream(report).rdbuf();
  EXPECT_EQ(skipped.str(), "F:\\A\\MNT\\ | other file system\n");
}

// A disc as Linux mounts it, and the summary of its import, row by row.
TEST_F(CdImportTest, DiscWithLinksLongPathsAndBlanks) {
  drives_.WriteFile('F', "GAMES/FILES.BBS", "DOOM.ZIP  Spiel\r\n");
  drives_.WriteFile('F', "GAMES/files.bbs", "klein\r\n");  // the same directory: one area
  drives_.WriteFile('F', "TOOLS/FILES.BBS", "PKZIP.EXE  Packer\r\n");
  drives_.WriteFile('F', "BFDS Archive/FILES.BBS", "");
  drives_.WriteFile('C', "ELSEWHERE/FILES.BBS", "");
  std::filesystem::create_directory_symlink(drives_.HostPath('C', "ELSEWHERE"),
                                            drives_.HostPath('F', "OUT"));
  std::filesystem::create_directory_symlink(drives_.Root('F'),
                                            drives_.HostPath('F', "TOOLS/LOOP"));
  // F:\LONGER\ and ten levels of ten characters: 120 characters.
  std::string deep = "LONGER/";
  for (int level = 0; level < 10; ++level)
    deep += "DIRECTORY" + std::to_string(level) + "/";
  drives_.WriteFile('F', deep + "FILES.BBS", "");
  std::string deep_dos = "F:\\" + deep;
  std::replace(deep_dos.begin(), deep_dos.end(), '/', '\\');
  ASSERT_EQ(deep_dos.size(), 120u);
  drives_.WriteFile('F', "flsearch.ctl",
                    "F:\\TOOLS\\ 0 Werkzeuge\r\nF:\\GAMES\\ 0 Spiele\r\n");

  Answers("F", "20");
  ImportCdRom();
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\GAMES\\\r\nF:\\TOOLS\\\r\n");
  EXPECT_EQ(NewBlocks(),
            "Area 20\r\n"
            "         FileAccess      NORMAL\r\n"
            "\r\n"
            "         FileInfo        CD1\\GAMES\\>Spiele\r\n"
            "         FileList        C:\\!MAXFILE\\20\\FILES.BBS\r\n"
            "         Download        F:\\GAMES\\\r\n"
            "         Upload          C:\\MAX\\UPLOAD\\\r\n"
            "End Area\r\n"
            "\r\n"
            "Area 21\r\n"
            "         FileAccess      NORMAL\r\n"
            "\r\n"
            "         FileInfo        CD1\\TOOLS\\>Werkzeuge\r\n"
            "         FileList        C:\\!MAXFILE\\21\\FILES.BBS\r\n"
            "         Download        F:\\TOOLS\\\r\n"
            "         Upload          C:\\MAX\\UPLOAD\\\r\n"
            "End Area\r\n"
            "\r\n");
  EXPECT_EQ(C("!MAXFILE/20/FILES.BBS"), "DOOM.ZIP  Spiel\r\n") << "the list found first";
  EXPECT_FALSE(drives_.Exists('C', "!MAXFILE/22"));

  // The summary: a path longer than a row goes on in the next one, and so
  // does a reason that does not fit behind it.
  const std::string rows[] = {
      " Zusammenfassung: CD-ROM auf Laufwerk F: eingelesen",
      "",
      " Neue Areas     : 20 bis 21 (2 Areas)",
      " Listen kopiert : 2 von 2",
      " \x9a"
      "bersprungen   : 2 Verzeichnisse",
      "   F:\\BFDS Archive\\ - Leerzeichen oder Tabulator im Pfad",
      "   " + deep_dos.substr(0, 74),
      "     " + deep_dos.substr(74),
      "     - Pfad l\x84nger als 67 Zeichen",
      "",
  };
  for (size_t row = 0; row < std::size(rows); ++row) {
    SCOPED_TRACE(row + 1);
    EXPECT_EQ(WindowRow(static_cast<int>(row) + 1, 78),
              rows[row] + std::string(78 - rows[row].size(), ' '));
  }
  EXPECT_EQ(PromptRow(21), "<ENTER> f\x81r weiter...");
}

// More skipped directories than the screen holds: the summary is cut with
// the count of the rest.
TEST_F(CdImportTest, LongSummaryIsCutWithACount) {
  drives_.WriteFile('F', "OK/FILES.BBS", "");
  for (int i = 0; i < 40; ++i)
    drives_.WriteFile('F', "SKIP " + std::to_string(100 + i) + "/FILES.BBS", "");
  Answers("F", "20");
  ImportCdRom();
  EXPECT_EQ(WindowRow(5, 34),
            " \x9a"
            "bersprungen   : 40 Verzeichnisse");
  // Rows 6 to 18 list the first thirteen, row 19 counts the others.
  EXPECT_EQ(WindowRow(6, 19), "   F:\\SKIP 100\\ - L");
  EXPECT_EQ(WindowRow(18, 19), "   F:\\SKIP 112\\ - L");
  EXPECT_EQ(WindowRow(19, 37), "   ... und 27 weitere Verzeichnisse  ");
  EXPECT_EQ(WindowRow(20, 78), std::string(78, ' '));
}

// A large disc: 5,000 lists in paths with a blank, 100 usable ones. The
// usable ones become whole areas; the summary counts what it cannot show.
// (The benchmark walks 20,000 directories of this kind.)
TEST_F(CdImportTest, LargeDiscWithThousandsSkipped) {
  for (int top = 0; top < 100; ++top) {
    std::string dir = "T";
    dir += std::to_string(top);
    drives_.WriteFile('F', dir + "/FILES.BBS", "X.ZIP\r\n");
    for (int below = 0; below < 50; ++below)
      drives_.WriteFile('F', dir + "/S " + std::to_string(below) + "/FILES.BBS", "");
  }
  drives_.WriteFile('C', "MAX/filearea.ctl", "");
  Answers("F", "1000");
  const ImportReport report = ImportCdRom();
  EXPECT_TRUE(headless::ScriptUsedUp());
  const std::string ctl = C("MAX/filearea.ctl");
  size_t blocks = 0;
  for (size_t at = ctl.find("End Area\r\n\r\n"); at != std::string::npos;
       at = ctl.find("End Area\r\n\r\n", at + 1))
    ++blocks;
  EXPECT_EQ(blocks, 100u);
  EXPECT_TRUE(ctl.starts_with("Area 1000\r\n") && ctl.ends_with("End Area\r\n\r\n"));
  EXPECT_EQ(report.skipped.size(), 5000u);
  EXPECT_EQ(WindowRow(3, 43), " Neue Areas     : 1000 bis 1099 (100 Areas)");
  EXPECT_EQ(WindowRow(5, 36),
            " \x9a"
            "bersprungen   : 5000 Verzeichnisse");
  EXPECT_EQ(WindowRow(19, 39), "   ... und 4987 weitere Verzeichnisse  ");
}

// cdfiles.dat is written in blocks while the scan goes on: a disc whose
// lines fill more than one block gets every line once, in the scan's order.
TEST_F(CdImportTest, ListLongerThanABlockIsWrittenWhole) {
  std::string expected;
  for (int n = 0; n < 2500; ++n) {
    std::string dir = "directory-number-";
    dir += std::to_string(10000 + n);
    drives_.WriteFile('F', dir + "/FILES.BBS", "");
    expected += "F:\\";
    expected += dir;
    expected += "\\\r\n";
  }
  Scan();
  ASSERT_GT(expected.size(), 64u * 1024);
  EXPECT_EQ(C("MAX/cdfiles.dat"), expected);
}

// Names from the host are never written to the screen raw: a CR or an ESC
// would act on the terminal's line instead of showing.
TEST_F(CdImportTest, SummaryShowsControlCharactersAsQuestionMarks) {
  drives_.WriteFile('F', "cr\rname/FILES.BBS", "");
  drives_.WriteFile('F', "esc\x1b[2J/FILES.BBS", "");
  drives_.WriteFile('F', "\xff/FILES.BBS", "");  // no UTF-8
  Answers("F", "20");
  ImportCdRom();
  EXPECT_EQ(WindowRow(6, 11), "   F:\\?\\ - ");
  EXPECT_EQ(WindowRow(7, 17), "   F:\\cr?name\\ - ");
  EXPECT_EQ(WindowRow(8, 17), "   F:\\esc?[2J\\ - ");
  for (int column = 1; column <= 80; ++column)
    for (int row = 1; row <= 25; ++row)
      EXPECT_GE(headless::CharAt(column, row), 0x20) << column << "," << row;
}

TEST_F(CdImportTest, NoListFoundIsSaid) {
  drives_.WriteFile('F', "README.TXT", "");
  Answers("F", "20");
  ImportCdRom();
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(WindowRow(3, 60),
            " Keine Dateiliste (files.bbs) gefunden, keine Area angelegt.");
  EXPECT_EQ(C("MAX/filearea.ctl"), kOldBlocks);
}

// The Unix port keeps filearea.ctl below etc: the import appends there, and
// its journal records that file, so that it can be taken back.
TEST_F(CdImportTest, UnixPortJournalNamesTheFileAppendedTo) {
  settings::ToolParameters().Platform = "UNX";
  drives_.WriteFile('C', "MAX/etc/filearea.ctl", "");
  drives_.WriteFile('F', "GAMES/FILES.BBS", "DOOM.ZIP\n");
  Answers("F", "20");
  ImportCdRom();
  EXPECT_NE(C("MAX/etc/filearea.ctl").find("Area 20"), std::string::npos);
  EXPECT_EQ(C("MAX/filearea.ctl"), kOldBlocks);
  EXPECT_NE(C("!MAXFILE/IMPORT.JNL").find("Datei C:\\MAX\\etc\\filearea.ctl\r\n"),
            std::string::npos)
      << C("!MAXFILE/IMPORT.JNL");
}

// The journal proves each list by its size and checksum: a list small
// enough for the copy's first block, one that fills it exactly and one
// beyond it (read back at the end).
TEST_F(CdImportTest, JournalRecordsEachListsSizeAndChecksum) {
  auto lines = [](size_t bytes) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i)
      text += "FILE" + std::to_string(i) + ".ZIP  Datei\r\n";
    return text.substr(0, bytes);
  };
  const std::string lists[] = {"DOOM.ZIP  Spiel\r\n", lines(128 << 10), lines(200 << 10)};
  drives_.WriteFile('F', "A/FILES.BBS", lists[0]);
  drives_.WriteFile('F', "B/FILES.BBS", lists[1]);
  drives_.WriteFile('F', "C/FILES.BBS", lists[2]);
  Answers("F", "20");
  ImportCdRom();
  std::vector<ImportRecord> records;
  std::string message;
  ASSERT_TRUE(ReadImportJournal(&records, &message)) << message;
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].lists.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const CopiedList& list = records[0].lists[i];
    EXPECT_EQ(list.path, "C:\\!MAXFILE\\" + std::to_string(20 + i) + "\\FILES.BBS");
    EXPECT_EQ(list.size, lists[i].size());
    EXPECT_EQ(list.checksum, Checksum(lists[i]));
    EXPECT_EQ(C("!MAXFILE/" + std::to_string(20 + i) + "/FILES.BBS"), lists[i]);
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
// and waited for; that directory makes no area (a block without its list
// is no area), the import goes on and the next area takes its number.
TEST_F(CdImportTest, ListThatCannotBeCopiedIsToldAndSkipped) {
  drives_.MakeDirectory('F', "FILES.BBS");
  drives_.WriteFile('F', "GAMES/FILES.BBS", "DOOM.ZIP\r\n");
  Answers("F", "20");
  headless::Line("");  // ENTER after the copy's message
  ImportCdRom();
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\\r\nF:\\GAMES\\\r\n");
  EXPECT_NE(NewBlocks().find("Area 20\r\n"), std::string::npos);
  EXPECT_NE(NewBlocks().find("Download        F:\\GAMES\\\r\n"), std::string::npos);
  EXPECT_EQ(NewBlocks().find("Area 21\r\n"), std::string::npos);
  EXPECT_EQ(C("!MAXFILE/20/FILES.BBS"), "DOOM.ZIP\r\n");
  EXPECT_FALSE(drives_.Exists('C', "!MAXFILE/21"));
  EXPECT_EQ(WindowRow(4, 25), " Listen kopiert : 1 von 1");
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
