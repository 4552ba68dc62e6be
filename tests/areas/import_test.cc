// caldern-areas import: the menu's CD-ROM import from the shell. A dry run
// first, writing nothing, then the import with the same values: the diff
// shown is exactly what the import appended, the directories and lists are
// those it named. A range that collides is refused before anything but
// cdfiles.dat is written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/areas/areas_scene.h"
#include "tests/docs/child_process.h"

namespace areas_test {
namespace {
namespace fs = std::filesystem;

// The lines as the terminal shows them, without their line ends.
std::vector<std::string> LinesOf(const std::string& text) {
  // Splits at CR LF, at a lone LF or at a lone CR, so one helper serves the DOS and the Unix
  // starts. Each line goes through TerminalText, because the lines are compared with a diff
  // printed for the terminal.
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // CR LF is one line end: without skipping the LF, "a\r\nb" would give three lines, with an
      // empty one in the middle.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(areas::TerminalText(line));
      line.clear();
    } else {
      line += text[i];
    }
  }
  // A last line without a line end still counts, such as "End FileArea" in the first start or the
  // lone 1Ah in the second. Empty text gives no lines at all, not one empty line.
  if (!line.empty()) lines.push_back(areas::TerminalText(line));
  return lines;
}

class ImportTest : public AreasScene {
 protected:
  // Two directories that can be imported and one with a blank in its path, which has to be
  // skipped. flsearch.ctl supplies the descriptions and names TOOLS first, yet the test below
  // expects SPIELE as area 20 and TOOLS as 21: its order does not set the numbers.
  ImportTest() : AreasScene("CF") {
    drives_.WriteFile('F', "SPIELE/FILES.BBS", "DOOM.ZIP  Ballerei\r\n");
    drives_.WriteFile('F', "TOOLS/files.bbs", "PKZ.EXE  Packer\r\n");
    drives_.WriteFile('F', "MIT BLANK/FILES.BBS", "X.ZIP\r\n");
    drives_.WriteFile('F', "flsearch.ctl",
                      "F:\\TOOLS\\ 0 Werkzeuge\r\nF:\\SPIELE\\ 0 Spiele\r\n");
  }

  // The dry run and the import differ in the last argument alone. The positions matter: the last
  // test replaces index 1, the drive, and index 3, the first area number.
  std::vector<std::string> Arguments(bool dry_run) {
    std::vector<std::string> arguments = {
        "import", "f:",       "--first", "20",       "--info",
        "cd1",    "--access", "",        "--upload", "C:\\MAX\\UPLOAD\\"};
    if (dry_run) arguments.push_back("--dry-run");
    return arguments;
  }
};

TEST_F(ImportTest, TheDryRunShowsExactlyWhatTheImportThenDoes) {
  struct Start {
    const char* name;
    const char* platform;
    std::string control_file;
    const char* commands;  // the SILT and FB runs the menu would start
  };
  const std::string maximus3 = "C:\\MAX\\SILT.EXE MAX, dann C:\\MAX\\FB.EXE 20 21";
  const std::string older = "C:\\MAX\\SILT.EXE MAX, dann C:\\MAX\\FB.EXE";
  const Start starts[] = {
      {"newer syntax, LF, no line end at the close", "DOS",
       "% Bereiche\nFileArea 1\n\tDownload\tFile\\\nEnd FileArea", maximus3.c_str()},
      {"older syntax, CR LF, a DOS editor's end mark", "DOS",
       "Area 1\r\n   Download  File\\\r\nEnd Area\r\n\x1a", older.c_str()},
      {"an empty file", "DOS", "", older.c_str()},
      // Maximus 3's sample with an Area block kept from Maximus 2: a file of
      // Maximus 3, which its FB builds by name.
      {"both syntaxes", "DOS",
       "FileArea 1\n\tDownload\tFile\\\nEnd FileArea\nArea 2\n\tDownload\tFile\\\nEnd "
       "Area\n",
       maximus3.c_str()},
      // The Unix port: newer syntax, LF lines and host paths whatever the
      // file holds.
      {"the Unix port, a CR LF file", "UNX",
       "FileArea 1\r\n\tDownload\t/srv/\r\nEnd FileArea\r\n",
       "C:\\MAX\\bin\\silt etc/max -x -u, dann C:\\MAX\\bin\\fb -petc/max.prm 20 21"},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.name);
    SetPlatform(start.platform);
    WriteControlFile(start.control_file);
    const auto before = Snapshot(drives_.Top());

    const RunResult dry = Areas(Arguments(true));
    ASSERT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(Snapshot(drives_.Top()), before) << "the dry run wrote";

    const std::string ctl = unix_port_ ? "MAX/etc/filearea.ctl" : "MAX/filearea.ctl";
    // The diff a file or pipe gets is what patch applies to the file as it
    // is, its own bytes and line ends.
    const std::string patched = drives_.Top() + "/patched.ctl";
    { std::ofstream(drives_.Top() + "/import.diff", std::ios::binary) << dry.diff; }
    const docs_test::ChildResult applied =
        docs_test::RunChild({"patch", "--quiet", "--binary", "-o", patched,
                             drives_.HostPath('C', ctl), drives_.Top() + "/import.diff"});
    EXPECT_EQ(applied.status, 0) << applied.out << applied.err;

    const RunResult done = Areas(Arguments(false));
    ASSERT_EQ(done.status, 0) << done.err;
    const std::string after = drives_.ReadFile('C', ctl);
    {
      std::ifstream in(patched, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), after)
          << "the diff applied gives the file the import wrote";
    }
    fs::remove(patched);

    // The hunk's new side is the file's end as the import left it, its old
    // side the file's end as it was.
    std::istringstream diff(dry.out);
    std::string line;
    std::getline(diff, line);
    EXPECT_EQ(line, "--- " + ControlFileName());
    std::getline(diff, line);
    std::getline(diff, line);
    std::smatch hunk;
    ASSERT_TRUE(
        std::regex_match(line, hunk, std::regex("@@ -(\\d+),(\\d+) \\+(\\d+),(\\d+) @@")))
        << line;
    const size_t old_start = std::stoul(hunk[1].str()),
                 new_start = std::stoul(hunk[3].str());
    const size_t new_count = std::stoul(hunk[4].str());
    std::vector<std::string> old_side, new_side;
    while (std::getline(diff, line) && !line.empty() &&
           (line[0] == ' ' || line[0] == '-' || line[0] == '+' || line[0] == '\\')) {
      if (line[0] == '\\') continue;
      if (line[0] != '+') old_side.push_back(line.substr(1));
      if (line[0] != '-') new_side.push_back(line.substr(1));
    }
    const std::vector<std::string> old_lines = LinesOf(start.control_file);
    const std::vector<std::string> new_lines = LinesOf(after);
    const size_t new_from = new_start - (new_side.empty() ? 0 : 1);
    const size_t old_from = old_start - (old_side.empty() ? 0 : 1);
    EXPECT_EQ(std::vector<std::string>(new_lines.begin() + new_from, new_lines.end()),
              new_side);
    EXPECT_EQ(std::vector<std::string>(old_lines.begin() + old_from, old_lines.end()),
              old_side);
    EXPECT_EQ(new_side.size(), new_count);

    // The directories and lists it named, and the skipped directory.
    EXPECT_NE(dry.out.find(
                  "Verzeichnis anlegen: C:\\CDFILES\\20\n"
                  "Liste kopieren: F:\\SPIELE\\FILES.BBS -> C:\\CDFILES\\20\\FILES.BBS\n"
                  "Verzeichnis anlegen: C:\\CDFILES\\21\n"
                  "Liste kopieren: F:\\TOOLS\\FILES.BBS -> C:\\CDFILES\\21\\FILES.BBS\n"
                  "übersprungen: F:\\MIT BLANK\\ - Leerzeichen oder Tabulator im Pfad\n"
                  "SILT und FB werden nicht gestartet. Die neuen Areas bauen: "),
              std::string::npos)
        << dry.out;
    EXPECT_EQ(drives_.ReadFile('C', "CDFILES/20/FILES.BBS"), "DOOM.ZIP  Ballerei\r\n");
    EXPECT_EQ(drives_.ReadFile('C', "CDFILES/21/FILES.BBS"), "PKZ.EXE  Packer\r\n");
    EXPECT_NE(after.find("CD1\\TOOLS\\>Werkzeuge"), std::string::npos) << after;
    EXPECT_NE(done.out.find(" Neue Areas     : 20 bis 21 (2 Areas)\n"
                            " Listen kopiert : 2 von 2\n"),
              std::string::npos)
        << done.out;
    EXPECT_NE(
        done.out.find("Die neuen Areas bauen: " + std::string(start.commands) + "\n"),
        std::string::npos)
        << done.out;
    const bool newer = std::string(start.commands) != older;
    EXPECT_NE(after.find(newer ? "FileArea 20" : "Area 20"), std::string::npos) << after;

    // The next start from a BBS without the import.
    const RunResult undo = Areas({"undo"});
    ASSERT_EQ(undo.status, 0) << undo.err;
    EXPECT_EQ(drives_.ReadFile('C', ctl), start.control_file);
  }
}

// The import would take 20 and 21, and only 21 exists. The first number is free, so the whole
// range has to be checked before area 20 is written.
TEST_F(ImportTest, ARangeThatCollidesIsRefusedBeforeAnythingIsWritten) {
  WriteControlFile("FileArea 21\n\tDownload\tFile\\\nEnd FileArea\n");
  // The dry run has to refuse just as the import does, with status 1 and nothing on standard
  // output.
  for (bool dry_run : {true, false}) {
    const RunResult refused = Areas(Arguments(dry_run));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("21"), std::string::npos) << refused.err;
    EXPECT_EQ(drives_.ReadFile('C', "MAX/filearea.ctl"),
              "FileArea 21\n\tDownload\tFile\\\nEnd FileArea\n");
    EXPECT_TRUE(fs::is_empty(drives_.HostPath('C', "CDFILES")));
  }
}

// What the menu's dialogue would ask again is refused with status 2 and a
// message, before anything (cdfiles.dat too) is written, in a dry run too.
TEST_F(ImportTest, AWrongAnswerIsStatusTwo) {
  WriteControlFile("");
  struct Case {
    const char* what;
    size_t at;  // the argument replaced
    std::string value;
    const char* told;
  } cases[] = {
      {"a drive that is none", 1, "Q", "Laufwerk Q"},
      {"a first area that is no number", 3, "zwanzig", "keine Area-Nummer"},
      {"a ; in the prefix", 5, "cd;1", "--info: Bitte ohne % und ;!"},
      {"a % in the access level", 7, "Nor%mal", "--access: Bitte ohne % und ;!"},
      {"an upload directory that is not there", 9, "C:\\MAX\\KEIN\\",
       "--upload: Directory \"C:\\MAX\\KEIN\\\" gibt es nicht!"},
      {"an upload path of 10,000 characters", 9, "C:\\" + std::string(10000, 'U'),
       "--upload: Directory \"C:\\UUU"},
  };
  const auto before = Snapshot(drives_.Top());
  for (const Case& c : cases) {
    for (bool dry_run : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (dry_run ? ", dry run" : ""));
      std::vector<std::string> arguments = Arguments(dry_run);
      arguments[c.at] = c.value;
      const RunResult wrong = Areas(arguments);
      EXPECT_EQ(wrong.status, 2);
      EXPECT_EQ(wrong.out, "");
      EXPECT_NE(wrong.err.find(c.told), std::string::npos) << wrong.err;
      EXPECT_EQ(Snapshot(drives_.Top()), before) << "nothing is written";
    }
  }
}

}  // namespace
}  // namespace areas_test
