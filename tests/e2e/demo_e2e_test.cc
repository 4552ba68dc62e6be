// The demo BBS end to end, as `make demo` gives it to a sysop: its set-up
// script lays the drive trees out and writes CALDERN.PAR, CALDERN runs in a
// pseudo-terminal on them, choice A imports the sample CD-ROM (three new
// areas, the stand-in SILT and FB started), choice C uploads the sample file
// from the floppy, choice 0 ends with the terminal as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/text/cp437.h"
#include "tests/docs/child_process.h"
#include "tests/support/caldern_session.h"
#include "tests/support/pty_session.h"

namespace {

namespace fs = std::filesystem;
using docs_test::ParseSettings;
using docs_test::ReadWhole;
using docs_test::RunChild;
using docs_test::ScratchDirectory;
using test_support::Answer;
using test_support::AnswerImport;
using test_support::PtySession;
using namespace platform::literals;

const fs::path kBuildDirectory = fs::path(CALDERN_BIN_DIR).parent_path();
const fs::path kSetupScript = fs::path(CALDERN_SOURCE_DIR) / "demo" / "setup-demo";

class DemoTest : public testing::Test {
 protected:
  void SetUp() override { LayOut("DOS"); }

  // setup-demo for the platform's BBS.
  void LayOut(const std::string& platform) {
    ASSERT_FALSE(scratch_.path().empty());
    demo_ = scratch_.path() / "demo";
    auto setup =
        RunChild({kSetupScript.string(), kBuildDirectory.string(), demo_.string()}, {},
                 {"CALDERN_DEMO_PLATFORM=" + platform});
    ASSERT_EQ(setup.status, 0) << setup.err;
    demo_ = fs::canonical(demo_);  // as the script names it, links resolved
    settings_ = ParseSettings(setup.out);
  }

  // A file of the demo disk (C:) as bytes.
  std::string DiskFile(const std::string& relative) const {
    return ReadWhole(demo_ / "disk" / relative);
  }

  // Waits for a stand-in's page, checks it, and presses ENTER.
  void PassStandIn(PtySession& session, const std::string& heading,
                   const std::string& areas) {
    ASSERT_TRUE(session.WaitForText(heading)) << session.ScreenText();
    ASSERT_TRUE(session.WaitForText("Dateibereiche in filearea.ctl: " + areas))
        << session.ScreenText();
    // The prompt comes last, so the page is whole once it shows, and the
    // stand-in waits once the cursor stands behind it. The terminal's own
    // screen may still show an earlier run's page, same text and all, whose
    // ENTER moved the cursor to the next row; an ENTER sent then is lost.
    const std::string prompt = "<ENTER> für weiter... ";
    const int prompt_cells = 22;  // the ü is one cell
    ASSERT_TRUE(session.WaitUntil([&] {
      return session.Row(session.Screen().CursorRow()).starts_with(prompt) &&
             session.Screen().CursorColumn() == prompt_cells + 1;
    })) << session.ScreenText();
    EXPECT_TRUE(session.ScreenContains("Arbeitsverzeichnis:")) << session.ScreenText();
    session.SendKeys("\r");
  }

  ScratchDirectory scratch_;
  fs::path demo_;
  std::map<std::string, std::string> settings_;
};

TEST_F(DemoTest, SetUpGivesTheDrivesTheInterpreterAndTheParameterFile) {
  EXPECT_EQ(settings_["CALDERN_DRIVES"],
            "C=" + (demo_ / "disk").string() + ";F=" + (demo_ / "cdrom").string() +
                ";A=" + (demo_ / "floppy").string() +
                ";P=" + fs::canonical(kBuildDirectory / "bin").string());
  EXPECT_EQ(settings_["COMSPEC"], "P:\\caldern-comspec");
  EXPECT_EQ(settings_["CALDERN_DEMO_DIR"], (demo_ / "disk" / "MAX").string());

  // Four CR LF lines; the editor is a bare name, whichever the environment
  // gives, so only its form is fixed here.
  const std::string parameters = DiskFile("MAX/CALDERN.PAR");
  ASSERT_TRUE(parameters.starts_with("DOS\r\n")) << parameters;
  ASSERT_TRUE(parameters.ends_with("\r\nC:\\MAX\r\nC:\\CDFILES\r\n")) << parameters;
  const std::string editor = parameters.substr(5, parameters.find('\r', 5) - 5);
  EXPECT_FALSE(editor.empty());
  EXPECT_EQ(editor.find_first_of("/\\ "), std::string::npos) << editor;

  EXPECT_TRUE(fs::is_directory(demo_ / "disk" / "CDFILES"));
  for (const char* stand_in : {"SILT.EXE", "FB.EXE", "MAX.EXE"})
    EXPECT_TRUE(fs::is_regular_file(demo_ / "disk" / "MAX" / stand_in)) << stand_in;
}

TEST_F(DemoTest, ImportUploadAndEnd) {
  const std::string filearea_before = DiskFile("MAX/filearea.ctl");
  test_support::PtyOptions options;
  options.program = CALDERN_BIN_DIR "/caldern";
  options.environment = {{"CALDERN_DRIVES", settings_["CALDERN_DRIVES"]},
                         {"COMSPEC", settings_["COMSPEC"]}};
  options.unset = {"NO_COLOR"};
  options.directory = settings_["CALDERN_DEMO_DIR"];
  PtySession session(options);
  ASSERT_TRUE(session.Started()) << session.StartError();

  // The menu, with the platform of the demo's CALDERN.PAR.
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();
  EXPECT_TRUE(session.RowContains(4, "Features von MAXIMUS für DOS"))
      << session.ScreenText();

  // Choice A: the sample CD on F:, areas from 20 on.
  session.SendKeys("A");
  AnswerImport(session, "F", "20", "C:\\MAX\\FILE\\UPLOAD\\");
  ASSERT_TRUE(session.WaitForText("Neue Areas     : 20 bis 22 (3 Areas)"))
      << session.ScreenText();
  Answer(session, "<ENTER> für weiter...", "");
  PassStandIn(session, "SILT, der Übersetzer der Steuerdateien", "1 2 3 20 21 22");
  PassStandIn(session, "FB, der Dateibasis-Erzeuger", "1 2 3 20 21 22");
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();

  // Three whole blocks appended, in the order the scan met the directories,
  // each with its description from flsearch.ctl.
  const std::string filearea = DiskFile("MAX/filearea.ctl");
  ASSERT_TRUE(filearea.starts_with(filearea_before));
  EXPECT_EQ(filearea.substr(filearea_before.size()),
            "Area 20\r\n"
            "         FileAccess      NORMAL\r\n"
            "\r\n"
            "         FileInfo        CD1\\spiele\\>Spiele für DOS\r\n"
            "         FileList        C:\\CDFILES\\20\\FILES.BBS\r\n"
            "         Download        F:\\spiele\\\r\n"
            "         Upload          C:\\MAX\\FILE\\UPLOAD\\\r\n"
            "End Area\r\n"
            "\r\n"
            "Area 21\r\n"
            "         FileAccess      NORMAL\r\n"
            "\r\n"
            "         FileInfo        CD1\\tools\\>Werkzeuge und Hilfsprogramme\r\n"
            "         FileList        C:\\CDFILES\\21\\FILES.BBS\r\n"
            "         Download        F:\\tools\\\r\n"
            "         Upload          C:\\MAX\\FILE\\UPLOAD\\\r\n"
            "End Area\r\n"
            "\r\n"
            "Area 22\r\n"
            "         FileAccess      NORMAL\r\n"
            "\r\n"
            "         FileInfo        CD1\\tools\\packer\\>Packer und Entpacker\r\n"
            "         FileList        C:\\CDFILES\\22\\FILES.BBS\r\n"
            "         Download        F:\\tools\\packer\\\r\n"
            "         Upload          C:\\MAX\\FILE\\UPLOAD\\\r\n"
            "End Area\r\n"
            "\r\n"_cp);
  EXPECT_EQ(DiskFile("MAX/cdfiles.dat"),
            "F:\\spiele\\\r\nF:\\tools\\\r\nF:\\tools\\packer\\\r\n");
  const std::map<std::string, std::string> lists = {
      {"CDFILES/20/FILES.BBS", "spiele/files.bbs"},
      {"CDFILES/21/FILES.BBS", "tools/files.bbs"},
      {"CDFILES/22/FILES.BBS", "tools/packer/files.bbs"}};
  for (const auto& [copy, original] : lists)
    EXPECT_EQ(DiskFile(copy), ReadWhole(demo_ / "cdrom" / original)) << copy;

  // Choice C: the floppy's file into area 3, recorded in its FILES.BBS, then
  // FB. The description is typed in UTF-8 and kept in code page 437.
  const std::string file_list_before = DiskFile("MAX/FILE/UPLOAD/FILES.BBS");
  session.SendKeys("C");
  Answer(session, "Welches File kopieren", "a:\\tipps.txt");
  Answer(session, "Beschreib.:", "Tipps für Sysops");
  Answer(session, "In welche Filearea soll das File", "3");
  PassStandIn(session, "FB, der Dateibasis-Erzeuger", "1 2 3 20 21 22");
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();
  EXPECT_EQ(DiskFile("MAX/FILE/UPLOAD/TIPPS.TXT"),
            ReadWhole(demo_ / "floppy" / "TIPPS.TXT"));
  EXPECT_EQ(DiskFile("MAX/FILE/UPLOAD/FILES.BBS"),
            file_list_before + "TIPPS.TXT   Tipps für Sysops\r\n"_cp);

  // Choice 0: the end, with the terminal's settings as they were.
  session.SendKeys("0");
  ASSERT_TRUE(session.WaitForExit()) << session.ScreenText();
  EXPECT_TRUE(session.ExitedWith(0)) << session.WaitStatus();
  std::string difference;
  EXPECT_TRUE(session.SettingsRestored(&difference)) << difference;
  EXPECT_FALSE(session.AltScreen());
}

// The demo of a Maximus for Unix: the prefix C:\MAX with bin/ and etc/, its
// stand-ins started from bin with the port's command lines, MAXIMUS set for
// them.
class UnixDemoTest : public DemoTest {
 protected:
  void SetUp() override { LayOut("UNX"); }

  PtySession Start() {
    test_support::PtyOptions options;
    options.program = CALDERN_BIN_DIR "/caldern";
    options.environment = {{"CALDERN_DRIVES", settings_["CALDERN_DRIVES"]},
                           {"COMSPEC", settings_["COMSPEC"]}};
    options.unset = {"NO_COLOR", "MAXIMUS"};
    options.directory = settings_["CALDERN_DEMO_DIR"];
    return PtySession(options);
  }

  // Waits for a stand-in's page, checks its command line, presses ENTER.
  void PassUnixStandIn(PtySession& session, const std::string& heading,
                       const std::string& command_line) {
    ASSERT_TRUE(session.WaitForText(heading)) << session.ScreenText();
    ASSERT_TRUE(session.WaitForText("<ENTER> für weiter...")) << session.ScreenText();
    EXPECT_TRUE(session.ScreenContains("Befehlszeile:       " + command_line))
        << "[" << command_line << "]\n"
        << session.ScreenText();
    // Unset in the sysop's environment, so CALDERN names the system.
    EXPECT_TRUE(session.ScreenContains("MAXIMUS:            " +
                                       (demo_ / "disk/max/etc/max.prm").string()))
        << session.ScreenText();
    session.SendKeys("\r");
  }
};

TEST_F(UnixDemoTest, SetUpLaysOutThePrefixWithHostPaths) {
  EXPECT_EQ(settings_["CALDERN_DEMO_DIR"], (demo_ / "disk" / "max").string());
  const std::string parameters = DiskFile("max/CALDERN.PAR");
  EXPECT_TRUE(parameters.starts_with("UNX\r\n")) << parameters;
  EXPECT_TRUE(parameters.ends_with("\r\nC:\\MAX\r\nC:\\CDFILES\r\n")) << parameters;
  for (const char* program : {"silt", "fb", "max"}) {
    const fs::path path = demo_ / "disk" / "max" / "bin" / program;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_exec,
              fs::perms::owner_exec)
        << program;
  }
  // The port's control files: LF lines, the newer syntax, host paths.
  const std::string filearea = DiskFile("max/etc/filearea.ctl");
  EXPECT_EQ(filearea.find('\r'), std::string::npos);
  EXPECT_NE(filearea.find("FileArea 1\n"), std::string::npos);
  EXPECT_NE(filearea.find("Download        " +
                          (demo_ / "disk/max/file/allgem/").string() + "\n"),
            std::string::npos)
      << filearea;
  EXPECT_TRUE(fs::is_regular_file(demo_ / "disk" / "max" / "etc" / "colors.ctl"));
}

TEST_F(UnixDemoTest, CompileBuildStartAndEnd) {
  PtySession session = Start();
  ASSERT_TRUE(session.Started()) << session.StartError();
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();
  EXPECT_TRUE(session.RowContains(4, "Features von MAXIMUS für UNX"))
      << session.ScreenText();

  session.SendKeys("9");
  PassUnixStandIn(session, "silt, der Übersetzer", "silt etc/max -x -u");
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();
  session.SendKeys("E");
  PassUnixStandIn(session, "fb, der Dateibasis-Erzeuger", "fb -petc/max.prm -s");
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();
  session.SendKeys("D");
  PassUnixStandIn(session, "max, die Mailbox Maximus", "max -k");
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();

  session.SendKeys("0");
  ASSERT_TRUE(session.WaitForExit()) << session.ScreenText();
  EXPECT_TRUE(session.ExitedWith(0)) << session.WaitStatus();
}

// Choice A on the Unix demo: the sample CD's names show in small letters,
// so the import's summary counts them; the blocks go to etc/filearea.ctl
// in the newer syntax with LF lines and host paths, and fb builds the new
// areas by name.
TEST_F(UnixDemoTest, ImportWithItsSummaryAndEnd) {
  const std::string before = DiskFile("max/etc/filearea.ctl");
  PtySession session = Start();
  ASSERT_TRUE(session.Started()) << session.StartError();
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();
  session.SendKeys("A");
  AnswerImport(session, "F", "20", "C:\\MAX\\file\\upload\\");
  ASSERT_TRUE(session.WaitForText("Neue Areas     : 20 bis 22 (3 Areas)"))
      << session.ScreenText();
  EXPECT_TRUE(session.ScreenContains(
      "Kleinbuchstaben: 5 Dateinamen, die FB für Unix offline zeigt"))
      << session.ScreenText();
  Answer(session, "<ENTER> für weiter...", "");
  PassUnixStandIn(session, "silt, der Übersetzer", "silt etc/max -x -u");
  PassUnixStandIn(session, "fb, der Dateibasis-Erzeuger", "fb -petc/max.prm 20 21 22");
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();

  const std::string cdrom = (demo_ / "cdrom").string();
  const std::string max = (demo_ / "disk" / "max").string();
  const std::string lists = (demo_ / "disk" / "CDFILES").string();
  const std::string after = DiskFile("max/etc/filearea.ctl");
  ASSERT_TRUE(after.starts_with(before));
  EXPECT_EQ(after.substr(before.size(), after.find("FileArea 21") - before.size()),
            "FileArea 20\n"
            "         ACS             NORMAL\n"
            "         Desc            CD1\\spiele\\>Spiele für DOS\n"_cp +
                std::string("         Download        ") + cdrom + "/spiele/\n" +
                "         Upload          " + max + "/file/upload/\n" +
                "         FileList        " + lists + "/20/FILES.BBS\n" +
                "         Type            CD\n"
                "End FileArea\n"
                "\n");
  EXPECT_EQ(after.find('\r'), std::string::npos);

  session.SendKeys("0");
  ASSERT_TRUE(session.WaitForExit()) << session.ScreenText();
  EXPECT_TRUE(session.ExitedWith(0)) << session.WaitStatus();
}

}  // namespace
