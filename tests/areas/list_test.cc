// caldern-areas list: a row per area in file order, with its directory on
// the host and the counts of its list, aligned or tab-separated.
#include <gtest/gtest.h>

#include <string>

#include "tests/areas/areas_scene.h"

namespace areas_test {
namespace {

class ListTest : public AreasScene {
 protected:
  // Three areas for three cases: a directory that is there, one that is missing but has a list of
  // its own, and an area with neither. The first Download is relative and is found below C:\MAX.
  ListTest() {
    WriteControlFile(
        "FileArea 1\n"
        "\tDownload\tFile\\Allgem\\\n"
        "End FileArea\n"
        "FileArea Spiele\n"
        "\tDesc\tfehlt auf der Platte\n"
        "\tDownload\tC:\\CD\\SPIELE\\\n"
        "\tFileList\tC:\\CDFILES\\10\\FILES.BBS\n"
        "End FileArea\n"
        "FileArea Leer\n"
        "\tDesc\tnur ein Name\n"
        "End FileArea\n");
    // Two entries and a continuation line, which is not counted: 2 listed. Only README.TXT exists,
    // so 1 is there and 1 is missing. The directory is in upper case here and in mixed case in the
    // control file, and is still found.
    drives_.WriteFile('C', "MAX/FILE/ALLGEM/FILES.BBS",
                      "README.TXT  da\r\nWEG.ZIP  offline\r\n         | Fortsetzung\r\n");
    drives_.WriteFile('C', "MAX/FILE/ALLGEM/README.TXT", "x");
    // The list can be read though C:\CD\SPIELE does not exist: 3 listed, 0 there, 3 missing.
    drives_.WriteFile('C', "CDFILES/10/FILES.BBS", "DOOM.ZIP\nQUAKE.ZIP\nDUKE.ZIP\n");
  }
};

TEST_F(ListTest, AlignsARowPerAreaForAPerson) {
  const RunResult result = Areas({"list"});
  const std::string host = drives_.Root('C') + "/MAX/FILE/ALLGEM";
  // The host path differs from run to run and sets the width of its column. "Hostpfad" has 8
  // characters, so the header is padded by the rest; the "-" of the other rows is padded by the
  // width less 1.
  const std::string pad(host.size() - 8, ' ');
  EXPECT_EQ(result.out,
            "Bereich  Syntax  Download       Hostpfad" + pad +
                "  vorhanden  Liste                         gelistet  da  fehlen\n"
                "1        neu     File\\Allgem\\   " +
                host +
                "  ja         C:\\MAX\\File\\Allgem\\FILES.BBS  2         1   1\n"
                "Spiele   neu     C:\\CD\\SPIELE\\  -" +
                std::string(host.size() - 1, ' ') +
                "  nein       C:\\CDFILES\\10\\FILES.BBS       3         0   3\n"
                "Leer     neu     -              -" +
                std::string(host.size() - 1, ' ') +
                "  nein       -                             0         0   0\n");
  EXPECT_EQ(result.status, 0);
}

TEST_F(ListTest, GivesTabSeparatedRowsWithAHeaderForScripts) {
  const RunResult result = Areas({"list", "--tsv"});
  // The same values as in the aligned table, but without padding, and "-" still fills a field that
  // has no value, so each row keeps its nine fields.
  EXPECT_EQ(
      result.out,
      "Bereich\tSyntax\tDownload\tHostpfad\tvorhanden\tListe\tgelistet\tda\tfehlen\n"
      "1\tneu\tFile\\Allgem\\\t" +
          drives_.Root('C') +
          "/MAX/FILE/ALLGEM\tja\tC:\\MAX\\File\\Allgem\\FILES.BBS\t2\t1\t1\n"
          "Spiele\tneu\tC:\\CD\\SPIELE\\\t-\tnein\tC:\\CDFILES\\10\\FILES.BBS\t3\t0\t3\n"
          "Leer\tneu\t-\t-\tnein\t-\t0\t0\t0\n");
  EXPECT_EQ(result.status, 0);
}

// The areas as the compiler has them: the CR the Unix port keeps and a tab
// before a comment shown as \r and \t, a Download of blanks as the root it
// becomes, an area inside a division by its dotted name.
TEST_F(ListTest, ShowsTheAreasAsCompiledWithTheirControlBytes) {
  SetPlatform("UNX");
  WriteControlFile(
      "FileArea 1\r\n"
      "\tDownload\t/srv/eins\t% Kommentar\n"
      "End FileArea\n"
      "FileDivisionBegin spiele\n"
      "FileArea 2\n"
      "\tDownload    \n"
      "End FileArea\n"
      "FileDivisionEnd\n");
  const RunResult result = Areas({"list", "--tsv"});
  EXPECT_EQ(
      result.out,
      "Bereich\tSyntax\tDownload\tHostpfad\tvorhanden\tListe\tgelistet\tda\tfehlen\n"
      "1\\r\tneu\t/srv/eins\\t/\t-\tnein\t-\t0\t0\t0\n"
      // The host's root is on none of the drives here.
      "spiele.2\tneu\t/\t-\tnein\t-\t0\t0\t0\n");
  EXPECT_EQ(result.status, 0);
}

}  // namespace
}  // namespace areas_test
