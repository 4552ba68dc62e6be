// caldern-areas adopt and add on a sysop's BBS: the files that lie in an
// area's directory but stand in no list taken into it with their archives'
// descriptions, the menu's upload from the shell, and what both refuse
// (writing nothing then). The dry runs show exactly what the real runs
// write.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/areas/archive_fixtures.h"
#include "tests/areas/areas_scene.h"

namespace areas_test {
namespace {
namespace fs = std::filesystem;

// A Maximus 3 filearea.ctl with LF lines and comments: an upload area
// without FileList, a tools area whose list lies apart, a CD area.
const std::string kAreas =
    "% Dateibereiche\n"
    "FileArea 1\n"
    "\tACS\tNormal\n"
    "\tDesc\tUploads\n"
    "\tDownload\tFile\\Upload\\\n"
    "End FileArea\n"
    "\n"
    "FileArea Tools\n"
    "\tDesc\tWerkzeuge\n"
    "\tDownload\tFile\\Tools\\\n"
    "\tFileList\tLists\\tools.bbs\n"
    "End FileArea\n"
    "\n"
    "FileArea 20\n"
    "\tDownload\tF:\\\n"
    "\tFileList\tC:\\CDFILES\\20\\FILES.BBS\n"
    "\tType\tCD\n"
    "End FileArea\n";

class AdoptTest : public AreasScene {
 protected:
  AdoptTest() : AreasScene("CF") {
    WriteControlFile(kAreas);
    drives_.WriteFile('C', "MAX/FILE/UPLOAD/FILES.BBS", "README.TXT   Liesmich\r\n");
    drives_.WriteFile('C', "MAX/FILE/UPLOAD/README.TXT", "Hallo");
    drives_.WriteFile('C', "MAX/FILE/UPLOAD/ALPHA.TXT", "a");
    drives_.WriteFile('C', "MAX/FILE/UPLOAD/FILES.DAT", "");  // FB's
    drives_.WriteFile('C', "MAX/FILE/UPLOAD/.hidden", "");
    drives_.MakeDirectory('C', "MAX/FILE/UPLOAD/ALT");
    WriteArchive(Host("MAX/FILE/UPLOAD/ZEBRA.ZIP"), Kind::kZip,
                 {{"FILE_ID.DIZ", "Zebra-Werkzeug\r\n  zweite Zeile\r\n"}});
    WriteArchive(Host("MAX/FILE/UPLOAD/PKZ.ZIP"), Kind::kZip, {{"PKZIP.EXE", "MZ"}});
    drives_.MakeDirectory('C', "MAX/FILE/TOOLS");
    drives_.MakeDirectory('C', "MAX/LISTS");
    drives_.WriteFile('C', "MAX/FILE/TOOLS/ARJ.EXE", "MZ");
    drives_.MakeDirectory('C', "CDFILES/20");
    drives_.WriteFile('C', "CDFILES/20/FILES.BBS", "");
    drives_.WriteFile('F', "DOOM.ZIP", "");
  }
  std::string Host(std::string_view relative) const {
    return drives_.HostPath('C', relative);
  }
};

const char kUploadListAfter[] =
    "README.TXT   Liesmich\r\n"
    "ALPHA.TXT   \r\n"
    "PKZ.ZIP   \r\n"
    "ZEBRA.ZIP   Zebra-Werkzeug\r\n"
    "          |   zweite Zeile\r\n";

TEST_F(AdoptTest, DryRunShowsWhatTheAdoptionWritesAndASecondAddsNothing) {
  const RunResult dry = Areas({"adopt", "--dry-run"});
  EXPECT_EQ(dry.status, 0) << dry.err;
  EXPECT_EQ(dry.out,
            "--- C:\\MAX\\File\\Upload\\FILES.BBS\n"
            "+++ C:\\MAX\\File\\Upload\\FILES.BBS\n"
            "@@ -1,1 +1,5 @@\n"
            " README.TXT   Liesmich\n"
            "+ALPHA.TXT   \n"
            "+PKZ.ZIP   \n"
            "+ZEBRA.ZIP   Zebra-Werkzeug\n"
            "+          |   zweite Zeile\n"
            "--- C:\\MAX\\Lists\\tools.bbs\n"
            "+++ C:\\MAX\\Lists\\tools.bbs\n"
            "@@ -0,0 +1,1 @@\n"
            "+ARJ.EXE   \n");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/UPLOAD/FILES.BBS"),
            "README.TXT   Liesmich\r\n");
  EXPECT_FALSE(drives_.Exists('C', "MAX/LISTS/tools.bbs"));

  const RunResult adopted = Areas({"adopt"});
  EXPECT_EQ(adopted.status, 0) << adopted.err;
  EXPECT_EQ(adopted.out, "4 Dateien aufgenommen.\n");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/UPLOAD/FILES.BBS"), kUploadListAfter);
  EXPECT_EQ(drives_.ReadFile('C', "MAX/LISTS/tools.bbs"), "ARJ.EXE   \r\n");
  // The CD area's disc is not the command's to list.
  EXPECT_EQ(drives_.ReadFile('C', "CDFILES/20/FILES.BBS"), "");

  const RunResult again = Areas({"adopt"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.out, "0 Dateien aufgenommen.\n");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/UPLOAD/FILES.BBS"), kUploadListAfter);
  // What check called unlisted is listed now; the disc is left as it is.
  const std::string findings = Areas({"check"}).out;
  EXPECT_EQ(findings,
            "C:\\CDFILES\\20\\FILES.BBS:1: \"DOOM.ZIP\" liegt im Verzeichnis, aber "
            "keine Zeile der Liste nennt es\n");
}

TEST_F(AdoptTest, OneAreaInItsListsOwnLineEndAndNamesFbCannotListPassedOver) {
  drives_.WriteFile('C', "MAX/LISTS/tools.bbs",
                    "ARJ.EXE      Packer\n             | zweite\n");
  drives_.WriteFile('C', "MAX/FILE/TOOLS/LHA213.EXE", "MZ");
  drives_.WriteFile('C', "MAX/FILE/TOOLS/LANGERNAME.ZIP", "");
  drives_.WriteFile('C', "MAX/FILE/TOOLS/MIT BLANK.TXT", "");
  const RunResult run = Areas({"adopt", "--area", "tools"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1 Datei aufgenommen.\n");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/LISTS/tools.bbs"),
            "ARJ.EXE      Packer\n             | zweite\nLHA213.EXE   \n");
  EXPECT_NE(run.err.find("LANGERNAME.ZIP übergangen: länger als 12 Zeichen"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("MIT BLANK.TXT übergangen: Leer- oder Steuerzeichen"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/UPLOAD/FILES.BBS"),
            "README.TXT   Liesmich\r\n");
}

TEST_F(AdoptTest, AThousandFilesAdoptedOnceInNameOrder) {
  std::string expected = "README.TXT   Liesmich\r\n";
  std::vector<std::string> names;
  for (int n = 999; n >= 0; --n) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.TXT", n);
    drives_.WriteFile('C', "MAX/FILE/UPLOAD/" + std::string(name), "x");
  }
  EXPECT_EQ(Areas({"adopt", "--area", "1"}).out, "1003 Dateien aufgenommen.\n");
  const std::string once = drives_.ReadFile('C', "MAX/FILE/UPLOAD/FILES.BBS");
  EXPECT_EQ(Areas({"adopt", "--area", "1"}).out, "0 Dateien aufgenommen.\n");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/UPLOAD/FILES.BBS"), once);
  // ALPHA, then F0000 to F0999, then PKZ and ZEBRA: the directory's order.
  const size_t alpha = once.find("ALPHA.TXT"), first = once.find("F0000.TXT"),
               last = once.find("F0999.TXT"), pkz = once.find("PKZ.ZIP");
  EXPECT_LT(alpha, first);
  EXPECT_LT(first, last);
  EXPECT_LT(last, pkz);
  EXPECT_EQ(std::count(once.begin(), once.end(), '\n'), 1 + 1003 + 1);
}

// Only files are adopted: no pipe, directory or dangling link. A link is
// followed on MaxDir's drive wherever it leads, on another drive only as
// far as the drive reaches.
TEST_F(AdoptTest, WhatIsNoFileOrLeadsOffItsDriveIsNotAdopted) {
  WriteControlFile(kAreas +
                   "\nFileArea Disk\n\tDownload\tF:\\DISK\\\n"
                   "\tFileList\tLists\\disk.bbs\nEnd FileArea\n");
  const std::string outside = drives_.Top() + "/secret.txt";
  std::ofstream(outside) << "secret";
  drives_.WriteFile('F', "DISK/REAL.TXT", "r");
  struct Link {
    const char* to;  // a host path
    char drive;
    const char* name;
  } links[] = {
      {outside.c_str(), 'C', "MAX/FILE/UPLOAD/EXTERN.TXT"},  // followed
      {"NOWHERE.TXT", 'C', "MAX/FILE/UPLOAD/GONE.TXT"},
      {".", 'C', "MAX/FILE/UPLOAD/HIER"},
      {"REAL.TXT", 'F', "DISK/IN.TXT"},  // stays on the drive
      {outside.c_str(), 'F', "DISK/OUT.TXT"},
  };
  for (const Link& link : links)
    ASSERT_EQ(symlink(link.to, drives_.HostPath(link.drive, link.name).c_str()), 0)
        << link.name;
  ASSERT_EQ(mkfifo(Host("MAX/FILE/UPLOAD/PIPE.TXT").c_str(), 0600), 0);

  const RunResult run = Areas({"adopt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "7 Dateien aufgenommen.\n");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/UPLOAD/FILES.BBS"),
            "README.TXT   Liesmich\r\n"
            "ALPHA.TXT   \r\n"
            "EXTERN.TXT   \r\n"
            "PKZ.ZIP   \r\n"
            "ZEBRA.ZIP   Zebra-Werkzeug\r\n"
            "          |   zweite Zeile\r\n");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/LISTS/disk.bbs"), "IN.TXT   \r\nREAL.TXT   \r\n");
}

TEST_F(AdoptTest, AnAreaTheBbsDoesNotHaveOrACdAreaIsRefused) {
  const RunResult unknown = Areas({"adopt", "--area", "7"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "caldern-areas: Area 7 steht nicht in C:\\MAX\\filearea.ctl.\n");
  const RunResult cd = Areas({"adopt", "--area", "20"});
  EXPECT_EQ(cd.status, 2);
  EXPECT_EQ(cd.err,
            "caldern-areas: Area 20 ist eine CD-Area: adopt schreibt nichts in sie.\n");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/UPLOAD/FILES.BBS"),
            "README.TXT   Liesmich\r\n");
}

// The Unix port: filearea.ctl in MaxDir\etc, a new list is files.bbs of LF
// lines, and its FB looks for a name upper-cased, so a name with small
// letters is passed over.
TEST_F(AdoptTest, ForTheUnixPortANewListIsFilesBbsOfLfLines) {
  SetPlatform("UNX");
  drives_.MakeDirectory('C', "MAX/ETC");
  WriteControlFile("FileArea 9\n\tDownload\tFile\\Neu\\\nEnd FileArea\n");
  drives_.WriteFile('C', "MAX/FILE/NEU/DOOM.ZIP", "");
  drives_.WriteFile('C', "MAX/FILE/NEU/quake.zip", "");
  const RunResult run = Areas({"adopt"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/NEU/files.bbs"), "DOOM.ZIP   \n");
  EXPECT_NE(run.err.find("quake.zip übergangen: Kleinbuchstaben"), std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace areas_test
