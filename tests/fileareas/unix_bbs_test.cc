// A Maximus for Unix judged by itself: a prefix in a temporary drive tree
// with the real silt and fb of the BBS's public source (built by its
// build.sh), and the menu's own choices on the headless console starting
// them through the real caldern-comspec. What the menu writes must compile
// without an unknown statement, and every file it lists must be indexed
// online, as the BBS's own FB sees it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "fileareas/area_lookup.h"
#include "fileareas/cd_areas.h"
#include "fileareas/copy_file.h"
#include "fileareas/local_upload.h"
#include "platform/text/cp437.h"
#include "shell/main_menu.h"
#include "tests/docs/child_process.h"
#include "tests/fileareas/area_scenario.h"
#include "tests/fileareas/maximus_tools.h"
#include "tests/support/module_resets.h"
#include "toolkit/screen_stack.h"
#include "toolkit/start.h"

namespace fileareas {
namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;
using namespace platform::literals;

// The upload's look-up for the Unix port: filearea.ctl below etc, its host
// paths taken through the drives as they stand, a relative one below the
// prefix, the new list named files.bbs.
class UnixLookUp : public AreaScenario {};

TEST_F(UnixLookUp, TakesTheHostPathsOfEtcFileareaCtl) {
  settings::ToolParameters().Platform = "UNX";
  const std::string c = drives_.Root('C');
  drives_.MakeDirectory('C', "MAX/etc");
  drives_.WriteFile(
      'C', "MAX/etc/filearea.ctl",
      "FileArea 1\n  Download " + c +
          "/MAX/file/up/\nEnd FileArea\n"
          "FileArea 2\n  Download " +
          c + "/MAX/file/two\n  FileList " + c +
          "/lists/two.bbs\nEnd FileArea\n"
          "FileArea 3\n  Download file/drei/\nEnd FileArea\n"
          "FileArea 4\n  Download /nowhere/on/a/drive/\nEnd FileArea\n"
          // The port uses paths with their case: a directory
          // there in another case is not the one it names.
          "FileArea 6\n  Download " +
          c + "/MAX/File/Uncheck\nEnd FileArea\n" + "FileArea 7\n  Download " + c +
          "/MAX/file/uncheck/\nEnd FileArea\n"
          // Its list is files.bbs, as its FB opens it.
          "FileArea 8\n  Download " +
          c + "/MAX/file/gross/\nEnd FileArea\n" +
          // A CR LF line: the CR is part of the path.
          "FileArea 9\r\n  Download " + c + "/MAX/file/uncheck/\r\nEnd FileArea\n" +
          "FileArea 9\n  Download " + c + "/MAX/file/uncheck/\nEnd FileArea\n" +
          "FileArea 10\n  Download " + c + "/MAX/file/uncheck/\r\nEnd FileArea\n");
  drives_.MakeDirectory('C', "MAX/file/uncheck");
  drives_.WriteFile('C', "MAX/file/gross/FILES.BBS", "");
  // A filearea.ctl in MaxDir itself is not the port's.
  drives_.WriteFile('C', "MAX/filearea.ctl",
                    "FileArea 5\n  Download C:\\X\\\nEnd FileArea\n");
  struct Case {
    int16_t area;
    AreaLookup result;
    std::string directory, list;
  } cases[] = {
      {1, AreaLookup::kFound, "C:\\MAX\\file\\up\\", "C:\\MAX\\file\\up\\files.bbs"},
      {2, AreaLookup::kFound, "C:\\MAX\\file\\two\\", "C:\\lists\\two.bbs"},
      {3, AreaLookup::kFound, "C:\\MAX\\file/drei/", "C:\\MAX\\file/drei/files.bbs"},
      {4, AreaLookup::kBadPath, "", ""},
      {5, AreaLookup::kNoArea, "", ""},
      {6, AreaLookup::kOtherCase, "", ""},
      {7, AreaLookup::kFound, "C:\\MAX\\file\\uncheck\\",
       "C:\\MAX\\file\\uncheck\\files.bbs"},
      {8, AreaLookup::kOtherCase, "", ""},
      // The first block is area "9\r" to the port; the second is area 9.
      {9, AreaLookup::kFound, "C:\\MAX\\file\\uncheck\\",
       "C:\\MAX\\file\\uncheck\\files.bbs"},
      {10, AreaLookup::kControlByte, "", ""},
  };
  for (const Case& row : cases) {
    AreaPlace place;
    EXPECT_EQ(FindAreaDirectory(row.area, &place), row.result) << "area " << row.area;
    if (row.result != AreaLookup::kFound) continue;
    EXPECT_EQ(place.directory, row.directory) << "area " << row.area;
    EXPECT_EQ(place.list_path, row.list) << "area " << row.area;
  }
}

// The import for the Unix port: its blocks in the newer syntax with LF
// lines whatever etc\filearea.ctl holds so far, the paths as host paths,
// Desc with the FileInfo text as on the other platforms; the summary counts
// the disc's listed files whose names hold small letters.
TEST_F(UnixLookUp, TheImportAppendsLfBlocksWithHostPathsAndCountsSmallLetters) {
  settings::ToolParameters().Platform = "UNX";
  const std::string c = drives_.Root('C'), f = drives_.Root('F');
  drives_.MakeDirectory('C', "MAX/etc");
  drives_.MakeDirectory('C', "MAX/UPLOAD");
  const std::string blocks =
      "FileArea 20\n"
      "         ACS             NORMAL\n"
      "         Desc            CD1\\\n"
      "         Download        " +
      f +
      "/\n"
      "         Upload          " +
      c +
      "/MAX/UPLOAD/\n"
      "         FileList        " +
      c +
      "/!MAXFILE/20/FILES.BBS\n"
      "         Type            CD\n"
      "End FileArea\n"
      "\n"
      "FileArea 21\n"
      "         ACS             NORMAL\n"
      "         Desc            CD1\\games\\\n"
      "         Download        " +
      f +
      "/games/\n"
      "         Upload          " +
      c +
      "/MAX/UPLOAD/\n"
      "         FileList        " +
      c +
      "/!MAXFILE/21/FILES.BBS\n"
      "         Type            CD\n"
      "End FileArea\n"
      "\n";
  struct Row {
    const char* what;
    std::string before;
  } rows[] = {
      {"the port's own LF file",
       "% Areas\nFileArea 1\n\tDownload\t/srv/x/\nEnd FileArea\n"},
      {"a CR LF file of old blocks", "Area 1\r\n   Download    C:\\X\\\r\nEnd Area\r\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove_all(drives_.HostPath('C', "!MAXFILE"));
    drives_.MakeDirectory('C', "!MAXFILE");
    drives_.WriteFile('F', "FILES.BBS", "ROOT.ZIP  Alles\r\n");
    drives_.WriteFile('F', "ROOT.ZIP", "zip");
    // Shown in small letters, as Linux shows a plain ISO 9660 disc; the
    // list names them in capitals, one is listed but not there.
    drives_.WriteFile('F', "games/files.bbs",
                      "DOOM.ZIP  Spiel\r\n  fortsetzung\r\nquake.zip  Spiel\r\n"
                      "FEHLT.ZIP fehlt\r\n");
    drives_.WriteFile('F', "games/doom.zip", "zip");
    drives_.WriteFile('F', "games/quake.zip", "zip");
    drives_.WriteFile('C', "MAX/etc/filearea.ctl", row.before);
    StartConsole();
    for (const char* answer : {"f", "20", "cd1", "", "C:\\MAX\\UPLOAD\\"})
      headless::Line(answer);
    EXPECT_THROW(ImportCdRom(), headless::HeadlessInputExhausted);  // at the summary
    const std::string counted =
        " Kleinbuchstaben: 2 Dateinamen, die FB für Unix offline zeigt"_cp;
    EXPECT_EQ(WindowRow(5, counted.size()), counted);
    EXPECT_EQ(C("MAX/etc/filearea.ctl"), row.before + blocks);
    EXPECT_FALSE(drives_.Exists('C', "MAX/filearea.ctl"));
    EXPECT_EQ(C("MAX/etc/cdfiles.dat"), "F:\\\r\nF:\\games\\\r\n");
  }
}

// A prefix without etc: the import and the upload say so on row 21 and
// write nothing, where the files they read and write would have been.
TEST_F(UnixLookUp, WithoutEtcTheImportAndTheUploadSaySoAndWriteNothing) {
  settings::ToolParameters().Platform = "UNX";
  drives_.WriteFile('F', "FILES.BBS", "ROOT.ZIP  Alles\r\n");
  const std::string message =
      "Directory C:\\MAX\\etc fehlt: kein Maximus für Unix! <ENTER> für weiter..."_cp;
  // The import tells the menu to run neither silt nor fb by its result,
  // the upload by its own.
  struct Case {
    const char* what;
    std::function<void()> tool;
  } cases[] = {
      {"import", [] { EXPECT_FALSE(ImportCdRom().made); }},
      {"upload", [] { EXPECT_EQ(LocalUpload(), CopyResult::kLeft); }},
  };
  for (const Case& row : cases) {
    StartConsole();
    EXPECT_THROW(row.tool(), headless::HeadlessInputExhausted) << row.what;
    EXPECT_EQ(PromptRow(message.size()), message) << row.what;
    StartConsole();
    headless::Line("");
    row.tool();
    EXPECT_TRUE(headless::ScriptUsedUp()) << row.what;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(drives_.HostPath('C', "MAX")), {}), 1)
      << "the upload directory alone";
}

// A disc directory whose host path would not fit a block's Download field
// (its DOS path fits the scan's): said on row 21 before anything but
// cdfiles.dat is written, and the menu runs neither silt nor fb.
TEST_F(UnixLookUp, AHostPathLongerThanItsFieldEndsTheImportBeforeWriting) {
  settings::ToolParameters().Platform = "UNX";
  drives_.MakeDirectory('C', "MAX/etc");
  const std::string before = "FileArea 1\n  Download /x/\nEnd FileArea\n";
  drives_.WriteFile('C', "MAX/etc/filearea.ctl", before);
  const std::string deep =
      "AAAAAAAA/BBBBBBBB/CCCCCCCC/DDDDDDDD/EEEEEEEE/FFFFFFFF/GGGGGGGG";
  drives_.WriteFile('F', deep + "/FILES.BBS", "X.ZIP  x\r\n");
  const std::string host = drives_.Root('F') + "/" + deep + "/";
  ASSERT_GT(host.size(), 80u);
  for (const char* answer : {"f", "20", "cd1", "", "C:\\MAX\\UPLOAD\\"})
    headless::Line(answer);
  EXPECT_THROW(ImportCdRom(), headless::HeadlessInputExhausted);
  const std::string message = "Pfad zu lang (mehr als 80 Zeichen): " + host.substr(0, 30);
  EXPECT_EQ(PromptRow(message.size()), message);
  StartConsole();
  for (const char* answer : {"f", "20", "cd1", "", "C:\\MAX\\UPLOAD\\", ""})
    headless::Line(answer);
  EXPECT_FALSE(ImportCdRom().made);
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(C("MAX/etc/filearea.ctl"), before);
  EXPECT_TRUE(fs::is_empty(drives_.HostPath('C', "!MAXFILE")));
}

class UnixBbs : public AreaScenario {
 protected:
  void SetUp() override {
    std::string why;
    const std::string bin = BuildMaximusTools(&why);
    if (bin.empty()) GTEST_SKIP() << why;

    settings::ToolParameters().Platform = "UNX";
    prefix_ = drives_.HostPath('C', "MAX");
    for (const char* directory :
         {"MAX/etc", "MAX/bin", "MAX/file/allgem", "MAX/file/neu"})
      drives_.MakeDirectory('C', directory);
    for (const char* program : {"silt", "fb"}) {
      const std::string target = prefix_ + "/bin/" + program;
      fs::copy_file(bin + "/" + program, target);
      fs::permissions(target, fs::perms::owner_all);
    }
    // A system as small as the compiler takes; it reads only the sizes
    // of the language file's heaps, which may all be 0.
    const std::string p = prefix_;
    drives_.WriteFile('C', "MAX/etc/max.ctl",
                      "% The system of the test BBS.\n"
                      "System Section\n"
                      "        Name            Test\n"
                      "        SysOp           Test\n"
                      "        Path System     " +
                          p +
                          "/\n"
                          "        Path Misc       " +
                          p +
                          "/etc/\n"
                          "        Path Language   " +
                          p +
                          "/etc/\n"
                          "        Path Temp       " +
                          p +
                          "/etc/\n"
                          "        Path IPC        " +
                          p +
                          "/etc/\n"
                          "        File Password   " +
                          p +
                          "/etc/user\n"
                          "        File Access     " +
                          p +
                          "/etc/access\n"
                          "        Log File        " +
                          p +
                          "/etc/max.log\n"
                          "End System Section\n"
                          "Equipment Section\n"
                          "        Output Local\n"
                          "End Equipment Section\n"
                          "Session Section\n"
                          "        MessageData     " +
                          p +
                          "/etc/marea\n"
                          "        FileData        " +
                          p +
                          "/etc/farea\n"
                          "End Session Section\n"
                          "Colours Section\n"
                          "End Colours Section\n"
                          "Language Section\n"
                          "        Language        english\n"
                          "End Language Section\n"
                          "Include etc/filearea.ctl\n");
    drives_.WriteFile('C', "MAX/etc/english.ltf", std::string(256, '\0'));
    // As the sysop keeps it: LF lines, the newer syntax, host paths, an
    // area with a list of its own and one whose directory has none yet.
    drives_.WriteFile('C', "MAX/etc/filearea.ctl",
                      "% Dateibereiche\n"
                      "FileArea 1\n"
                      "\tACS\tNormal\n"
                      "\tDesc\tAllgemeine Dateien\n"
                      "\tDownload\t" +
                          p +
                          "/file/allgem/\n"
                          "\tUpload\t" +
                          p +
                          "/file/allgem/\n"
                          "End FileArea\n"
                          "\n"
                          "FileArea 2\n"
                          "\tACS\tNormal\n"
                          "\tDesc\tNeue Dateien\n"
                          "\tDownload\t" +
                          p +
                          "/file/neu\n"
                          "End FileArea\n");
    drives_.WriteFile('C', "MAX/file/allgem/files.bbs",
                      "REGELN.TXT   Die Regeln\nWILLKOMM.TXT Begruessung\n");
    drives_.WriteFile('C', "MAX/file/allgem/REGELN.TXT", "Regeln\n");
    drives_.WriteFile('C', "MAX/file/allgem/WILLKOMM.TXT", "Willkommen\n");
    drives_.WriteFile('F', "tipps.txt", "Tipps\n");

    setenv("COMSPEC", CALDERN_BIN_DIR "/caldern-comspec", 1);
    setenv("CALDERN_DRIVES", drives_.DrivesSpec().c_str(), 1);
    unsetenv("MAXIMUS");
  }
  void TearDown() override {
    unsetenv("COMSPEC");
    unsetenv("CALDERN_DRIVES");
  }

  // The menu with the keys and lines given, ended with 0.
  static void Menu(const std::function<void()>& script) {
    StartConsole();
    toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
    toolkit::Start();
    script();
    headless::Keys("0");
    shell::MainMenu();
    EXPECT_TRUE(headless::ScriptUsedUp()) << "a summary or message waited for ENTER";
  }

  std::string prefix_;
};

TEST_F(UnixBbs, TheMenusCompileBuildAndUploadAreTakenByTheRealSiltAndFb) {
  // Area 2 has no list yet: the real fb says so, and the summary shows it.
  Menu([] {
    headless::Keys("9");
    headless::Keys("E");
    headless::Line("");
  });
  EXPECT_TRUE(fs::exists(prefix_ + "/etc/max.prm")) << "silt wrote no system";
  EXPECT_TRUE(fs::exists(prefix_ + "/etc/farea.dat"));
  EXPECT_EQ(IndexedFiles(prefix_ + "/file/allgem/files.dat"),
            (std::map<std::string, uint16_t>{{"REGELN.TXT", 1}, {"WILLKOMM.TXT", 1}}));

  // An upload into an area with a list, and one into an area without: the
  // new list is files.bbs, the name this FB reads, an LF file, as the BBS
  // keeps a CR as part of the description; the file upper case.
  Menu([] {
    headless::Keys("C");
    headless::Line("f:\\tipps.txt");
    headless::Line("Tipps fuer Sysops");
    headless::Line("1");
    headless::Keys("C");
    headless::Line("f:\\tipps.txt");
    headless::Line("Neu");
    headless::Line("2");
  });
  EXPECT_EQ(C("MAX/file/allgem/files.bbs"),
            "REGELN.TXT   Die Regeln\nWILLKOMM.TXT Begruessung\n"
            "TIPPS.TXT   Tipps fuer Sysops\n");
  EXPECT_EQ(C("MAX/file/neu/files.bbs"), "TIPPS.TXT   Neu\n");
  EXPECT_EQ(IndexedFiles(prefix_ + "/file/allgem/files.dat"),
            (std::map<std::string, uint16_t>{
                {"REGELN.TXT", 1}, {"TIPPS.TXT", 1}, {"WILLKOMM.TXT", 1}}));
  EXPECT_EQ(IndexedFiles(prefix_ + "/file/neu/files.dat"),
            (std::map<std::string, uint16_t>{{"TIPPS.TXT", 1}}));

  // The import of a disc whose names stand in capitals: silt takes every
  // new block (an unknown statement would have brought the summary, which
  // waits for ENTER), fb builds the new areas by name, every file online.
  drives_.WriteFile('F', "SPIELE/FILES.BBS",
                    "KLOTZ.TXT  Kloetze\r\nSCHLANGE.TXT Schlange\r\n");
  drives_.WriteFile('F', "SPIELE/KLOTZ.TXT", "k");
  drives_.WriteFile('F', "SPIELE/SCHLANGE.TXT", "s");
  drives_.WriteFile('F', "TOOLS/FILES.BBS", "UHR.TXT  Uhr\r\n");
  drives_.WriteFile('F', "TOOLS/UHR.TXT", "u");
  Menu([] {
    headless::Keys("A");
    for (const char* answer : {"f", "20", "cd1", "", "C:\\MAX\\file\\allgem\\", ""})
      headless::Line(answer);
  });
  const std::string lists = drives_.HostPath('C', "!MAXFILE");
  EXPECT_EQ(IndexedFiles(lists + "/20/FILES.dat"),
            (std::map<std::string, uint16_t>{{"KLOTZ.TXT", 1}, {"SCHLANGE.TXT", 1}}));
  EXPECT_EQ(IndexedFiles(lists + "/21/FILES.dat"),
            (std::map<std::string, uint16_t>{{"UHR.TXT", 1}}));
}

}  // namespace
}  // namespace fileareas
