// The blocks of filearea.ctl read as the BBS reads them, over files shaped
// like a sysop's: Maximus 3's own layout, old blocks, comments, tabs, case
// changes, both syntaxes in one file, each in CR LF and in LF.
#include "fileareas/area_blocks.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fileareas/line_ends.h"
#include "tests/support/drive_tree.h"

namespace fileareas {
namespace {
namespace dos = platform::dos;
using test_support::DriveTree;

// A block in one line: syntax, number word, its lines, "end" when closed by
// an End line, then each statement as line:keyword=value.
std::string Shown(const AreaDefinition& block) {
  // The header word comes from the parsed syntax, not from the file's spelling, so a block headed
  // "filearea" still shows as "FileArea"; keywords below are shown as the reader kept them.
  std::string out = block.syntax == AreaSyntax::kFileArea ? "FileArea " : "Area ";
  // The number word is text, so "03" and "3x" stay distinguishable from 3. An empty one leaves two
  // blanks, as in "FileArea  5-6 end".
  out += block.number_word + " " + std::to_string(block.first_line) + "-" +
         std::to_string(block.last_line) + (block.ended ? " end" : " open");
  for (const AreaStatement& s : block.statements)
    out += " | " + std::to_string(s.line) + ":" + s.keyword + "=" + s.value +
           (s.cut ? "(cut)" : "");
  return out;
}

// Replaces C:\MAX\filearea.ctl with the text and reads it back through the real file layer. The
// file stays behind, so a caller can ask further questions about the same text.
std::vector<std::string> ReadAll(const DriveTree& tree, const std::string& text) {
  tree.WriteFile('C', "MAX/filearea.ctl", text);
  std::vector<AreaDefinition> blocks;
  // EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function that
  // returns one.
  EXPECT_EQ(ReadAreaBlocks("C:\\MAX\\filearea.ctl", &blocks), dos::kOk);
  std::vector<std::string> shown;
  for (const AreaDefinition& block : blocks) shown.push_back(Shown(block));
  return shown;
}

// Each row is read twice, once per line end, against the same expected blocks: neither the line
// numbers nor the values may depend on the line end.
TEST(AreaBlocks, ReadAsTheBbsReadsThem) {
  using Blocks = std::vector<std::string>;
  struct Row {
    const char* comment;
    std::string text;  // "\n" stands for the line end
    Blocks expected;
    // What FileAreaSyntaxOf should give for the whole file. In the mixed file the last block
    // decides, and a file without blocks counts as kArea.
    AreaSyntax syntax;
  } rows[] = {
      {"Maximus 3's sample layout",
       "% FILEAREA.CTL\n\nFileArea 1\n    ACS         Normal\n    Desc        Uploads\n"
       "    Download    File\\NewUp\\\n    Upload      File\\Uncheck\\\nEnd FileArea\n",
       {"FileArea 1 3-8 end | 4:ACS=Normal | 5:Desc=Uploads | 6:Download=File\\NewUp\\ | "
        "7:Upload=File\\Uncheck\\"},
       AreaSyntax::kFileArea},
      {"the import's own old block: FileList fourth",
       "Area 10\n         FileAccess      NORMAL\n\n         FileInfo        "
       "CD1\\>Spiele\n"
       "         FileList        C:\\CDFILES\\10\\FILES.BBS\n"
       "         Download        F:\\SPIELE\\\n         Upload          C:\\MAX\\UP\\\n"
       "End Area\n\n",
       {"Area 10 1-8 end | 2:FileAccess=NORMAL | 4:FileInfo=CD1\\>Spiele | "
        "5:FileList=C:\\CDFILES\\10\\FILES.BBS | 6:Download=F:\\SPIELE\\ | "
        "7:Upload=C:\\MAX\\UP\\"},
       AreaSyntax::kArea},
      {"Area 3 beside Area 30 and a comment that is no block",
       "% Area 3 was here\nArea 30\n Download D30\\\nEnd Area\nArea 3\n Download D3\\\n"
       "End Area\n",
       {"Area 30 2-4 end | 3:Download=D30\\", "Area 3 5-7 end | 6:Download=D3\\"},
       AreaSyntax::kArea},
      {"tabs, keyword case, % and ; comments, trailing blanks",
       "\tfilearea\t7\n\tdownload\tC:\\FILE\\SEVEN\\  \t\n\t; a comment\n"
       "\tdesc\tSieben % cut here\n\tACS\tNormal;x\n\tTYPE\tCD Slow\nEND FILEAREA\n",
       {"FileArea 7 1-7 end | 2:download=C:\\FILE\\SEVEN\\ | 4:desc=Sieben | "
        "5:ACS=Normal | "
        "6:TYPE=CD Slow"},
       AreaSyntax::kFileArea},
      {"both syntaxes in one file",
       "FileArea 1\n Download A\\\nEnd FileArea\nArea 2\n Download B\\\nEnd Area\n",
       {"FileArea 1 1-3 end | 2:Download=A\\", "Area 2 4-6 end | 5:Download=B\\"},
       AreaSyntax::kArea},
      {"a header without end, then the next block",
       "FileArea 1\n Download A\\\n\nFileArea 2\n Download B\\\n",
       {"FileArea 1 1-3 open | 2:Download=A\\", "FileArea 2 4-5 open | 5:Download=B\\"},
       AreaSyntax::kFileArea},
      {"number words as written, a header without one",
       "FileArea 03\nEnd\nFileArea 3x\nEnd\nFileArea\nEnd\n",
       {"FileArea 03 1-2 end", "FileArea 3x 3-4 end", "FileArea  5-6 end"},
       AreaSyntax::kFileArea},
      {"an empty Download, only blanks",
       "FileArea 4\n Download\n Upload    \nEnd\n",
       {"FileArea 4 1-4 end | 2:Download= | 3:Upload="},
       AreaSyntax::kFileArea},
      {"no blocks at all", "% nothing\n\n", {}, AreaSyntax::kArea},
  };
  DriveTree tree;
  tree.MakeDirectory('C', "MAX");
  for (const Row& row : rows) {
    for (const char* line_end : {"\r\n", "\n"}) {
      const std::string text = WithLineEnd(row.text, line_end);
      EXPECT_EQ(ReadAll(tree, text), row.expected)
          << row.comment << ", " << LineEndName(line_end);
      AreaSyntax syntax;
      // Reads the file ReadAll has just written, so it has to follow that call.
      EXPECT_EQ(FileAreaSyntaxOf("C:\\MAX\\filearea.ctl", &syntax), dos::kOk);
      EXPECT_EQ(syntax, row.syntax) << row.comment;
    }
  }
}

// Bytes no editor would leave, and lines no field holds: whole blocks or
// none, never a crash; a cut statement says so.
TEST(AreaBlocks, HostileBytes) {
  DriveTree tree;
  tree.MakeDirectory('C', "MAX");
  const std::string long_value(10000, 'v');
  EXPECT_EQ(
      ReadAll(tree, "FileArea 5\r\n Download " + long_value + "\r\nEnd\r\n"),
      std::vector<std::string>{"FileArea 5 1-3 end | 2:Download=" +
                               long_value.substr(0, kAreaLineLimit - 10) + "(cut)"});
  EXPECT_EQ(ReadAll(tree, std::string("Area 5\r\n Download A\0B\\\n\rEnd", 27)),
            std::vector<std::string>{"Area 5 1-4 end | 2:Download=" +
                                     std::string("A\0B\\", 4)});
  EXPECT_EQ(ReadAll(tree, "Area 9\n Download X\\\x1A\nEnd\n"),
            std::vector<std::string>{"Area 9 1-2 open | 2:Download=X\\"});
}

// The look-up's way: blocks of other numbers passed over, the lines still
// counted, and the first block of the number taken.
TEST(AreaBlocks, OneNumberAmongMany) {
  DriveTree tree;
  tree.MakeDirectory('C', "MAX");
  std::string text;
  for (int n = 1; n <= 3000; ++n)
    text += "FileArea " + std::to_string(n) + "\n Download D" + std::to_string(n) +
            "\\\nEnd FileArea\n";
  text += "FileArea 2999\n Download SECOND\\\nEnd FileArea\n";
  // A lone CR is tried here as well, which the table above leaves out.
  for (const char* line_end : {"\r\n", "\n", "\r"}) {
    tree.WriteFile('C', "MAX/filearea.ctl", WithLineEnd(text, line_end));
    AreaBlockReader reader;
    ASSERT_EQ(OpenAreaBlocks("C:\\MAX\\filearea.ctl", &reader), dos::kOk);
    AreaDefinition block;
    bool found = false;
    EXPECT_EQ(ReadNextAreaBlock(reader, &block, &found, "2999"), dos::kOk);
    ASSERT_TRUE(found);
    EXPECT_EQ(Shown(block), "FileArea 2999 8995-8997 end | 8996:Download=D2999\\");
    // The reader goes on behind the block it gave last, so the same number now finds the
    // duplicate.
    EXPECT_EQ(ReadNextAreaBlock(reader, &block, &found, "2999"), dos::kOk);
    EXPECT_EQ(Shown(block), "FileArea 2999 9001-9003 end | 9002:Download=SECOND\\");
    // Running out of blocks is no error: the result is still kOk, and just the found flag tells
    // the end.
    EXPECT_EQ(ReadNextAreaBlock(reader, &block, &found, "2999"), dos::kOk);
    EXPECT_FALSE(found);
    EXPECT_EQ(CloseAreaBlocks(reader), dos::kOk);
  }
}

TEST(AreaBlocks, ReadErrorsAreGiven) {
  DriveTree tree;
  tree.WriteFile('C', "MAX/filearea.ctl", "FileArea 1\r\nEnd\r\n");
  std::vector<AreaDefinition> blocks;
  EXPECT_EQ(ReadAreaBlocks("C:\\MAX\\none.ctl", &blocks), dos::kFileNotFound);
  // Set after the look for the missing file, so that the fault meets the read of the file that
  // exists.
  dos::InjectFault(dos::Operation::kRead, EIO);
  EXPECT_EQ(ReadAreaBlocks("C:\\MAX\\filearea.ctl", &blocks), dos::kDiskReadError);
  // Faults are not tied to this test's objects, so they are cleared for the tests that follow. The
  // checks above are EXPECTs, which let a failure still reach this line.
  dos::ClearFaults();
}

}  // namespace
}  // namespace fileareas
