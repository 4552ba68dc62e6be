// Where the local upload puts a file and its list line, over filearea.ctl
// files shaped like a sysop's, each in CR LF and in LF: Maximus 3's own
// layout, old blocks with absolute paths, the import's own blocks, comments,
// tabs and case changes, both syntaxes in one file. Or, where the area
// cannot take a file, the message on row 21 with nothing written anywhere.
#include <errno.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "fileareas/area_lookup.h"
#include "fileareas/copy_file.h"
#include "fileareas/local_upload.h"
#include "platform/text/cp437.h"
#include "tests/fileareas/area_scenario.h"
#include "tests/fileareas/line_ends.h"
#include "tests/support/open_descriptors.h"

namespace fileareas {
namespace {
namespace dos = platform::dos;
namespace headless = platform::headless;
namespace fs = std::filesystem;
using namespace platform::literals;
using namespace std::string_literals;

struct Fixture {
  const char* name;
  const char* ctl;  // "\n" stands for the file's line end
  // Directories to make ("C/MAX/FILE" is C:\MAX\FILE as the host spells
  // it), and lists that are there already, with their text.
  std::vector<std::string> directories;
  std::map<std::string, std::string> lists;
};

const Fixture kMaximus3 = {
    "Maximus 3 sample layout",
    "% Maximus 3: FILEAREA.CTL\n"
    "\n"
    "FileArea 1\n"
    "        ACS             Disgrace\n"
    "        Desc            Uploads\n"
    "        Download        File\\NewUp\\\n"
    "        Upload          File\\Uncheck\\\n"
    "End FileArea\n"
    "\n"
    "FileArea 2\n"
    "        ACS             Normal\n"
    "        Desc            Tools\n"
    "        Download        C:\\MAX\\FILE\\P2UP\\\n"
    "        FileList        \\MAX\\FILE\\P2UP\\files.lst\n"
    "End FileArea\n",
    {"C/MAX/File/NewUp", "C/MAX/FILE/P2UP"},
    {{"C/MAX/FILE/P2UP/files.lst", "OLD.ZIP   Alt\n"}},
};

const Fixture kOldAbsolute = {
    "old blocks with absolute paths, Area 3 beside Area 30",
    "% Area 3 is further down\n"
    "Area 30\n"
    "   FileAccess  Normal\n"
    "   FileInfo    Dreissig\n"
    "   Download    C:\\MAX\\FILE\\DREISSIG\\\n"
    "End Area\n"
    "Area 03\n"
    "   Download    C:\\MAX\\FILE\\NULLDREI\\\n"
    "End Area\n"
    "Area 3\n"
    "   FileAccess  Normal\n"
    "   FileInfo    Drei\n"
    "   Download    C:\\MAX\\FILE\\DREI\n"
    "End Area\n",
    {"C/MAX/FILE/DREISSIG", "C/MAX/FILE/DREI", "C/MAX/FILE/NULLDREI"},
    {},
};

const Fixture kImported = {
    "the import's own old blocks: FileList fourth",
    "Area 10\n"
    "         FileAccess      NORMAL\n"
    "\n"
    "         FileInfo        CD1\\SPIELE\\\n"
    "         FileList        C:\\!MAXFILE\\10\\FILES.BBS\n"
    "         Download        F:\\SPIELE\\\n"
    "         Upload          C:\\MAX\\UP\\\n"
    "End Area\n"
    "\n"
    "Area 11\n"
    "         FileAccess      NORMAL\n"
    "\n"
    "         FileInfo        CD1\\TOOLS\\\n"
    "         FileList        C:\\!MAXFILE\\11\\FILES.BBS\n"
    "         Download        F:\\TOOLS\\\n"
    "         Upload          C:\\MAX\\UP\\\n"
    "End Area\n"
    "\n",
    {"C/!MAXFILE/10", "C/!MAXFILE/11", "F/SPIELE", "F/TOOLS"},
    {{"C/!MAXFILE/10/FILES.BBS", "SPIEL.ZIP   Ein Spiel\n"}},
};

const Fixture kHandEdited = {
    "comments, tabs, % comments, keyword case, both syntaxes",
    "; Dateibereiche\n"
    "\tfilearea\t7\t\n"
    "\t% Download   FILE\\FALSCH\\\n"
    "\tDOWNLOAD\tfile\\sieben\\   % Sieben\n"
    "\tfilelist\tfile\\sieben\\liste.txt;alt\n"
    "end filearea\n"
    "FileArea 8\n"
    "    Desc        Die CD\n"
    "    Download    F:\\SPIELE\\\n"
    "    Type        CD\n"
    "End FileArea\n"
    "FileArea 9\n"
    "    Desc        Ohne Download\n"
    "    Download    \n"
    "End FileArea\n"
    "Area 12\n"
    "    Download    FILE\\FEHLT\\\n"
    "End Area\n"
    "FileArea 13\n"
    "    Download    FILE\\DREIZEHN\\\n"
    "    FileList    FILE\\KEINDIR\\FILES.BBS\n"
    "End FileArea\n"
    "FileArea 14\n"
    "    Download    FILE\\ALT\\\n"
    "    FileList    FILE\\ALT\\alt.lst\n"
    "    Download    FILE\\NEU\\\n"
    "    FileList    FILE\\NEU\\neu.lst\n"
    "End FileArea\n",
    {"C/MAX/file/sieben", "F/SPIELE", "C/MAX/FILE/DREIZEHN", "C/MAX/FILE/ALT",
     "C/MAX/FILE/NEU"},
    {},
};

struct Row {
  const Fixture* fixture;
  const char* area;
  // Where the file lands and which list gets the line ("C/..." as above),
  // or the message on row 21.
  const char* file;
  const char* list;
  const char* message;
};

const Row kRows[] = {
    {&kMaximus3, "1", "C/MAX/File/NewUp/TIPPS.TXT", "C/MAX/File/NewUp/FILES.BBS",
     nullptr},
    {&kMaximus3, "2", "C/MAX/FILE/P2UP/TIPPS.TXT", "C/MAX/FILE/P2UP/files.lst", nullptr},
    {&kMaximus3, "3", nullptr, nullptr, "Filearea 3 gibt es nicht!"},
    {&kOldAbsolute, "3", "C/MAX/FILE/DREI/TIPPS.TXT", "C/MAX/FILE/DREI/FILES.BBS",
     nullptr},
    {&kOldAbsolute, "30", "C/MAX/FILE/DREISSIG/TIPPS.TXT",
     "C/MAX/FILE/DREISSIG/FILES.BBS", nullptr},
    {&kImported, "10", "F/SPIELE/TIPPS.TXT", "C/!MAXFILE/10/FILES.BBS", nullptr},
    {&kImported, "11", "F/TOOLS/TIPPS.TXT", "C/!MAXFILE/11/FILES.BBS", nullptr},
    {&kHandEdited, "7", "C/MAX/file/sieben/TIPPS.TXT", "C/MAX/file/sieben/liste.txt",
     nullptr},
    {&kHandEdited, "8", nullptr, nullptr, "Filearea 8 ist schreibgeschützt (CD-ROM)!"},
    {&kHandEdited, "9", nullptr, nullptr, "Filearea 9 hat keinen Download-Pfad!"},
    // An older block in a Maximus 3 file: the BBS has no such area.
    {&kHandEdited, "12", nullptr, nullptr, "Filearea 12 gibt es nicht!"},
    {&kHandEdited, "13", nullptr, nullptr,
     "Directory \"C:\\MAX\\FILE\\KEINDIR\\\" gibt es nicht!"},
    // A statement given twice: the compiler keeps the later one.
    {&kHandEdited, "14", "C/MAX/FILE/NEU/TIPPS.TXT", "C/MAX/FILE/NEU/neu.lst", nullptr},
};

class UploadTarget : public AreaScenario {
 protected:
  // "C/MAX/..." is MAX/... on drive C.
  std::string Host(std::string_view path) const {
    return drives_.HostPath(path[0], path.substr(2));
  }
  void Lay(const Fixture& fixture, std::string_view line_end) {
    for (char drive : {'C', 'F'}) {
      std::error_code ignored;
      for (const auto& entry : fs::directory_iterator(drives_.Root(drive)))
        fs::remove_all(entry.path(), ignored);
    }
    drives_.MakeDirectory('C', "MAX");
    drives_.WriteFile('C', "TIPPS.TXT", "Tipps und Tricks");
    drives_.WriteFile('C', "MAX/filearea.ctl", WithLineEnd(fixture.ctl, line_end));
    for (const std::string& directory : fixture.directories)
      fs::create_directories(Host(directory));
    for (const auto& [list, text] : fixture.lists) {
      std::ofstream out(Host(list), std::ios::binary);
      out << WithLineEnd(text, line_end);
    }
  }
  // Every file of the tree with its bytes, to show that nothing changed.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(drives_.Top())) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(in),
                                                 std::istreambuf_iterator<char>());
    }
    return files;
  }
  static std::string ReadHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in),
                       std::istreambuf_iterator<char>());
  }
};

TEST_F(UploadTarget, FileAndListWhereTheBbsLooks) {
  for (const Row& row : kRows) {
    for (const char* line_end : {"\r\n", "\n"}) {
      SCOPED_TRACE(std::string(row.fixture->name) + ", area " + row.area + ", " +
                   LineEndName(line_end));
      Lay(*row.fixture, line_end);
      const std::map<std::string, std::string> before = Files();
      StartConsole();
      headless::Line("c:\\tipps.txt");
      headless::Line("Tipps");
      headless::Line(row.area);
      // ESC at the message's wait leaves with the message on the row.
      if (row.message != nullptr) headless::Keys("\x1b");
      const CopyResult result = LocalUpload();
      EXPECT_TRUE(headless::ScriptUsedUp());
      if (row.message != nullptr) {
        std::string message;
        ASSERT_TRUE(platform::cp437::FromUtf8(row.message, &message));
        message += " <ENTER> für weiter..."_cp;
        EXPECT_EQ(PromptRow(message.size()), message);
        EXPECT_EQ(result, CopyResult::kLeft);
        EXPECT_EQ(Files(), before) << "nothing is copied or written";
        continue;
      }
      EXPECT_EQ(result, CopyResult::kCopied);
      EXPECT_EQ(ReadHost(Host(row.file)), "Tipps und Tricks");
      // A list that is there keeps its line end; a new one gets CR LF.
      const auto old = row.fixture->lists.find(row.list);
      const std::string kept =
          old == row.fixture->lists.end() ? "" : WithLineEnd(old->second, line_end);
      const std::string ending = old == row.fixture->lists.end() ? "\r\n" : line_end;
      EXPECT_EQ(ReadHost(Host(row.list)), kept + "TIPPS.TXT   Tipps" + ending);
    }
  }
}

// A directory the import made an area of, without write access (as a CD's
// is, here on a disk of this machine): told as read-only, not run into.
TEST_F(UploadTarget, ReadOnlyDiscIsTold) {
  Lay(kImported, "\r\n");
  ASSERT_EQ(::chmod(Host("F/SPIELE").c_str(), 0555), 0);
  const std::map<std::string, std::string> before = Files();
  headless::Line("c:\\tipps.txt");
  headless::Line("Tipps");
  headless::Line("10");
  headless::Keys("\x1b");
  EXPECT_EQ(LocalUpload(), CopyResult::kLeft);
  const std::string message =
      "Filearea 10 ist schreibgeschützt! <ENTER> für weiter..."_cp;
  EXPECT_EQ(PromptRow(message.size()), message);
  EXPECT_EQ(Files(), before);
  ::chmod(Host("F/SPIELE").c_str(), 0755);
}

// Values no sysop's editor should leave, in either line end: told as a path
// that cannot be used, never a write beside the directory the block names
// (a NUL would end the host's name early).
TEST_F(UploadTarget, HostileValuesAreToldNotWritten) {
  struct HostileRow {
    const char* comment;
    std::string ctl;
    const char* message;
  } rows[] = {
      {"a NUL inside the Download value, where the compiler stops reading it",
       "FileArea 5\n Download FILE\\NEU\0X\\\nEnd FileArea\n"s,
       "Filearea 5: Maximus liest den Pfad abgeschnitten!"},
      {"a Download value of 10,000 characters, read in pieces",
       "FileArea 5\n Download FILE\\" + std::string(10000, 'L') + "\nEnd FileArea\n",
       "Filearea 5: Maximus liest den Pfad abgeschnitten!"},
      {"a header without end and a Download of blanks", "FileArea 5\n Download    \n",
       "Filearea 5 hat keinen Download-Pfad!"},
      {"a lone CR, which the BBS reads as a byte of the Download",
       "FileArea 5\n Download FILE\\FEHLT\\\rEnd\n",
       "Filearea 5: Pfad mit Steuerzeichen!"},
  };
  for (const HostileRow& row : rows) {
    for (const char* line_end : {"\r\n", "\n"}) {
      SCOPED_TRACE(std::string(row.comment) + ", " + LineEndName(line_end));
      const Fixture fixture{row.comment, "", {"C/MAX/FILE/NEU"}, {}};
      Lay(fixture, line_end);
      drives_.WriteFile('C', "MAX/filearea.ctl", WithLineEnd(row.ctl, line_end));
      const std::map<std::string, std::string> before = Files();
      StartConsole();
      for (const char* answer : {"c:\\tipps.txt", "Tipps", "5"}) headless::Line(answer);
      headless::Keys("\x1b");
      EXPECT_EQ(LocalUpload(), CopyResult::kLeft);
      std::string message;
      ASSERT_TRUE(platform::cp437::FromUtf8(row.message, &message));
      EXPECT_EQ(PromptRow(message.size()), message);
      EXPECT_EQ(Files(), before);
    }
  }
}

// A read error in the look-up of the area ends the program with its report.
// In a process that goes on (the tests' end hook), the look-up leaves no
// descriptor of filearea.ctl open, at whichever block of a long file the
// error comes.
TEST_F(UploadTarget, ReadErrorsInTheLookUpLeaveNoFileOpen) {
  std::string ctl = "% many CD areas\r\n";
  // Large enough for each of the faults below to fall on a block of its own.
  for (int area = 1; area <= 20000; ++area)
    ctl += "FileArea " + std::to_string(area) + "\r\n  Download F:\\CD" +
           std::to_string(area) + "\\\r\nEnd FileArea\r\n";
  drives_.WriteFile('C', "MAX/filearea.ctl", ctl);
  AreaPlace place;
  const int before = test_support::OpenDescriptors();
  for (int skip = 0; skip < 10; ++skip) {
    SCOPED_TRACE("read fault after " + std::to_string(skip) + " reads");
    dos::InjectFault(dos::Operation::kRead, EIO, skip);
    const platform::ProgramEnded ended = EndOf([&] { FindAreaDirectory(19999, &place); });
    EXPECT_EQ(ended.report, "Runtime error 100 at Read C:\\MAX\\filearea.ctl");
    dos::ClearFaults();
    StartConsole();
  }
  EXPECT_EQ(test_support::OpenDescriptors(), before);
  EXPECT_EQ(FindAreaDirectory(19999, &place), AreaLookup::kFound);
  EXPECT_EQ(place.directory, "F:\\CD19999\\");
}

}  // namespace
}  // namespace fileareas
