// filearea.ctl as Maximus's compiler reads it: every statement of every
// area with its line, and the lines the compiler would reject or read
// otherwise than they look.
//
// The newer syntax is read as Maximus 3's compiler reads it: at the top
// level a line whose first non-blank character is a punctuation mark is a
// comment, and a first word that opens no section or area is an unknown
// statement; inside a FileArea block '%' and ';' cut every line, the first
// word must be one of its keywords, and any line whose first word is End
// closes the block. A FileArea header inside a block is such an unknown
// statement, and the lines after it belong to the open block. The older
// syntax (Area ... End Area) is read by the area look-up's rules. A file
// holding any FileArea header is a file of the newer syntax.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "areas/findings.h"
#include "areas/host_kind.h"
#include "areas/text_lines.h"

namespace areas {

enum class Syntax { kOlder, kNewer };

struct Statement {
  size_t line;
  std::string keyword;  // as written
  std::string value;    // from the second word on, cut at '%' and ';', end blanks off
};

struct Area {
  std::string name;  // with its division prefix ("games.dos")
  size_t header_line = 0;
  size_t last_line = 0;  // its End line, or the last line that belongs to it
  bool ended = false;
  std::vector<Statement> statements;
  // The value the compiler keeps for a keyword: that of its last statement
  // (any case). Null when the block has none.
  const Statement* Find(std::string_view keyword) const;
};

struct ControlFile {
  Syntax syntax = Syntax::kOlder;
  std::vector<Area> areas;  // as the compiler sees them, in file order
  std::vector<Finding> findings;
  size_t line_count = 0;
};

ControlFile ReadControlFile(std::string_view bytes, HostKind host);

// The line-end findings of any of the BBS's text files: a CR in a file of
// LF lines, a line end that differs from the file's first one, and with
// `every_cr` (filearea.ctl for the Unix port) any CR at all.
void AddLineEndFindings(const std::vector<TextLine>& lines, bool every_cr,
                        std::vector<Finding>* findings);

// Whether two area names are one to the BBS: compared without regard to
// the case of the letters a to z.
bool SameAreaName(std::string_view a, std::string_view b);

}  // namespace areas
