// filearea.ctl read as the BBS's compiler reads it, over files shaped like
// a sysop's (Maximus 3's own layout, old blocks, comments, tabs, case
// changes, both syntaxes in one file) in CR LF and in LF, on DOS and on the
// Unix port; the streaming look-up against the whole file; and bytes no
// editor should leave.
#include "fileareas/compiled_areas.h"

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
using Areas = std::vector<std::string>;

std::string Visible(std::string_view text) {
  std::string shown;
  for (char c : text) {
    if (c == '\r')
      shown += "\\r";
    else if (c == '\t')
      shown += "\\t";
    else
      shown += c;
  }
  return shown;
}

// An area in one line: name, its lines, "end" when closed by an End line,
// then each statement as line:keyword=value.
std::string Shown(const CompiledArea& area) {
  std::string out = Visible(area.name) + " " + std::to_string(area.first_line) + "-" +
                    std::to_string(area.last_line) + (area.ended ? " end" : " open");
  for (const CompiledStatement& s : area.statements)
    out += " | " + std::to_string(s.line) + ":" + s.keyword + "=" + Visible(s.value);
  return out;
}

Areas ShownAreas(const CompiledFile& file) {
  Areas shown;
  for (const CompiledArea& area : file.areas) shown.push_back(Shown(area));
  return shown;
}

TEST(CompiledAreas, ReadAsTheCompilerReadsThem) {
  struct Row {
    const char* comment;
    std::string text;  // "\n" stands for the line end
    Areas expected;
    AreaSyntax syntax;
  } rows[] = {
      {"Maximus 3's sample layout",
       "% FILEAREA.CTL\n\nFileArea 1\n    ACS         Normal\n    Desc        Uploads\n"
       "    Download    File\\NewUp\\\n    Upload      File\\Uncheck\\\nEnd FileArea\n",
       {"1 3-8 end | 4:ACS=Normal | 5:Desc=Uploads | 6:Download=File\\NewUp\\ | "
        "7:Upload=File\\Uncheck\\"},
       AreaSyntax::kFileArea},
      {"the import's own old block: FileList fourth",
       "Area 10\n         FileAccess      NORMAL\n\n         FileInfo        "
       "CD1\\>Spiele\n"
       "         FileList        C:\\CDFILES\\10\\FILES.BBS\n"
       "         Download        F:\\SPIELE\\\n         Upload          C:\\MAX\\UP\\\n"
       "End Area\n\n",
       {"10 1-8 end | 2:FileAccess=NORMAL | 4:FileInfo=CD1\\>Spiele | "
        "5:FileList=C:\\CDFILES\\10\\FILES.BBS | 6:Download=F:\\SPIELE\\ | "
        "7:Upload=C:\\MAX\\UP\\"},
       AreaSyntax::kArea},
      {"Area 3 beside Area 30 and a comment that is no block",
       "% Area 3 was here\nArea 30\n Download D30\\\nEnd Area\nArea 3\n Download D3\\\n"
       "End Area\n",
       {"30 2-4 end | 3:Download=D30\\", "3 5-7 end | 6:Download=D3\\"},
       AreaSyntax::kArea},
      {"tabs, keyword case, % and ; comments: the compiler keeps what stands before",
       "\tfilearea\t7\n\tdownload\tC:\\FILE\\SEVEN\\  \t\n\t; a comment\n"
       "\tdesc\tSieben % cut here\n\tACS\tNormal;x\n\tTYPE\tCD Slow\nEND FILEAREA\n",
       {"7 1-7 end | 2:download=C:\\FILE\\SEVEN\\  \\t | 4:desc=Sieben  | 5:ACS=Normal | "
        "6:TYPE=CD Slow"},
       AreaSyntax::kFileArea},
      {"both syntaxes in one file: Maximus 3 knows no Area block",
       "FileArea 1\n Download A\\\nEnd FileArea\nArea 2\n Download B\\\nEnd Area\n",
       {"1 1-3 end | 2:Download=A\\"},
       AreaSyntax::kFileArea},
      {"a header without End: the next header is a statement of the open area",
       "FileArea 1\n Download A\\\n\nFileArea 2\n Download B\\\n",
       {"1 1-5 open | 2:Download=A\\ | 5:Download=B\\"},
       AreaSyntax::kFileArea},
      {"names as written, a header without one",
       "FileArea 03\nEnd\nFileArea 3x\nEnd\nFileArea\nEnd\n",
       {"03 1-2 end", "3x 3-4 end", " 5-6 end"},
       AreaSyntax::kFileArea},
      {"an empty Download, only blanks",
       "FileArea 4\n Download\n Upload    \nEnd\n",
       {"4 1-4 end | 2:Download= | 3:Upload="},
       AreaSyntax::kFileArea},
      {"divisions name their areas",
       "FileDivisionBegin games Normal misc\\games Spiele\nFileArea 1\nEnd\n"
       "FileDivisionBegin dos\nFileArea 2\nEnd\nFileDivisionEnd\nFileDivisionEnd\n"
       "FileArea 3\nEnd\n",
       {"games.1 2-3 end", "games.dos.2 5-6 end", "3 9-10 end"},
       AreaSyntax::kFileArea},
      {"no areas at all", "% nothing\n\n", {}, AreaSyntax::kArea},
  };
  for (const Row& row : rows) {
    for (const char* line_end : {"\r\n", "\n"}) {
      SCOPED_TRACE(std::string(row.comment) + ", " + LineEndName(line_end));
      const CompiledFile file =
          CompileFileAreas(WithLineEnd(row.text, line_end), BbsPlatform::kDos);
      EXPECT_EQ(ShownAreas(file), row.expected);
      EXPECT_EQ(file.syntax, row.syntax);
    }
  }
}

// What the platforms read apart: the Unix port keeps the CR of a CR LF in
// every word and value (an End there is no End) and reads past a 1Ah; DOS
// ends the file at it. A lone CR is a byte of the line on both.
TEST(CompiledAreas, ThePlatformsReadTheBytesApart) {
  struct Row {
    const char* comment;
    std::string text;
    Areas dos, unix_port;
  } rows[] = {
      {"CR LF",
       "FileArea 1\r\n Download File\\Up \r\nEnd\r\n",
       {"1 1-3 end | 2:Download=File\\Up "},
       {"1\\r 1-3 open | 2:Download=File\\Up \\r"}},
      {"a lone CR joins two lines",
       "FileArea 1\n Download A\\\rEnd\n Upload B\\\nEnd\n",
       {"1 1-5 end | 2:Download=A\\\\rEnd | 4:Upload=B\\"},
       {"1 1-5 end | 2:Download=A\\\\rEnd | 4:Upload=B\\"}},
      {"1Ah",
       "FileArea 1\n Download A\\\x1A\nEnd\n",
       {"1 1-2 open | 2:Download=A\\"},
       {"1 1-3 end | 2:Download=A\\\x1A"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.comment);
    EXPECT_EQ(ShownAreas(CompileFileAreas(row.text, BbsPlatform::kDos)), row.dos);
    EXPECT_EQ(ShownAreas(CompileFileAreas(row.text, BbsPlatform::kUnix)), row.unix_port);
  }
  // The separator each appends, and a Download of blanks as the root.
  const CompiledFile file = CompileFileAreas(
      "FileArea 1\n Download x \t\n Upload   \nEnd\n", BbsPlatform::kDos);
  EXPECT_EQ(file.areas[0].PathValue("Download", BbsPlatform::kDos), "x \t\\");
  EXPECT_EQ(file.areas[0].PathValue("Download", BbsPlatform::kUnix), "x \t/");
  EXPECT_EQ(file.areas[0].PathValue("Upload", BbsPlatform::kUnix), "/");
}

TEST(CompiledAreas, WhatTheCompilerRejectsAndWhatItReadsInPieces) {
  const char* const kKinds[] = {"unknown",      "type",      "dot",
                                "division end", "two words", "header in area"};
  const std::string text =
      "FileArea 1\n"  // 1
      " Desc " +
      std::string(113, 'd') + "Download X\n" +  // 2: the rest is a statement
      " Type CD Fast\n"                         // 3
      " Barricade menu\n"                       // 4
      "End\n"                                   // 5
      "FileArea a.b\nEnd\n"                     // 6, 7
      "FileDivisionEnd\n"                       // 8
      "FileInfo Alt\n"                          // 9
      "FileDivisionBegin open\n";               // 10
  const CompiledFile file = CompileFileAreas(text, BbsPlatform::kDos);
  std::vector<std::string> unread;
  for (const UnreadStatement& u : file.unread)
    unread.push_back(std::to_string(u.line) + ":" + kKinds[static_cast<int>(u.kind)] +
                     ":" + u.word);
  EXPECT_EQ(unread, (std::vector<std::string>{
                        "3:type:Fast", "4:two words:Barricade", "6:dot:a.b",
                        "8:division end:FileDivisionEnd", "9:unknown:FileInfo"}));
  ASSERT_EQ(file.areas.size(), 2u);
  const CompiledStatement* download = file.areas[0].Find("Download");
  ASSERT_NE(download, nullptr);
  EXPECT_TRUE(download->piece);
  EXPECT_EQ(download->value, "X");
  EXPECT_TRUE(file.areas[0].Find("Desc")->broken);
  ASSERT_FALSE(file.notes.empty());
  EXPECT_EQ(file.notes[0].kind, LineNoteKind::kCutLine);
  EXPECT_EQ(file.notes[0].limit, 119u);
  EXPECT_EQ(file.open_division_line, 10);
}

// The upload's way: the file read only as far as the area, which is the
// one the whole file compiles to, in every syntax and line end.
TEST(CompiledAreas, TheStreamingLookUpFindsWhatTheWholeFileCompiles) {
  DriveTree tree;
  std::string text;
  for (int n = 1; n <= 3000; ++n)
    text += "FileArea " + std::to_string(n) + "\n Download D" + std::to_string(n) +
            "\\\nEnd FileArea\n";
  text += "FileArea 2999\n Download SECOND\\\nEnd FileArea\n";
  const std::string older =
      "Area 7\n Download OLD\\\nEnd Area\nArea 7\n Download NEW\\\n";
  // Older blocks over several of the look-up's reads, CR LF with a lone CR
  // now and then, so that the reads' ends fall within lines of both kinds.
  std::string mixed;
  for (int n = 1; n <= 5000; ++n)
    mixed += "Area " + std::to_string(n) + "\r\n Download M" + std::to_string(n) +
             (n % 7 == 0 ? "\\\r Upload U\\\r\n" : "\\\r\n") + "End Area\r\n";
  for (const std::string& bytes :
       {WithLineEnd(text, "\r\n"), WithLineEnd(text, "\n"), WithLineEnd(text, "\r"),
        WithLineEnd(older, "\r\n"), mixed + WithLineEnd(older, "\r\n"),
        "FileArea 1\nFileArea 2\nEnd\n" + text,
        // Nothing after a 1Ah counts on DOS, and the look-up reads no further.
        std::string("Area 3\r\nEnd Area\r\nArea 1\r\n Download X\x1a\\\r\nEnd "
                    "Area\r\nArea 7\r\nEnd Area\r\n")}) {
    tree.WriteFile('C', "MAX/filearea.ctl", bytes);
    for (BbsPlatform platform : {BbsPlatform::kDos, BbsPlatform::kUnix}) {
      const CompiledFile whole = CompileFileAreas(bytes, platform);
      for (const char* name : {"2999", "7", "2", "1", "3001"}) {
        SCOPED_TRACE(std::string("area ") + name + " in " + Visible(bytes.substr(0, 40)));
        dos::File file;
        ASSERT_EQ(dos::OpenForReading("C:\\MAX\\filearea.ctl", &file), dos::kOk);
        CompiledArea area;
        bool found = false;
        EXPECT_EQ(FindCompiledArea(file, name, platform, &area, &found), dos::kOk);
        dos::Close(file);
        const CompiledArea* expected = whole.Find(name);
        ASSERT_EQ(found, expected != nullptr);
        if (found) {
          EXPECT_EQ(Shown(area), Shown(*expected));
        }
      }
    }
  }
}

TEST(CompiledAreas, ReadErrorsAreGiven) {
  DriveTree tree;
  tree.WriteFile('C', "MAX/filearea.ctl", "FileArea 1\r\nEnd\r\n");
  AreaSyntax syntax;
  EXPECT_EQ(FileAreaSyntaxOf("C:\\MAX\\none.ctl", &syntax), dos::kFileNotFound);
  dos::File file;
  ASSERT_EQ(dos::OpenForReading("C:\\MAX\\filearea.ctl", &file), dos::kOk);
  dos::InjectFault(dos::Operation::kRead, EIO);
  CompiledArea area;
  bool found = true;
  EXPECT_EQ(FindCompiledArea(file, "1", BbsPlatform::kDos, &area, &found),
            dos::kDiskReadError);
  EXPECT_FALSE(found);
  dos::ClearFaults();
  dos::Close(file);
}

// Bytes no editor should leave: a reading, never a crash, and every value
// as the compiler would have it.
TEST(CompiledAreas, HostileBytesAreRead) {
  const std::string megabyte_line =
      "FileArea 1\n Desc " + std::string(1 << 20, 'x') + "\nEnd\n";
  std::string long_block = "FileArea 1\n";
  for (int i = 0; i < 100000; ++i)
    long_block += " Desc Zeile " + std::to_string(i) + "\n";
  long_block += " Download D\\\nEnd\n";
  const std::string rows[] = {
      megabyte_line,
      long_block,
      std::string(5000, '\r'),
      std::string("FileArea 1\n Download A\0B\\\nEnd\n", 29),
      "FileArea \xC3\x28\xA0\n Desc \xE2\x82\n Download \xFF\xFE\\\nEnd\n",
      "FileArea 1\n Desc \xB0\xB1\xB2\xDB\xDC\xDD\xDE\xDF \x01\x02\x03\nEnd\n",
  };
  for (const std::string& text : rows) {
    for (BbsPlatform platform : {BbsPlatform::kDos, BbsPlatform::kUnix}) {
      const CompiledFile file = CompileFileAreas(text, platform);
      for (const CompiledArea& area : file.areas) {
        for (const CompiledStatement& statement : area.statements) {
          EXPECT_EQ(statement.value.find('\0'), std::string::npos);
        }
      }
    }
  }
  EXPECT_EQ(CompileFileAreas(long_block, BbsPlatform::kDos).areas[0].Value("Desc"),
            "Zeile 99999");
  EXPECT_EQ(CompileFileAreas(rows[2], BbsPlatform::kDos).line_count, 5000);
  const CompiledFile nul = CompileFileAreas(rows[3], BbsPlatform::kDos);
  EXPECT_EQ(nul.areas[0].Value("Download"), "A");
  EXPECT_TRUE(nul.areas[0].Find("Download")->broken);
}

}  // namespace
}  // namespace fileareas
