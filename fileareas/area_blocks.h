// The area blocks of Maximus's filearea.ctl as the BBS reads them, in both
// of its syntaxes:
//
//   Area N                  (the older syntax, which the import writes by
//     FileAccess  NORMAL     default: FileAccess, FileInfo, FileList,
//     FileInfo    ...        Download, Upload)
//     ...
//   End Area
//
//   FileArea N              (Maximus 3: ACS, Desc, Download, Upload,
//     ACS         Normal     FileList, Type CD, ...)
//     ...
//   End FileArea
//
// A block starts at a line whose first word is Area or FileArea (any case);
// its second word is the number word, kept as written ("10", "03", "3x"),
// since the BBS compares area names as text. It ends at a line whose first
// word is End (End Area, End FileArea: the compiler looks at the first word
// only), or where the next block starts, or at the end of the file. A line
// whose first character after blanks and tabs is % or ; is a comment. In a
// statement % and ; start a comment anywhere, as the BBS's compiler cuts
// the line there. Keywords are matched without regard to case.
//
// Readers of the file (the upload's look-up, the import, the launcher, the
// area tools) share this reader; it changes nothing in the file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace fileareas {

enum class AreaSyntax {
  kArea,      // Area N ... End Area
  kFileArea,  // FileArea N ... End FileArea
};

// Lines are read with this many characters at most; a longer statement is
// marked cut, its value then being no whole value.
inline constexpr size_t kAreaLineLimit = 4096;

// One statement of a block: a keyword and its value.
struct AreaStatement {
  int line = 0;         // 1-based line number in the file
  std::string keyword;  // the first word, as written
  // As the BBS reads it: the rest of the line from its second word on, cut
  // at the first % or ;, trailing blanks and tabs dropped.
  std::string value;
  bool cut = false;  // the line was longer than kAreaLineLimit
};

// One area block as the file holds it.
struct AreaDefinition {
  std::string number_word;  // the header's second word, as written; may be empty
  AreaSyntax syntax = AreaSyntax::kArea;
  int first_line = 0;  // the header line
  int last_line = 0;   // the End line, else the last line of the block
  bool ended = false;  // closed by an End line
  // In file order; blank and comment lines are left out, and so is End.
  std::vector<AreaStatement> statements;

  // The last statement with this keyword (any case), the one the BBS's
  // compiler keeps: each overwrites the value before it. nullptr when none.
  const AreaStatement* Find(std::string_view keyword) const;
};

// Whether two keywords (or words of a value, such as Type's CD) are the same
// to the BBS: compared without regard to case.
bool SameKeyword(std::string_view a, std::string_view b);

// Whether a line starts a block: its syntax and number word (a view into
// the line). A comment line starts none.
bool IsAreaHeader(std::string_view line, AreaSyntax* syntax,
                  std::string_view* number_word);

// Reading a file block by block.
struct AreaBlockReader {
  platform::dos::TextReader text;
  int line = 0;  // lines read so far
  // The header that ended the last block, read but not yet taken.
  bool has_header = false;
  std::string header;
};

// Opens the file; the DOS error of the open.
int OpenAreaBlocks(std::string_view path, AreaBlockReader* reader);
// Reads the next block into *block; *found false when none is left. With a
// `number_word`, blocks with another number word are passed over without
// being read into a record, and whole stretches of lines in which the word
// does not occur without being looked at: the look-up of one area in a file
// of many thousands. Gives the DOS error of a read.
int ReadNextAreaBlock(AreaBlockReader& reader, AreaDefinition* block, bool* found,
                      std::string_view number_word = {});
int CloseAreaBlocks(AreaBlockReader& reader);

// Every block of the file, in file order.
int ReadAreaBlocks(std::string_view path, std::vector<AreaDefinition>* blocks);

// The syntax the file is written in: FileArea when it holds at least one
// FileArea block and no Area block, else Area (also for a file without
// blocks). Gives the DOS error of opening or reading it.
int FileAreaSyntaxOf(std::string_view path, AreaSyntax* syntax);

}  // namespace fileareas
