// filearea.ctl as the BBS's compiler reads it, for the platform in force:
// the areas it compiles (name, Download, Upload, FileList, Type, ACS, Desc
// and the lines they came from) and the statements it cannot read. Every
// reader of the file in the program starts here; nothing here writes.
//
// The DOS and OS/2 programs read the file in text mode (CR LF and LF end a
// line, a lone CR is a character of it, 1Ah ends the file); the Unix port
// reads it in binary (only LF ends a line, a CR stays in every value, 1Ah
// is a byte like any other). Line numbers are counted as a text editor
// counts them: LF, CR LF and a lone CR each end a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace fileareas {

enum class BbsPlatform { kDos, kOs2, kUnix };

// "UNX" and "OS2" name those builds; any other platform line is DOS.
BbsPlatform BbsPlatformOf(std::string_view platform_line);
// The platform of CALDERN.PAR.
BbsPlatform CurrentBbsPlatform();

enum class AreaSyntax {
  kArea,      // Area N ... End Area: the older syntax
  kFileArea,  // FileArea N ... End FileArea: Maximus 3
};

// A statement the compiler took into an area.
struct CompiledStatement {
  int line = 0;         // where it starts
  std::string keyword;  // the first word, as written
  // From the second word on, as the compiler stores it for ACS, Desc and
  // FileList: cut at the first '%', then at the first ';', trailing blanks
  // and tabs kept. Empty when there is no second word.
  std::string value;
  char cut = 0;        // '%' or ';' when the line was cut there
  bool piece = false;  // the rest of a line longer than the compiler reads at once
  // The line went on past what the compiler read for this statement, or
  // held a NUL, at which the compiler's reading of it stops.
  bool broken = false;
};

struct CompiledArea {
  std::string name;  // as the BBS names it: "games.1" inside division games
  AreaSyntax syntax = AreaSyntax::kFileArea;
  int first_line = 0;  // the header
  int last_line = 0;   // the End, else the last line read into the area
  bool ended = false;  // closed by a line whose first word is End
  std::vector<CompiledStatement> statements;  // the ones it knows, in file order

  // The last statement of a keyword (any case): each overwrites the one
  // before it. nullptr when there is none.
  const CompiledStatement* Find(std::string_view keyword) const;
  // Download or Upload as compiled: trailing blanks (not tabs) dropped and
  // the platform's separator appended ('/' for the Unix port, '\' else), a
  // value of only blanks thus the root. Empty when the area has none.
  std::string PathValue(std::string_view keyword, BbsPlatform platform) const;
  // FileList, Desc, ACS: the value as stored, trailing blanks kept.
  std::string Value(std::string_view keyword) const;
  // Whether any Type statement names this word (any case), as the
  // compiler ORs them together.
  bool HasType(std::string_view word) const;
  // CD (Slow, Staged, NoNew) or Slow: the compiler creates no Download for
  // it, and FB -s passes it over.
  bool Slow() const;
};

enum class UnreadKind {
  kUnknown,        // "Unknown statement": a word the compiler does not know there
  kUnknownType,    // a word of a Type statement the compiler does not know
  kDotInName,      // '.' in an area or division name
  kDivisionEnd,    // FileDivisionEnd without its FileDivisionBegin
  kTwoArguments,   // Barricade or MenuName with fewer than two words
  kHeaderInBlock,  // an area header inside an area not yet ended
};

struct UnreadStatement {
  int line = 0;
  UnreadKind kind = UnreadKind::kUnknown;
  std::string word;      // the word the compiler names
  std::string argument;  // the word after it (an area header's name)
  int block_line = 0;    // the header of the area it stands in; 0 at the top level
};

// What a byte the sysop cannot see does to the lines the BBS reads.
enum class LineNoteKind {
  kLoneCr,     // a CR without LF: lines first_line to last_line are one line to the BBS
  kCrKept,     // Unix port: the CR before the LF stays in the line's value
  kEndOfFile,  // DOS and OS/2: a 1Ah byte; the BBS reads nothing after it
  kNul,        // a NUL byte: the compiler reads the line only up to it
  kCutLine,    // longer than the compiler reads at once: the rest is a line of its own
};

struct LineNote {
  LineNoteKind kind;
  int first_line = 0;
  int last_line = 0;
  size_t limit =
      0;  // kCutLine: the characters read at once (254 at the top, 119 in an area)
};

struct CompiledFile {
  AreaSyntax syntax = AreaSyntax::kArea;  // kFileArea when any FileArea header is in it
  std::vector<CompiledArea> areas;        // every area compiled, in file order
  std::vector<UnreadStatement> unread;    // in line order
  std::vector<LineNote> notes;            // in line order
  int line_count = 0;                     // as an editor counts them
  // A FileDivisionBegin not ended at the end of the file: its line, else 0.
  int open_division_line = 0;

  // The area the BBS finds by this name: the first one of it, names
  // compared without regard to case. nullptr when there is none.
  const CompiledArea* Find(std::string_view name) const;
};

// Whether two area names are one to the BBS (case of a to z ignored).
bool SameAreaName(std::string_view a, std::string_view b);

// The syntax of a file's bytes: kFileArea when any line starts with the
// word FileArea, as Maximus 3 reads such a file, and always for the Unix
// port, which knows no other.
AreaSyntax SyntaxOfBytes(std::string_view bytes, BbsPlatform platform);

// The whole file.
CompiledFile CompileFileAreas(std::string_view bytes, BbsPlatform platform);

// The streaming form: reads filearea.ctl, open in `file`, only as far as
// the first area of `name` and gives it in *area (found false when the file
// has none). Areas of other names are not recorded. The DOS error of a
// read, 0 when read; the caller closes the file.
int FindCompiledArea(platform::dos::File& file, std::string_view name,
                     BbsPlatform platform, CompiledArea* area, bool* found);

// The syntax of the file at `dos_path` as SyntaxOfBytes; kArea for a file
// without any header. A DOS error number, 0 when read.
int FileAreaSyntaxOf(std::string_view dos_path, AreaSyntax* syntax);

}  // namespace fileareas
