// The description an upload's archive carries, read as caldern-areas reads
// it: archives made in the test as BBS uploads come (ZIP, 7-Zip, LHA, tar),
// the CP437 art of a real FILE_ID.DIZ, and hostile ones (a bomb, a huge
// DIZ, a cut-off archive, a link, a file that only bears an archive's name).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "areas/archive_description.h"
#include "fileareas/description_lines.h"
#include "fileareas/list_entry.h"
#include "platform/dos/dos.h"
#include "tests/areas/archive_fixtures.h"
#include "tests/support/drive_tree.h"

namespace areas_test {
namespace {

using areas::DescriptionFound;
using Lines = std::vector<std::string>;

// A DIZ as PKZIP-era uploads carry it: blank lines before the art, box
// characters and a smiley of CP437, a tab, blanks at the line ends, CR LF,
// and a DOS end mark with junk behind it.
const std::string kArtDiz =
    "\r\n\r\n"
    "  \xDA\xC4\xC4\xBF  PKZIP 2.04g  \t\r\n"
    " \xB3\x01\x07\xB3 Packer f\x81r DOS   \r\n"
    "\r\n"
    "  \xC0\xC4\xC4\xD9\r\n\r\n\x1A"
    "junk behind the end mark\r\n";
const Lines kArtLines = {"  \xDA\xC4\xC4\xBF  PKZIP 2.04g", " \xB3\xB3 Packer f\x81r DOS",
                         "", "  \xC0\xC4\xC4\xD9"};

class ArchiveDescriptionTest : public ::testing::Test {
 protected:
  ArchiveDescriptionTest() { drives_.MakeDirectory('C', "UP"); }
  std::string Host(std::string_view name) const {
    return drives_.HostPath('C', "UP/" + std::string(name));
  }
  areas::ArchiveDescription Read(std::string_view name, int expected_error = 0) const {
    areas::ArchiveDescription description;
    EXPECT_EQ(areas::ReadArchiveDescription("C:\\UP\\" + std::string(name), &description),
              expected_error)
        << name;
    return description;
  }
  test_support::DriveTree drives_;
};

TEST(DescriptionLines, CleanedAsTheListTakesThem) {
  struct Case {
    const char* what;
    std::string raw;
    Lines lines;
  };
  const Case cases[] = {
      {"CP437 art, tab, end blanks, empty lines around, end mark", kArtDiz, kArtLines},
      {"LF and CR alone end lines too", "eins\nzwei\rdrei", {"eins", "zwei", "drei"}},
      {"a NUL and an ESC inside a line go", std::string("a\0b\x1b[1mc", 9), {"ab[1mc"}},
      {"blanks alone are no description", " \r\n\t\r\n  ", {}},
      {"the end mark first: nothing",
       "\x1A"
       "Text",
       {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fileareas::CleanDescription(c.raw), c.lines) << c.what;
}

TEST(ListEntry, ContinuationLinesUnderTheFirstLineAndCutAtFbsBuffer) {
  EXPECT_EQ(fileareas::ListEntryText("PKZ204G.ZIP", kArtLines),
            "PKZ204G.ZIP   \xDA\xC4\xC4\xBF  PKZIP 2.04g\r\n"
            "            |  \xB3\xB3 Packer f\x81r DOS\r\n"
            "            |\r\n"
            "            |   \xC0\xC4\xC4\xD9\r\n");
  EXPECT_EQ(fileareas::ListEntryText("README.TXT", {}), "README.TXT   \r\n");

  // Forty lines of 60: FB joins "NAME   first" and " text" for each line
  // while the whole stays within its 1,024-byte buffer (1,023 and the NUL,
  // the "|" counted before its blank is dropped).
  const Lines long_lines(40, std::string(60, 'x'));
  const std::string text = fileareas::ListEntryText("BIG.ZIP", long_lines);
  size_t joined = 0, lines = 0;
  for (size_t at = 0; at < text.size(); ++lines) {
    const size_t end = text.find("\r\n", at);
    std::string_view line(text.data() + at, end - at);
    if (lines == 0) {
      joined = line.size();
    } else {
      ASSERT_EQ(line.substr(0, 9), "        |");
      const std::string_view rest = line.substr(8);
      ASSERT_LT(joined + rest.size(), fileareas::kListLineBytes);
      joined += rest.size() - 1;
    }
    at = end + 2;
  }
  EXPECT_EQ(joined, 1022u);  // the last line cut so that it still fits
  EXPECT_EQ(lines, 17u);
}

TEST_F(ArchiveDescriptionTest, TopLevelDizOfEachFormatIsTaken) {
  WriteArchive(Host("PKZ204G.ZIP"), Kind::kZip,
               {{"PKZIP.EXE", "MZ"}, {"FILE_ID.DIZ", kArtDiz}, {"README.TXT", "lies"}});
  WriteArchive(Host("TOOLS.7Z"), Kind::kSevenZip,
               {{"tool.exe", "MZ"}, {"file_id.diz", "Werkzeug\r\n"}});
  WriteBytes(Host("GAME.LZH"),
             LhaArchive({{"GAME.EXE", "MZ game"},
                         {"File_Id.Diz", "Ein Spiel\r\nfuer DOS\r\n"}}));
  WriteArchive(Host("SRC.TGZ"), Kind::kTarGz,
               {{"./DESC.SDI", "Quellen\n"}, {"a.c", "int"}});
  WriteArchive(Host("ART.ZIP"), Kind::kZip, {{"desc.sdi", "Bilder"}});

  struct Case {
    const char* name;
    const char* member;
    Lines lines;
  };
  const Case cases[] = {
      {"PKZ204G.ZIP", "FILE_ID.DIZ", kArtLines},
      {"TOOLS.7Z", "FILE_ID.DIZ", {"Werkzeug"}},
      {"GAME.LZH", "FILE_ID.DIZ", {"Ein Spiel", "fuer DOS"}},
      {"SRC.TGZ", "DESC.SDI", {"Quellen"}},
      {"ART.ZIP", "DESC.SDI", {"Bilder"}},
  };
  for (const Case& c : cases) {
    const areas::ArchiveDescription description = Read(c.name);
    EXPECT_EQ(description.found, DescriptionFound::kText) << c.name;
    EXPECT_EQ(description.member, c.member) << c.name;
    EXPECT_EQ(description.lines, c.lines) << c.name;
  }
  // Read in memory only: nothing was unpacked beside the archives.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(Host("")))
    ++files;
  EXPECT_EQ(files, 5u);
}

TEST_F(ArchiveDescriptionTest, WithoutATopLevelRegularDizThereIsNone) {
  WriteArchive(Host("NONE.ZIP"), Kind::kZip, {{"PROG.EXE", "MZ"}});
  WriteArchive(Host("DEEP.ZIP"), Kind::kZip,
               {{"DOCS/FILE_ID.DIZ", "tief"}, {"DOCS\\DESC.SDI", "auch tief"}});
  WriteArchive(Host("LINK.TAR"), Kind::kTar, {{"FILE_ID.DIZ", "/etc/passwd", true}});
  WriteArchive(Host("EMPTY.ZIP"), Kind::kZip, {{"FILE_ID.DIZ", " \r\n\r\n"}});
  WriteArchive(Host("LOCKED.ZIP"), Kind::kZipEncrypted, {{"FILE_ID.DIZ", "geheim"}});
  for (const char* name :
       {"NONE.ZIP", "DEEP.ZIP", "LINK.TAR", "EMPTY.ZIP", "LOCKED.ZIP"}) {
    const areas::ArchiveDescription description = Read(name);
    EXPECT_EQ(description.found, DescriptionFound::kNone) << name;
    EXPECT_TRUE(description.lines.empty()) << name;
  }
}

TEST_F(ArchiveDescriptionTest, HostileArchivesAreReadOnlyAsFarAsNeeded) {
  // A DIZ of 100 KB and a bomb of 64 MB of text that packs to a few
  // hundred KB: the first 16 KB are read, the list line takes what fits.
  WriteArchive(
      Host("HUGE.ZIP"), Kind::kZip,
      {{"FILE_ID.DIZ", "Zeile einer riesigen Beschreibung\r\n", false, 100 << 10}});
  WriteArchive(Host("BOMB.ZIP"), Kind::kZip,
               {{"FILE_ID.DIZ", "BOMBE ", false, 64 << 20}});
  const areas::ArchiveDescription huge = Read("HUGE.ZIP");
  EXPECT_EQ(huge.found, DescriptionFound::kText);
  EXPECT_LE(huge.lines.size(), (16u << 10) / 33);
  const areas::ArchiveDescription bomb = Read("BOMB.ZIP");
  ASSERT_EQ(bomb.lines.size(), 1u);
  EXPECT_EQ(bomb.lines[0].size(), 16u << 10);
  EXPECT_LT(fileareas::ListEntryText("BOMB.ZIP", bomb.lines).size(),
            fileareas::kListLineBytes + 2);

  // A solid stream (tar.gz) whose members before the DIZ unpack to more
  // than 64 MB: the search stops there instead of unpacking them.
  WriteArchive(Host("SOLID.TGZ"), Kind::kTarGz,
               {{"NULLEN.DAT", std::string(1 << 20, '\0'), false, 80 << 20},
                {"FILE_ID.DIZ", "spaet"}});
  EXPECT_EQ(Read("SOLID.TGZ").found, DescriptionFound::kNone);

  // An archive cut off in the middle of its first member, before the DIZ.
  WriteArchive(Host("WHOLE.ZIP"), Kind::kZip,
               {{"DATA.BIN", std::string(200000, 'd')}, {"FILE_ID.DIZ", "hinten"}});
  std::string whole;
  ASSERT_EQ(platform::dos::ReadHostFile(Host("WHOLE.ZIP"), &whole), 0);
  WriteBytes(Host("CUT.ZIP"), whole.substr(0, whole.size() / 3));
  EXPECT_EQ(Read("CUT.ZIP").found, DescriptionFound::kDamaged);

  // Only the name of an archive, and an archive's start followed by junk.
  WriteBytes(Host("FAKE.ZIP"), "Dies ist eine Textdatei.\r\n");
  EXPECT_EQ(Read("FAKE.ZIP").found, DescriptionFound::kNotArchive);
  WriteBytes(Host("HEAD.ZIP"), std::string("PK\x03\x04", 4) + std::string(40, '\xFF'));
  EXPECT_EQ(Read("HEAD.ZIP").found, DescriptionFound::kDamaged);
}

TEST_F(ArchiveDescriptionTest, WhatIsNoFileIsNotOpened) {
  ASSERT_EQ(mkfifo(Host("PIPE.ZIP").c_str(), 0600), 0);
  std::filesystem::create_directory(Host("DIR.ZIP"));
  Read("PIPE.ZIP", platform::dos::kAccessDenied);
  Read("DIR.ZIP", platform::dos::kAccessDenied);
  Read("GONE.ZIP", platform::dos::kFileNotFound);
}

}  // namespace
}  // namespace areas_test
