// caldern-areas check on filearea.ctl fixtures shaped like a sysop's own
// (the Maximus 3 layout with its comment lines and tabs, the older block
// syntax), each broken in one way, in LF and in CR LF: the exact findings
// and the status. The lists of areas held against real directories.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "tests/areas/areas_scene.h"
#include "tests/docs/child_process.h"

namespace areas_test {
namespace {

// Two areas in the newer syntax, as a Maximus 3 sysop writes them: comment
// lines, blank lines of one space, tabs and blanks between keyword and value.
const std::string kNewerAreas =
    "% Dateibereiche\n"                             // 1
    "%\n"                                           // 2
    "FileArea 1\n"                                  // 3
    "        % Wer darf hinein\n"                   // 4
    "\tACS\tNormal\n"                               // 5
    " \n"                                           // 6
    "\tDesc\tAllgemeine Dateien\n"                  // 7
    "\tDownload\tFile\\Allgem\\\n"                  // 8
    "\tUpload\tFile\\Upload\\\n"                    // 9
    "End FileArea\n"                                // 10
    "\n"                                            // 11
    "FileArea Tools\n"                              // 12
    "        ACS         Normal\n"                  // 13
    "        Desc        Werkzeuge\n"               // 14
    "        Download    File\\Tools\\\n"           // 15
    "        FileList    File\\Tools\\files.bbs\n"  // 16
    "        Type        Slow Staged\n"             // 17
    "End FileArea\n";                               // 18

// The same areas in the older syntax, as the import wrote them.
const std::string kOlderAreas =
    "% Dateibereiche\n"                                           // 1
    "Area 1\n"                                                    // 2
    "         FileAccess      Normal\n"                           // 3
    "         FileInfo        Allgemeine Dateien\n"               // 4
    "         Download        File\\Allgem\\\n"                   // 5
    "         Upload          File\\Upload\\\n"                   // 6
    "End Area\n"                                                  // 7
    "\n"                                                          // 8
    "Area Tools\n"                                                // 9
    "         FileAccess      Normal\n"                           // 10
    "         FileList        C:\\MAX\\File\\Tools\\files.bbs\n"  // 11
    "         Download        \\MAX\\File\\Tools\\\n"             // 12
    "         Upload          File\\Upload\\\n"                   // 13
    "End Area\n";                                                 // 14

// Changes the first match of from and leaves later ones alone: "\tDesc\t" hits area 1 of
// kNewerAreas, since area Tools sets its keywords off with blanks. A text that is not found fails
// the running test, so a case whose fixture has changed under it cannot pass for a broken file
// while still being the clean one.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // EXPECT_NE notes the failure but goes on, and replace at npos would throw out_of_range. The
  // text then comes back unchanged.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Builds the directories and lists that both shared fixtures point at, with lists and directories
// in agreement, so that on DOS a finding comes from what a test changed. The host directories are
// upper case while the fixtures write File\Tools: a DOS lookup matches that, the Unix port's does
// not, and the UNX cases expect findings for it.
class CheckTest : public AreasScene {
 protected:
  // Drive E is a CD's, not trusted: its FILES.BBS is a link to a file off
  // the drive.
  CheckTest() : AreasScene("CE") {
    drives_.MakeDirectory('E', "LINK");
    std::ofstream(drives_.Top() + "/fremd.bbs") << "FREMD.TXT  nicht von der CD\n";
    std::filesystem::create_symlink(drives_.Top() + "/fremd.bbs",
                                    drives_.HostPath('E', "LINK/FILES.BBS"));
    // A directory off the drive, reached as E:\Out. The Download and Upload cases follow this
    // directory link, the FileList case the file link above.
    std::filesystem::create_directory(drives_.Top() + "/fremd");
    std::filesystem::create_directory_symlink(drives_.Top() + "/fremd",
                                              drives_.HostPath('E', "OUT"));
    // The list and its directory have to agree here and in TOOLS below: an entry without its file
    // is reported as offline, a file without an entry as unlisted, and the clean cases expect
    // neither.
    drives_.WriteFile('C', "MAX/FILE/ALLGEM/FILES.BBS",
                      "README.TXT  Liesmich zuerst\r\n");
    drives_.WriteFile('C', "MAX/FILE/ALLGEM/README.TXT", "Hallo");
    drives_.WriteFile('C', "MAX/FILE/TOOLS/files.bbs",
                      "PKZ204G.EXE  Packer\n"
                      "             | zweite Zeile der Beschreibung\n"
                      "ARJ.EXE      noch ein Packer\n");
    drives_.WriteFile('C', "MAX/FILE/TOOLS/PKZ204G.EXE", "MZ");
    drives_.WriteFile('C', "MAX/FILE/TOOLS/ARJ.EXE", "MZ");
    // What FB wrote beside the list is no unlisted file.
    drives_.WriteFile('C', "MAX/FILE/TOOLS/files.dat", "");
    drives_.WriteFile('C', "MAX/FILE/TOOLS/files.idx", "");
    drives_.MakeDirectory('C', "MAX/FILE/UPLOAD");
  }
};

// One control file with what check must print for it. The findings test reads the whole row; the
// comparison with the real compiler uses the name, platform and text and takes its expectation
// from silt.
struct ControlCase {
  const char* name;
  // "DOS" or "UNX", handed to SetPlatform. It also decides which path the findings carry, through
  // ControlFileName.
  const char* platform;
  // Lines end in LF unless the case itself is about a CR; the CR LF variant is made from this text
  // by Crlf, which leaves the line numbers as they are.
  std::string lf_text;
  bool also_crlf;                     // the same finding in a CR LF file
  // In the order check prints them, each starting with its line number. An empty list means a
  // clean file and status 0.
  std::vector<std::string> findings;  // without "C:\MAX\filearea.ctl:"
};

// A function and not a constant, because Replace reports through gtest: a replacement that finds
// nothing then fails the test that asked for the cases.
std::vector<ControlCase> ControlCases() {
  // Line numbers count from the whole changed text: kNewerAreas has 18 lines, so an appended block
  // starts at 19. For the long lines, "Desc" with its blanks takes 20 characters: with 104 W the
  // line has 124, and past the first 119 the 5 left over are read as a statement "WWWWW". In the
  // Unix case 20 + 96 + 1 + 10 make 127, which leaves 8. The NUL case gives its length of 10,
  // since a plain literal would end at the NUL.
  return {
      {"clean newer syntax", "DOS", kNewerAreas, true, {}},
      {"clean older syntax", "DOS", kOlderAreas, true, {}},
      {"a misspelt keyword",
       "DOS",
       Replace(kNewerAreas, "\tDesc\t", "\tDescr\t"),
       true,
       {"7: Unbekannte Anweisung \"Descr\": Maximus 3 kennt sie nicht"}},
      {"a keyword of the older syntax in a FileArea block",
       "DOS",
       Replace(kNewerAreas, "\tACS\tNormal", "\tFileAccess\tNormal"),
       true,
       {"5: Unbekannte Anweisung \"FileAccess\": Maximus 3 kennt sie nicht"}},
      {"an unknown Type value",
       "DOS",
       Replace(kNewerAreas, "Slow Staged", "Slow CDROM"),
       true,
       {"17: Unbekannter Typ \"CDROM\" bei Type"}},
      {"an older block in a newer file",
       "DOS",
       kNewerAreas + "Area 3\n    FileInfo Spiele\nEnd Area\n",
       true,
       {"19: Block \"Area 3\" der älteren Syntax in einer Datei der neueren Syntax: "
        "Maximus 3 "
        "kennt ihn nicht",
        "20: Unbekannte Anweisung \"FileInfo\" außerhalb eines Blocks",
        "21: Unbekannte Anweisung \"End\" außerhalb eines Blocks"}},
      {"a block that never ends",
       "DOS",
       kNewerAreas + "FileArea 3\n\tDownload\tFile\\Allgem\\\n",
       true,
       {"19: Block \"3\" ohne End"}},
      {"the next header before the End",
       "DOS",
       Replace(kNewerAreas, "End FileArea\n\n", "\n"),
       true,
       {"11: Unbekannte Anweisung \"FileArea\": der Block \"1\" aus Zeile 3 hat kein End "
        "davor, "
        "Maximus liest die Zeilen bis zum nächsten End als Teil von ihm"}},
      {"an area name given twice in another case",
       "DOS",
       kNewerAreas + "FileArea TOOLS\n\tDownload\tFile\\Tools\\\nEnd FileArea\n",
       true,
       {"19: Bereich \"TOOLS\" gibt es schon in Zeile 12 (Groß- und Kleinschreibung "
        "zählen "
        "nicht): Maximus nimmt den Block aus Zeile 12"}},
      {"a Download that names nothing",
       "DOS",
       Replace(kNewerAreas, "File\\Allgem\\", "File\\Alt\\"),
       true,
       {"8: Download \"File\\Alt\\\": Verzeichnis \"C:\\MAX\\File\\Alt\" gibt es nicht, "
        "der Compiler legt es an"}},
      {"an Upload that names nothing",
       "DOS",
       Replace(kOlderAreas, "Upload          File\\Upload\\\nEnd Area\n\n",
               "Upload          D:\\Upload\\\nEnd Area\n\n"),
       true,
       {"6: Upload \"D:\\Upload\\\" liegt auf keinem Laufwerk"}},
      {"a FileList that names nothing",
       "DOS",
       Replace(kNewerAreas, "File\\Tools\\files.bbs", "File\\Tools\\dateien.bbs"),
       true,
       {"16: FileList \"C:\\MAX\\File\\Tools\\dateien.bbs\" gibt es nicht: FB baut das "
        "Verzeichnis nicht auf"}},
      {"a FileList whose link leads off an untrusted drive",
       "DOS",
       Replace(kNewerAreas, "File\\Tools\\files.bbs", "E:\\Link\\FILES.BBS"),
       true,
       {"16: FileList \"E:\\Link\\FILES.BBS\" führt aus dem Laufwerk hinaus"}},
      {"a Download whose link leads off an untrusted drive",
       "DOS",
       Replace(kNewerAreas, "File\\Allgem\\", "E:\\Out\\"),
       true,
       {"8: Download \"E:\\Out\\\": Verzeichnis \"E:\\Out\" führt aus dem Laufwerk "
        "hinaus"}},
      {"an Upload whose link leads off an untrusted drive",
       "DOS",
       Replace(kOlderAreas, "Upload          File\\Upload\\\nEnd Area\n\n",
               "Upload          E:\\Out\\\nEnd Area\n\n"),
       true,
       {"6: Upload \"E:\\Out\\\": Verzeichnis \"E:\\Out\" führt aus dem Laufwerk "
        "hinaus"}},
      {"a percent sign inside a Desc",
       "DOS",
       Replace(kNewerAreas, "Werkzeuge", "Werkzeuge 100% frei"),
       true,
       {"14: \"%\" im Wert von Desc: Maximus liest ihn nur bis dort"}},
      {"a semicolon inside a FileInfo",
       "DOS",
       Replace(kOlderAreas, "Allgemeine Dateien", "Allgemeines; Texte"),
       true,
       {"4: \";\" im Wert von FileInfo: Maximus liest ihn nur bis dort"}},
      {"a line of 120 characters on DOS",
       "DOS",
       Replace(kNewerAreas, "Werkzeuge", std::string(104, 'W')),
       true,
       {"14: Zeile länger als 119 Zeichen: der Compiler liest sie in Stücken",
        "14: Unbekannte Anweisung \"WWWWW\": Maximus 3 kennt sie nicht"}},
      {"a line of 120 characters on the Unix port",
       "UNX",
       Replace(kNewerAreas, "Werkzeuge", std::string(96, 'W') + " WWWWWWWWWW"),
       false,
       // The port opens each path with the case it is written in, and its FB
       // opens files.bbs by that name: FILES.BBS is no list to it.
       {"8: Download \"File\\Allgem\\/\": da ist nur \"C:\\MAX\\FILE\\ALLGEM\", Maximus "
        "für Unix sucht den Namen so, wie er geschrieben ist",
        "9: Upload \"File\\Upload\\/\": da ist nur \"C:\\MAX\\FILE\\UPLOAD\", Maximus "
        "für "
        "Unix sucht den Namen so, wie er geschrieben ist",
        "14: Zeile länger als 119 Zeichen: der Compiler liest sie in Stücken",
        "14: Unbekannte Anweisung \"WWWWWWWW\": Maximus 3 kennt sie nicht",
        "15: Download \"File\\Tools\\/\": da ist nur \"C:\\MAX\\FILE\\TOOLS\", Maximus "
        "für "
        "Unix sucht den Namen so, wie er geschrieben ist",
        "16: FileList \"File\\Tools\\files.bbs\" gibt es nur in anderer Schreibweise: FB "
        "für Unix sagt \"(no file list)\""}},
      // DOS reads CR LF and LF alike: mixed line ends change nothing.
      {"a CR LF line in an LF file",
       "DOS",
       Replace(kNewerAreas, "Werkzeuge\n", "Werkzeuge\r\n"),
       false,
       {}},
      {"an LF line in a CR LF file",
       "DOS",
       Replace(Crlf(kOlderAreas), "Normal\r\n         FileList",
               "Normal\n         FileList"),
       false,
       {}},
      {"a CR alone in a CR LF file",
       "DOS",
       Replace(Crlf(kOlderAreas), "End Area\r\n\r\n", "End Area\r\r\n"),
       false,
       {"7: CR ohne LF: Maximus liest die Zeilen 7 bis 8 als eine"}},
      {"a lone CR that joins a FileArea header to the line before",
       "DOS",
       Replace(kNewerAreas, "End FileArea\n\nFileArea Tools",
               "End FileArea\rFileArea Tools"),
       true,
       {"10: CR ohne LF: Maximus liest die Zeilen 10 bis 11 als eine",
        "12: Unbekannte Anweisung \"ACS\" außerhalb eines Blocks",
        "13: Unbekannte Anweisung \"Desc\" außerhalb eines Blocks",
        "14: Unbekannte Anweisung \"Download\" außerhalb eines Blocks",
        "15: Unbekannte Anweisung \"FileList\" außerhalb eines Blocks",
        "16: Unbekannte Anweisung \"Type\" außerhalb eines Blocks",
        "17: Unbekannte Anweisung \"End\" außerhalb eines Blocks"}},
      {"an unknown statement in an older block",
       "DOS",
       Replace(kOlderAreas, "FileInfo ", "FileInf  "),
       true,
       {"4: Unbekannte Anweisung \"FileInf\" im Block der älteren Syntax"}},
      {"a statement outside any older block",
       "DOS",
       "Download File\\Allgem\\\n" + kOlderAreas,
       true,
       {"1: Anweisung \"Download\" außerhalb eines Blocks: SILT kennt sie dort nicht"}},
      {"a lone CR on the Unix port, which joins two lines",
       "UNX",
       Replace(kNewerAreas, "\tACS\tNormal\n", "\tACS\tNormal\r"),
       false,
       {"5: CR ohne LF: Maximus für Unix liest die Zeilen 5 bis 6 als eine",
        "8: Download \"File\\Allgem\\/\": da ist nur \"C:\\MAX\\FILE\\ALLGEM\", Maximus "
        "für Unix sucht den Namen so, wie er geschrieben ist",
        "9: Upload \"File\\Upload\\/\": da ist nur \"C:\\MAX\\FILE\\UPLOAD\", Maximus "
        "für "
        "Unix sucht den Namen so, wie er geschrieben ist",
        "15: Download \"File\\Tools\\/\": da ist nur \"C:\\MAX\\FILE\\TOOLS\", Maximus "
        "für "
        "Unix sucht den Namen so, wie er geschrieben ist",
        "16: FileList \"File\\Tools\\files.bbs\" gibt es nur in anderer Schreibweise: FB "
        "für Unix sagt \"(no file list)\""}},
      {"a 1Ah byte, where DOS stops reading",
       "DOS",
       Replace(kNewerAreas, "FileArea Tools\n", "\x1a\nFileArea Tools\n"),
       true,
       {"12: Byte 1Ah: Maximus für DOS und OS/2 liest die Datei nur bis hier"}},
      {"a tab before a comment in a Download value",
       "DOS",
       Replace(kNewerAreas, "\tDownload\tFile\\Allgem\\\n",
               "\tDownload\tFile\\Allgem\\\t; alt\n"),
       true,
       {"8: \";\" im Wert von Download: Maximus liest ihn nur bis dort",
        "8: Download mit Steuerzeichen: Maximus liest \"File\\Allgem\\\\t\\\" (ein Tab "
        "am Ende "
        "bleibt, ein CR ebenso)",
        "8: Download \"File\\Allgem\\\\t\\\": Verzeichnis \"C:\\MAX\\File\\Allgem\\\\t\" "
        "gibt "
        "es nicht, der Compiler legt es an"}},
      {"a dot in an area name, a division left open, an end without begin",
       "DOS",
       "FileDivisionEnd\nFileDivisionBegin spiele\n" +
           Replace(kNewerAreas, "FileArea Tools", "FileArea To.ols"),
       true,
       {"1: FileDivisionEnd ohne FileDivisionBegin",
        "2: FileDivisionBegin ohne FileDivisionEnd bis zum Dateiende",
        "14: Punkt im Namen \"To.ols\": der Compiler meldet einen Fehler (Punkte trennen "
        "Divisionen)"}},
      {"a NUL byte",
       "DOS",
       Replace(kNewerAreas, "Werkzeuge", std::string("Werk\0zeuge", 10)),
       true,
       {"14: NUL-Byte in der Zeile: der Compiler liest sie nur bis dorthin"}},
  };
}

// Runs each case in LF and, where the row allows it, again in CR LF, in one scene. The control
// file is replaced each time, while the directories stay as the constructor made them.
TEST_F(CheckTest, FindsEachFaultOfFileareaCtlAtItsLine) {
  for (const ControlCase& entry : ControlCases()) {
    for (bool crlf : {false, true}) {
      // Rows that set single line ends themselves, or that run on the Unix port where a CR is a
      // finding of its own, would give other findings in CR LF.
      if (crlf && !entry.also_crlf) continue;
      SCOPED_TRACE(std::string(entry.name) + (crlf ? " (CR LF)" : " (LF)"));
      // SetPlatform first moves the previous case's control file to the place the new platform
      // reads; WriteControlFile then removes it from both places and writes this one, so no case
      // sees the file of another.
      SetPlatform(entry.platform);
      WriteControlFile(crlf ? Crlf(entry.lf_text) : entry.lf_text);
      std::string expected;
      // The finding "19: Block ..." becomes "C:\MAX\filearea.ctl:19: Block ..." on DOS and
      // "C:\MAX\etc\filearea.ctl:19: Block ..." on the Unix port.
      for (const std::string& finding : entry.findings)
        expected += ControlFileName() + ":" + finding + "\n";
      const RunResult result = Areas({"check"});
      // The whole output is compared, so an extra finding or a changed order fails as well as a
      // missing one.
      EXPECT_EQ(result.out, expected);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.status, entry.findings.empty() ? 0 : 1);
    }
  }
}

// The Unix port keeps the CR of a CR LF line in the value: every CR is a
// finding there, and a blank CR LF line is an unknown statement to it.
TEST_F(CheckTest, OnTheUnixPortEveryCrIsAFinding) {
  SetPlatform("UNX");
  WriteControlFile("FileArea 1\r\n\tDownload\tFile\\Allgem\\\r\n\r\nEnd FileArea\n");
  const RunResult result = Areas({"check"});
  const std::string ctl = ControlFileName();
  const std::string cr =
      ": CR am Zeilenende: die Unix-Version von Maximus behält es im Wert\n";
  // Findings come by line, and within a line the CR comes first. In the printed path the doubled
  // backslash is the path's own backslash followed by the CR written as \r. The value runs on to
  // that CR, so the directory looked for is "Allgem\" plus a CR, which does not exist.
  EXPECT_EQ(
      result.out,
      ctl + ":1" + cr + ctl + ":2" + cr + ctl +
          ":2: Download mit Steuerzeichen: Maximus liest \"File\\Allgem\\\\r/\" (ein Tab "
          "am Ende bleibt, ein CR ebenso)\n" +
          ctl +
          ":2: Download \"File\\Allgem\\\\r/\": Verzeichnis "
          "\"C:\\MAX\\File\\Allgem\\\\r\" "
          "gibt es nicht, der Compiler legt es an\n" +
          ctl + ":3" + cr + ctl +
          ":3: Unbekannte Anweisung \"\\r\": Maximus 3 kennt sie nicht\n");
  EXPECT_EQ(result.status, 1);
}

TEST_F(CheckTest, QuietKeepsTheStatusAndAreaChecksOneArea) {
  WriteControlFile(Replace(kNewerAreas, "\tDesc\t", "\tDescr\t"));
  // Gives area Tools a finding of its own beside the misspelt keyword in area 1, so each --area
  // run below shows whether the other area's finding is kept out.
  drives_.WriteFile('C', "MAX/FILE/TOOLS/NEU.ZIP", "PK");

  // The status is 0 without findings, 1 with findings and 2 when the command cannot do its work.
  // --quiet drops the text and leaves that number, which is what a script would test.
  RunResult quiet = Areas({"check", "--quiet"});
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.status, 1);

  // The block is named "Tools": --area matches without regard to case, as Maximus does with area
  // names.
  RunResult tools = Areas({"check", "--area", "tools"});
  EXPECT_EQ(
      tools.out,
      "C:\\MAX\\File\\Tools\\files.bbs:4: \"NEU.ZIP\" liegt im Verzeichnis, aber keine "
      "Zeile der Liste nennt es\n");
  EXPECT_EQ(tools.status, 1);

  // The reverse check: the unlisted NEU.ZIP of area Tools must not show up here.
  RunResult first = Areas({"check", "--area", "1"});
  EXPECT_EQ(
      first.out,
      "C:\\MAX\\filearea.ctl:7: Unbekannte Anweisung \"Descr\": Maximus 3 kennt sie "
      "nicht\n");

  // An area that does not exist is an error in the command and no finding: status 2, nothing on
  // the output, the name in the error text.
  RunResult unknown = Areas({"check", "--area", "99"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  EXPECT_NE(unknown.err.find("Bereich 99"), std::string::npos) << unknown.err;
}

// A list against its directory: offline and unlisted files, lines FB
// passes over, continuation lines it adds to the entry, names it cuts, and
// on the Unix port names it does not find by case.
TEST_F(CheckTest, HoldsEachListAgainstItsDirectory) {
  WriteControlFile(kNewerAreas);
  drives_.WriteFile('C', "MAX/FILE/TOOLS/files.bbs",
                    "-------- Packer --------\n"           // 1 passed over
                    "PKZ204G.EXE  Packer\n"                // 2
                    "             | zweite Zeile\n"        // 3 continuation
                    "\t+ dritte Zeile\n"                   // 4 continuation
                    "ARJ.EXE      fehlt\n"                 // 5 offline
                    "\n"                                   // 6 empty: nothing lost
                    "  eingerückt ist keine Datei\n"       // 7 passed over
                    "LANGERNAME1.ZIP  dreizehn Zeichen\n"  // 8 cut, offline
                    "readme.txt   klein geschrieben\n");   // 9
  drives_.WriteFile('C', "MAX/FILE/TOOLS/ARJ.EXE", "");
  std::remove(drives_.HostPath('C', "MAX/FILE/TOOLS/ARJ.EXE").c_str());
  // The list writes this name in lower case. Neither platform may call it offline or report
  // README.TXT as unlisted.
  drives_.WriteFile('C', "MAX/FILE/TOOLS/README.TXT", "");
  drives_.WriteFile('C', "MAX/FILE/TOOLS/UNGELIST.ZIP", "");
  // A name that starts with a dot, and files.dmp beside the list, must not be reported as
  // unlisted; UNGELIST.ZIP is the one file that is.
  drives_.WriteFile('C', "MAX/FILE/TOOLS/.versteckt", "");
  drives_.WriteFile('C', "MAX/FILE/TOOLS/files.dmp", "");

  const std::string list = "C:\\MAX\\File\\Tools\\files.bbs:";
  const std::string passed = ": FB übergeht die Zeile: sie beginnt mit ";
  const std::string common =
      list + "1" + passed + "\"-\" und setzt keine Beschreibung fort\n" + list +
      "5: \"ARJ.EXE\" fehlt im Verzeichnis (offline)\n" + list + "7" + passed +
      "einem Leerzeichen oder Steuerzeichen und setzt keine Beschreibung fort\n" + list +
      "8: Dateiname \"LANGERNAME1.ZIP\" ist länger als 12 Zeichen: FB kürzt ihn auf "
      "\"LANGERNAME1.\"\n" +
      list + "8: \"LANGERNAME1.ZIP\" fehlt im Verzeichnis (offline)\n";
  // No line of the list stands for this file, so the number is one past the last: 9 lines,
  // reported at 10.
  const std::string unlisted =
      list +
      "10: \"UNGELIST.ZIP\" liegt im Verzeichnis, aber keine Zeile der Liste nennt es\n";

  RunResult dos = Areas({"check", "--area", "Tools"});
  EXPECT_EQ(dos.out, common + unlisted);
  EXPECT_EQ(dos.status, 1);

  // The Unix port with the paths spelled as the disc has them: its FB
  // looks for readme.txt as README.TXT, which is there.
  SetPlatform("UNX");
  // The inner call respells the FileList value, the outer one the Download line: its pattern ends
  // in a backslash and LF, which the FileList line does not have at that point.
  WriteControlFile(
      Replace(Replace(kNewerAreas, "File\\Tools\\files.bbs", "FILE\\TOOLS\\files.bbs"),
              "File\\Tools\\\n", "FILE\\TOOLS\\\n"));
  // Area 1 still says File\Allgem, which the port would report as a difference in case; --area
  // Tools keeps that out of the comparison.
  RunResult unix_port = Areas({"check", "--area", "Tools"});
  std::string on_port = common + unlisted;
  // Searching from the start each time still ends, because the upper-case text put in does not
  // match "File\Tools" again. The 10 is the length of that text, and the new one is just as long.
  for (size_t at; (at = on_port.find("File\\Tools")) != std::string::npos;)
    on_port.replace(at, 10, "FILE\\TOOLS");
  EXPECT_EQ(unix_port.out, on_port);
}

TEST_F(CheckTest, WhatItCannotReadIsStatusTwoAndNothingIsWritten) {
  // The scene writes no control file until a test calls WriteControlFile, so here there is none to
  // read.
  RunResult missing = Areas({"check"});
  EXPECT_EQ(missing.status, 2);
  // DOS error 2 is "file not found". The message gives the DOS path and the host path behind it,
  // so the user can find the place on either side.
  EXPECT_EQ(missing.err, "caldern-areas: C:\\MAX\\filearea.ctl (" +
                             drives_.HostPath('C', "MAX/filearea.ctl") +
                             ") kann nicht gelesen werden (DOS-Fehler 2).\n");

  // A directory under the control file's name exists but cannot be read as a file, so this too
  // must be status 2 and no empty, clean file.
  drives_.MakeDirectory('C', "MAX/filearea.ctl");
  EXPECT_EQ(Areas({"check"}).status, 2);
}

// The lines Maximus 3's own compiler rejects ("Unknown statement in line
// N"), read from a run of the real silt over a system whose filearea.ctl
// is the given one.
std::set<size_t> SiltRejects(const std::string& silt, const std::string& ctl_text) {
  // A small Maximus system in a directory of its own. Its max.ctl is the same for each run apart
  // from the directory, so what silt rejects comes down to the control file under test.
  docs_test::ScratchDirectory system;
  // The slash at the end matters: the paths below are made by putting names such as "marea"
  // straight behind it.
  const std::string dir = system.path().string() + "/";
  // The Include names filearea.ctl without a directory, and silt is given plain "max", so the
  // child process is handed this directory as well.
  std::ofstream(dir + "max.ctl") << "System Section\n"
                                    "        Name            Test\n"
                                    "        SysOp           Test\n"
                                    "        Path System     " +
                                        dir +
                                        "\n"
                                        "        Path Misc       " +
                                        dir +
                                        "\n"
                                        "        Path Language   " +
                                        dir +
                                        "\n"
                                        "        Path Temp       " +
                                        dir +
                                        "\n"
                                        "        Path IPC        " +
                                        dir +
                                        "\n"
                                        "        File Password   " +
                                        dir +
                                        "user\n"
                                        "        File Access     " +
                                        dir +
                                        "access\n"
                                        "        Log File        " +
                                        dir +
                                        "max.log\n"
                                        "End System Section\n"
                                        "Equipment Section\n"
                                        "        Output Local\n"
                                        "End Equipment Section\n"
                                        "Session Section\n"
                                        "        MessageData     " +
                                        dir +
                                        "marea\n"
                                        "        FileData        " +
                                        dir +
                                        "farea\n"
                                        "End Session Section\n"
                                        "Include filearea.ctl\n";
  // Binary mode keeps CR LF and lone CRs byte for byte. The temporary stream closes at the end of
  // the statement, so the file is complete before silt starts.
  std::ofstream(dir + "filearea.ctl", std::ios::binary) << ctl_text;
  const docs_test::ChildResult run =
      docs_test::RunChild({silt, "max", "-x", "-u"}, system.path());
  // silt counts the pieces of 119 characters it reads a line in, so its
  // numbers run ahead of the file's after a long line: back to the file's.
  // A CR without LF is one more line to an editor, none to silt.
  std::vector<size_t> physical = {0};
  // From here physical[n] becomes the file's line for the n-th line silt counts. Its first element
  // is a filler, because silt counts from 1.
  std::istringstream text(ctl_text);
  size_t number = 1;
  for (std::string line; std::getline(text, line);) {
    for (size_t pieces = line.size() / 119 + 1; pieces > 0; --pieces)
      physical.push_back(number);
    number +=
        1 + std::count(line.begin(), line.end(), '\r') - (line.ends_with('\r') ? 1 : 0);
  }
  // A set, because two rejected pieces of one long line are a single line of the file.
  std::set<size_t> lines;
  const std::regex unknown("Unknown statement in line ([0-9]+) of");
  for (std::sregex_iterator it(run.out.begin(), run.out.end(), unknown), end; it != end;
       ++it) {
    const size_t counted = std::stoul((*it)[1]);
    // A number past the table is kept as silt gave it, so it turns up as a difference in the
    // comparison and does not read beyond the vector.
    lines.insert(counted < physical.size() ? physical[counted] : counted);
  }
  return lines;
}

// Picks the findings that have a counterpart in silt's "Unknown statement". The older block in a
// newer file needs its own test, as its text does not call it an unknown statement. Findings on
// directories, duplicate names, long lines or cut values are left out, since silt does not answer
// those with that message.
bool IsStatementFinding(const std::string& text) {
  return text.find("Unbekannte Anweisung") != std::string::npos ||
         text.find("Unbekannter Typ") != std::string::npos ||
         text.find("der älteren Syntax in einer Datei der neueren") != std::string::npos;
}

// Judged by the BBS itself: for every fixture of the newer syntax, the
// lines check calls statements Maximus 3 does not take are exactly the
// lines its real compiler rejects.
TEST_F(CheckTest, CallsWrongExactlyTheLinesTheRealCompilerRejects) {
  const std::string build_script =
      std::string(CALDERN_SOURCE_DIR) + "/../shared/maximus/build.sh";
  // Without the Maximus source there is nothing to compare with. The test is then skipped, so a
  // run that shows no failure has not necessarily made this comparison.
  if (!std::filesystem::exists(build_script))
    GTEST_SKIP() << "no Maximus source beside the project (" << build_script << ")";
  const docs_test::ChildResult built = docs_test::RunChild(
      {"sh", build_script, std::string(CALDERN_BIN_DIR) + "/../maximus"});
  // A build that fails also skips the test, with the script's error output as the reason.
  if (built.status != 0) GTEST_SKIP() << "the real silt does not build: " << built.err;
  // The script's first line of output is taken as the directory of the built programs. Without a
  // line end, find gives npos and the whole output is used.
  std::string bin = built.out.substr(0, built.out.find('\n'));
  const std::string silt = bin + "/silt";

  std::vector<ControlCase> cases = ControlCases();
  // The findings stay empty here because this test does not read them. The row adds CR LF on the
  // Unix port, which the table does not cover for the whole fixture.
  cases.push_back({"CR LF on the Unix port", "UNX", Crlf(kNewerAreas), false, {}});
  size_t judged = 0;
  for (const ControlCase& entry : cases) {
    // Leaves out the fixtures purely in the older syntax, which do not contain this word.
    if (entry.lf_text.find("FileArea") == std::string::npos) continue;
    SCOPED_TRACE(entry.name);
    SetPlatform(entry.platform);
    WriteControlFile(entry.lf_text);
    // The lines check objects to, each once however many findings it has, in the same form
    // SiltRejects returns.
    std::set<size_t> ours;
    std::istringstream lines(Areas({"check"}).out);
    for (std::string line; std::getline(lines, line);) {
      const std::string prefix = ControlFileName() + ":";
      // rfind from position 0 asks whether the line starts with the prefix. That drops findings on
      // a list such as files.bbs, whose line numbers belong to another file.
      if (line.rfind(prefix, 0) != 0 || !IsStatementFinding(line)) continue;
      // stoul stops at the colon after the number: what follows the prefix in
      // "C:\MAX\filearea.ctl:7: Unbekannte ..." gives 7.
      ours.insert(std::stoul(line.substr(prefix.size())));
    }
    // The port reads the bytes as they are; DOS stops at a 1Ah.
    std::string read = entry.lf_text;
    // check ends at the 1Ah on DOS, so silt must be given the same part of the text. Without such
    // a byte, find gives npos and substr keeps everything.
    if (std::string(entry.platform) == "DOS") read = read.substr(0, read.find('\x1a'));
    // Equal sets fail in both directions: a line check blames without cause, and one it misses.
    EXPECT_EQ(ours, SiltRejects(silt, read));
    ++judged;
  }
  // Keeps the test from passing without comparing much, should a change to the table or to the
  // filter above leave few cases.
  EXPECT_GT(judged, 10u);
}

}  // namespace
}  // namespace areas_test
