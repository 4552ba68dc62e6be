// Reading text lines by the old runtime's rules, with every line end a
// sysop's files have.
#include <errno.h>
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;
using test_support::DriveTree;

// The lines a reader gives, each cut to `limit`, while TextAtEnd says no,
// and then one more read past the end.
std::vector<std::string> ReadLines(std::string_view path, size_t limit) {
  dos::TextReader reader;
  EXPECT_EQ(dos::OpenText(path, &reader), dos::kOk);
  std::vector<std::string> lines;
  std::string line;
  do {
    // The read comes before the first end check, because an empty file still has to give one empty
    // line. The size bound below ends the loop when the reader never reports its end.
    EXPECT_EQ(dos::ReadTextLine(reader, limit, &line), dos::kOk);
    lines.push_back(line);
  } while (!dos::TextAtEnd(reader) && lines.size() < 10);
  EXPECT_EQ(dos::ReadTextLine(reader, limit, &line), dos::kOk);
  EXPECT_EQ(line, "") << "reading past the end gives an empty line";
  EXPECT_EQ(dos::CloseText(reader), dos::kOk);
  return lines;
}

TEST(DosText, LinesAsTheOldRuntimeReadThem) {
  using Lines = std::vector<std::string>;
  // The bytes are a std::string because they may hold a NUL, which a plain char pointer would take
  // for the end. The literals with 1Ah are split in two because a hex escape swallows the hex
  // digits after it: \x1Ab would be one escape.
  struct Row {
    const char* comment;
    std::string bytes;
    // The most characters a line keeps; the rest is skipped up to the line end. With 3,
    // "OS2-Version" gives "OS2" and the next read starts at "next", not at "-Version".
    size_t limit;
    Lines expected;
  } rows[] = {
      {"CR LF", "DOS\r\nC:\\EDIT\r\n", 255, {"DOS", "C:\\EDIT"}},
      {"CR alone", "a\rb\r", 255, {"a", "b"}},
      {"LF alone, a Linux file", "a\nb\nc\n", 255, {"a", "b", "c"}},
      {"LF CR is two line ends", "a\n\rb", 255, {"a", "", "b"}},
      {"mixed line ends in one file",
       "a\r\nb\nc\rd\n\ne",
       255,
       {"a", "b", "c", "d", "", "e"}},
      {"a blank LF line is an empty line", "a\n\n", 255, {"a", ""}},
      {"a long LF line is cut, the next one kept",
       "OS2-Version\nnext\n",
       3,
       {"OS2", "nex"}},
      {"1Ah ends the file",
       "a\r\n\x1A"
       "b\r\n",
       255,
       {"a"}},
      {"1Ah inside a line",
       "ab\x1A"
       "cd\r\n",
       255,
       {"ab"}},
      {"a line longer than the field", "OS2-Version\r\nnext\r\n", 3, {"OS2", "nex"}},
      {"a last line without line end", "a\r\nlast", 255, {"a", "last"}},
      {"an empty file gives one empty line", "", 255, {""}},
      {"empty lines", "\r\n\r\n", 255, {"", ""}},
      {"NUL and high bytes are characters",
       std::string("a\0\xFF", 3),
       255,
       {std::string("a\0\xFF", 3)}},
  };
  DriveTree tree;
  for (const Row& row : rows) {
    tree.WriteFile('C', "T.TXT", row.bytes);
    EXPECT_EQ(ReadLines("C:\\T.TXT", row.limit), row.expected) << row.comment;
  }
}

TEST(DosText, AMegabyteLineKeepsItsLeadingCharacters) {
  DriveTree tree;
  std::string big(1 << 20, 'x');
  // The different first character shows which end of the line was kept: 'A' and 254 'x' make the
  // 255 asked for.
  big[0] = 'A';
  tree.WriteFile('C', "BIG.TXT", big + "\r\nsecond");
  EXPECT_EQ(ReadLines("C:\\BIG.TXT", 255),
            (std::vector<std::string>{"A" + std::string(254, 'x'), "second"}));
}

TEST(DosText, ReadErrorsAreReported) {
  DriveTree tree;
  tree.WriteFile('C', "T.TXT", "a\r\nb\r\n");
  dos::TextReader reader;
  std::string line;
  EXPECT_EQ(dos::OpenText("C:\\NONE.TXT", &reader), dos::kFileNotFound);
  ASSERT_EQ(dos::OpenText("C:\\T.TXT", &reader), dos::kOk);
  // Injected after the open, so that the first read meets the fault.
  dos::InjectFault(dos::Operation::kRead, EIO);
  EXPECT_EQ(dos::ReadTextLine(reader, 255, &line), dos::kDiskReadError);
  // A failed read also counts as the end, so a loop like the one in ReadLines stops.
  EXPECT_TRUE(dos::TextAtEnd(reader));
  // The error stays with the reader and comes back from the close.
  EXPECT_EQ(dos::CloseText(reader), dos::kDiskReadError);
}

}  // namespace
