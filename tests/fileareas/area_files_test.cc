// The area block as bytes, and the pure pieces of the area files: path
// values of a block, flsearch.ctl descriptions, the upload's name.
#include <gtest/gtest.h>

#include <string>

#include "fileareas/area_block.h"
#include "fileareas/area_lookup.h"
#include "fileareas/description.h"
#include "fileareas/upload_name.h"

namespace fileareas {
namespace {

AreaBlock GamesBlock() {
  return {12,
          "NORMAL",
          "CD1\\GAMES\\>Spiele",
          "C:\\!MAXFILE\\12\\FILES.BBS",
          "F:\\GAMES\\",
          "C:\\MAX\\UPLOAD\\"};
}

TEST(AreaBlockTest, NineLinesWithValuesFromColumn26) {
  EXPECT_EQ(FormatAreaBlock(GamesBlock()),
            "Area 12\r\n"
            "         FileAccess      NORMAL\r\n"
            "\r\n"
            "         FileInfo        CD1\\GAMES\\>Spiele\r\n"
            "         FileList        C:\\!MAXFILE\\12\\FILES.BBS\r\n"
            "         Download        F:\\GAMES\\\r\n"
            "         Upload          C:\\MAX\\UPLOAD\\\r\n"
            "End Area\r\n"
            "\r\n");
}

TEST(AreaBlockTest, NegativeNumberKeepsItsSign) {
  AreaBlock block = GamesBlock();
  block.Number = -32768;
  EXPECT_EQ(FormatAreaBlock(block).substr(0, 13), "Area -32768\r\n");
}

// Every field is cut to its limit, and no value can break the block's
// lines: bytes 80h-FFh stay, control characters become blanks.
TEST(AreaBlockTest, FieldsCutToTheirLimitsAndKeptOnTheirLines) {
  const std::string high(300, '\xE1');
  AreaBlock block{1, high, high, high, high, high};
  block.Info[3] = '\r';
  block.UploadPath[0] = '\n';
  block.Access[1] = '\x1A';
  const std::string text = FormatAreaBlock(block);

  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[1].size(), 25u + 20u);   // Access
  EXPECT_EQ(lines[3].size(), 25u + 255u);  // Info
  EXPECT_EQ(lines[4].size(), 25u + 80u);   // ListPath
  EXPECT_EQ(lines[5].size(), 25u + 80u);   // DownloadPath
  EXPECT_EQ(lines[6].size(), 25u + 255u);  // UploadPath
  EXPECT_EQ(lines[3][25 + 3], ' ');
  EXPECT_EQ(lines[6][25], ' ');
  EXPECT_EQ(lines[1][26], ' ');
  EXPECT_EQ(text.find('\x1A'), std::string::npos);
}

// A block's path value as the BBS takes it, for the Maximus directories a
// sysop types.
TEST(AreaLookupTest, PathValuesResolvedAgainstMaxDir) {
  struct Case {
    const char* value;
    const char* max_dir;
    const char* path;
  };
  const Case cases[] = {
      {"File\\NewUp\\", "C:\\MAX", "C:\\MAX\\File\\NewUp\\"},  // relative: below MaxDir
      {"File\\NewUp\\", "C:\\MAX\\",
       "C:\\MAX\\File\\NewUp\\"},  // MaxDir ending in a backslash
      {"C:\\MAX\\FILE\\P2UP\\", "C:\\MAX", "C:\\MAX\\FILE\\P2UP\\"},  // a drive: as is
      {"f:\\spiele\\", "C:\\MAX", "f:\\spiele\\"},    // any case of letter
      {"\\FILES\\X\\", "D:\\MAX", "D:\\FILES\\X\\"},  // MaxDir's drive
      {"/srv/files/", "C:\\MAX", "C:/srv/files/"},    // a slash leads too
      {"\\FILES\\", "\\MAX", "\\FILES\\"},            // MaxDir without drive
      {"", "C:\\MAX", "C:\\MAX\\"},                   // nothing: MaxDir
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveAreaPath(c.value, c.max_dir), c.path)
        << c.value << " with MaxDir " << c.max_dir;
}

TEST(ExtractDescriptionTest, RestOfLineTwoPastTheFirstZero) {
  struct Case {
    std::string line;
    std::string description;
  };
  const Case cases[] = {
      {"F:\\GAMES\\ 0 Spiele", "Spiele"},  // the usual form
      {"F:\\ 0 Alles", "Alles"},           //
      {"Spiele", "piele"},                 // no "0": from the second character
      {"", ""},                            // empty line
      {"X", ""},                           // one character, no "0"
      {"F:\\ 0", ""},                      // "0" at the end
      {"F:\\ 0 ", ""},                     // "0" and its blank at the end
      {"F:\\CD10\\ 0 Tools", " 0 Tools"},  // the first "0" counts, even in a path
      {"F:\\ 00Zwei", "Zwei"},             // the character after "0" is skipped
      {"0" + std::string(100, 'a'), std::string(78, 'a')},       // line held to 80 first
      {std::string("\xFF\x80 0 \x84hnlich", 12), "\x84hnlich"},  // high bytes kept
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtractDescription(c.line), c.description) << "line \"" << c.line << "\"";
}

TEST(UploadFileNameTest, DosNameOfTheSourcePath) {
  struct Case {
    const char* source;
    const char* name;
  };
  const Case cases[] = {
      {"A:\\MAXIMUS.ZIP", "MAXIMUS.ZIP"},     // drive and directory dropped
      {"A:\\SONSTWAS1.ZIP", "SONSTWAS.ZIP"},  // base cut to 8
      {"MAXIMUS.ZIP", "MAXIMUS.ZIP"},         // no directory: the whole answer
      {"A:MAXIMUS.ZIP", "MAXIMUS.ZIP"},       // after the colon
      {"A:\\DIR.X\\FILE.TXT", "FILE.TXT"},    // the last backslash counts
      {"A:\\ARCHIVE.TAR.GZ", "ARCHIVE.TAR"},  // "." and 3 more characters
      {"A:\\LONGNAMEFILE", "LONGNAME"},       // no "." at all: cut to 8
      {"A:\\.PROFILE", ".PRO"},               // nothing before the "."
      {"A:\\", ""},                           // nothing after the backslash
      {"", ""},                               //
      {"A:\\\x84\x94\x81\x99\x9A\xE1\xE1\xE1\xE1.\xFF\xFF\xFF\xFF",
       "\x84\x94\x81\x99\x9A\xE1\xE1\xE1.\xFF\xFF\xFF"},  // high bytes, each cut
  };
  for (const Case& c : cases)
    EXPECT_EQ(UploadFileName(c.source), c.name) << "source \"" << c.source << "\"";
}

}  // namespace
}  // namespace fileareas
