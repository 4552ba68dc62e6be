// The area block as bytes, and the pure pieces of the area files: the area
// lookup over single lines, flsearch.ctl descriptions, the upload's name.
#include <gtest/gtest.h>

#include <string>

#include "fileareas/area_lookup.h"
#include "fileareas/file_area_files.h"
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

TEST(AreaLookupTest, KeyFoundOnlyWhereNoDigitFollows) {
  struct Case {
    const char* line;
    int16_t number;
    bool holds;
  };
  const Case cases[] = {
      {"Area 3", 3, true},          // the area line itself
      {"FileArea 3", 3, true},      // the key inside a longer word
      {"Area 30", 3, false},        // a digit follows: another area
      {"Area 30", 30, true},        //
      {"Area 3 ", 3, true},         // a blank follows
      {"Area 3a", 3, true},         // a letter is no digit
      {"Area 33 Area 3", 3, true},  // a later place in the line counts
      {"area 3", 3, false},         // case-sensitive
      {"Area  3", 3, false},        // no leading blanks in the key
      {"Area 03", 3, false},        // nor leading zeros
      {"Area -5", -5, true},        // negative numbers keep the sign
      {"Area 5", -5, false},        //
      {"", 3, false},               // an empty line
  };
  for (const Case& c : cases)
    EXPECT_EQ(LineHoldsAreaKey(c.line, AreaKey(c.number)), c.holds)
        << "line \"" << c.line << "\", area " << c.number;

  const std::string with_nul = std::string("\0\0Area 7\0", 9);
  EXPECT_TRUE(LineHoldsAreaKey(with_nul, AreaKey(7)));
}

TEST(AreaLookupTest, DirectoryFromColumn25) {
  struct Case {
    std::string line;
    std::string directory;
  };
  const Case cases[] = {
      {"         FileList        FILE\\TOOLS\\", " FILE\\TOOLS\\"},  // our own block
      {"xxxxxxxxxxxxxxxxxxxxxxxxFILE\\", "FILE\\"},  // exactly from column 25
      {std::string(24, 'x'), ""},                    // 24 characters: nothing
      {std::string(24, 'x') + "D", "D"},             // 25 characters
      {"", ""},                                      // read past the end
      {std::string(24, 'x') + std::string(60, 'D'), std::string(55, 'D')},  // cut to 55
  };
  for (const Case& c : cases)
    EXPECT_EQ(RelativeAreaDirectory(c.line), c.directory) << "line \"" << c.line << "\"";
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
