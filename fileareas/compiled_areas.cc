// The BBS's compiler modelled line by line: the pieces its fgets reads (254
// characters at the top level, 119 inside an area), its comment rules, its
// statements and the areas it writes.
#include "fileareas/compiled_areas.h"

#include <algorithm>
#include <cstring>

#include "fileareas/whole_file.h"
#include "settings/tool_parameters.h"

namespace fileareas {
namespace dos = platform::dos;

namespace {

// fgets into the compiler's buffers of 255 and 120 bytes.
constexpr size_t kTopPiece = 254;
constexpr size_t kAreaPiece = 119;
// The compiler parts a line into at most this many words.
constexpr int kParseWords = 16;

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// The compiler's word delimiters; a CR is none of them.
bool IsDelimiter(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// The n-th word (1-based), and where it starts.
std::string_view Word(std::string_view text, int n, size_t* start = nullptr) {
  size_t at = 0;
  for (int i = 1;; ++i) {
    while (at < text.size() && IsDelimiter(text[at])) ++at;
    if (at == text.size()) {
      if (start != nullptr) *start = at;
      return {};
    }
    size_t end = at;
    while (end < text.size() && !IsDelimiter(text[end])) ++end;
    if (i == n) {
      if (start != nullptr) *start = at;
      return text.substr(at, end - at);
    }
    at = end;
  }
}

// From the second word to the end of the text.
std::string_view RestFromSecondWord(std::string_view text) {
  size_t start = 0;
  Word(text, 2, &start);
  return text.substr(start);
}

// The C string the compiler sees: up to a NUL byte.
std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsAsciiPunctuation(unsigned char c) {
  return (c >= 33 && c <= 47) || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) ||
         (c >= 123 && c <= 126);
}

// The top level's comment rule: a punctuation mark before the first letter
// ends the line there.
std::string_view StripTopComment(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsAsciiLetter(c)) break;
    if (IsAsciiPunctuation(c)) return text.substr(0, i);
  }
  return text;
}

// An area's comment rule: cut at the first '%', then at the first ';'.
std::string_view StripAreaComment(std::string_view text, char* cut) {
  *cut = 0;
  if (size_t at = text.find('%'); at != std::string_view::npos) {
    text = text.substr(0, at);
    *cut = '%';
  }
  if (size_t at = text.find(';'); at != std::string_view::npos) {
    text = text.substr(0, at);
    *cut = ';';
  }
  return text;
}

// Where the first byte that is no blank or tab stands in a line, its
// size when there is none: the one place the look-up's fast pass looks.
size_t FirstNonBlank(std::string_view text) {
  size_t at = 0;
  // Eight blanks at a time first: the BBS's own files and the import
  // indent with runs of them.
  constexpr uint64_t kEightBlanks = 0x2020202020202020;
  for (uint64_t eight; text.size() - at >= sizeof eight; at += sizeof eight) {
    std::memcpy(&eight, text.data() + at, sizeof eight);
    if (eight != kEightBlanks) break;
  }
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at;
}

// Whether an area's line is an End to the compiler: its first word (at
// `at`, as FirstNonBlank finds it), once '%' and ';' have cut the line and
// a NUL has ended it, is End in any case.
bool IsEndLine(std::string_view text, size_t at) {
  if (text.size() - at < 3 || (text[at] | 0x20) != 'e' || (text[at + 1] | 0x20) != 'n' ||
      (text[at + 2] | 0x20) != 'd')
    return false;
  if (at + 3 == text.size()) return true;
  const char next = text[at + 3];
  return next == ' ' || next == '\t' || next == '\n' || next == '%' || next == ';' ||
         next == '\0';
}
bool IsEndLine(std::string_view text) {
  return IsEndLine(text, FirstNonBlank(text));
}

// Whether a top-level line may open a section, an area or a division: its
// first word (at `at`) begins as one of those words does. Every other line
// is an unknown statement or a comment, which the look-up passes over.
bool MayMatterAtTop(std::string_view text, size_t at) {
  if (text.size() - at < 2) return false;
  const char second = static_cast<char>(text[at + 1] | 0x20);
  switch (text[at] | 0x20) {
    case 's':  // system, session, section
      return second == 'y' || second == 'e';
    case 'a':  // access
      return second == 'c';
    case 'e':  // equipment
      return second == 'q';
    case 'm':  // matrix, menu, msgarea
      return second == 'a' || second == 'e' || second == 's';
    case 'c':  // colour and its spellings
      return second == 'o';
    case 'l':  // language
      return second == 'a';
    case 'r':  // reader
      return second == 'e';
    case 'p':  // protocol
      return second == 'r';
    case 'f': {  // filearea, filedivisionbegin, filedivisionend
      constexpr std::string_view kFile = "file";
      if (text.size() - at < 6) return false;
      for (size_t i = 1; i < kFile.size(); ++i)
        if ((text[at + i] | 0x20) != kFile[i]) return false;
      const char fifth = static_cast<char>(text[at + 4] | 0x20);
      return fifth == 'd' || (fifth == 'a' && (text[at + 5] | 0x20) == 'r');
    }
    default:
      return false;
  }
}
bool MayMatterAtTop(std::string_view text) {
  return MayMatterAtTop(text, FirstNonBlank(text));
}

// The name a line gives when its first word is `keyword` (any case),
// else false. The line starts with a letter: no comment rule cuts it.
bool HeaderName(std::string_view text, std::string_view keyword, std::string_view* name) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  if (text.size() - at < keyword.size()) return false;
  for (size_t i = 0; i < keyword.size(); ++i)
    if ((text[at + i] | 0x20) != keyword[i]) return false;
  at += keyword.size();
  if (at < text.size() && !IsDelimiter(text[at])) return false;
  *name = Word(UpToNul(text.substr(at)), 1);
  return true;
}

template <size_t N>
bool OneOf(std::string_view word, const std::string_view (&words)[N]) {
  for (std::string_view w : words)
    if (Same(word, w)) return true;
  return false;
}

// Top-level words that open a section read to its End.
constexpr std::string_view kSections[] = {
    "system", "access",  "equipment", "matrix", "colour",   "color", "colours",
    "colors", "session", "language",  "reader", "protocol", "menu",  "section"};
// Top-level words the compiler takes on their own line.
constexpr std::string_view kSingleLines[] = {
    "include", "max20area",   "version14",        "version17",
    "app",     "application", "msgdivisionbegin", "msgdivisionend"};
constexpr std::string_view kAreaVerbs[] = {
    "acs",         "download", "upload",   "barricade", "filelist", "desc",
    "description", "type",     "menuname", "override",  "app",      "application"};
constexpr std::string_view kTypeWords[] = {
    "Slow",     "Staged",   "NoNew",    "CD",        "Hidden", "DateAuto", "DateManual",
    "DateList", "FreeTime", "FreeSize", "FreeBytes", "Free",   "NoIndex"};
constexpr std::string_view kOlderVerbs[] = {"fileaccess", "fileinfo", "filelist",
                                            "download", "upload"};

// The compiler's state machine, fed the lines as the platform reads them.
// With a wanted name it records that area alone and stops after it.
class Compiler {
 public:
  Compiler(AreaSyntax syntax, std::string_view wanted, CompiledFile* out)
      : syntax_(syntax), wanted_(wanted), out_(out) {}

  // One line without its LF, starting on editor line `line`. True when the
  // wanted area is complete and nothing more need be read.
  bool Line(std::string_view text, int line) {
    if (syntax_ == AreaSyntax::kArea) return OlderLine(text, line);
    // The look-up's fast way through the areas it does not want: only an
    // End closes them, and a line within one piece is all there is to look at.
    if (state_ == State::kOtherArea && text.size() <= kAreaPiece) {
      if (IsEndLine(text)) state_ = State::kTop;
      return false;
    }
    if (wanted_mode() && state_ == State::kTop && text.size() <= kTopPiece) {
      if (!MayMatterAtTop(text)) return false;
      // Another area's header, outside any division: passed over at once.
      if (std::string_view name; prefix_.empty() && HeaderName(text, "filearea", &name) &&
                                 !SameAreaName(name, wanted_)) {
        state_ = State::kOtherArea;
        return false;
      }
    }
    const bool no_cr = std::memchr(text.data(), '\r', text.size()) == nullptr;
    size_t at = 0;
    int piece_line = line;
    do {
      const size_t limit =
          state_ == State::kTop || state_ == State::kSection ? kTopPiece : kAreaPiece;
      const std::string_view piece = text.substr(at, limit);
      if (!wanted_mode() && at == 0 && text.size() > limit)
        out_->notes.push_back({LineNoteKind::kCutLine, line, line, limit});
      const std::string_view read = UpToNul(piece);
      const bool broken = at + piece.size() < text.size() || read.size() < piece.size();
      Piece(read, piece_line, at > 0, broken);
      if (done_) return true;
      // A lone CR inside the line moves the editor's count on.
      if (!no_cr)
        piece_line += static_cast<int>(std::count(piece.begin(), piece.end(), '\r'));
      at += piece.size();
    } while (at < text.size());
    return false;
  }

  void Finish() {
    if (state_ == State::kArea) done_ = true;
    if (!wanted_mode() && !prefix_.empty()) out_->open_division_line = division_line_;
  }

  bool done() const { return done_; }

  // The look-up's pass over a whole line that is no piece of a longer one
  // (`text` as the compiler reads it): true when the line changes nothing
  // the look-up is after, or only closes an area not wanted; false when it
  // must be read the whole way (Line).
  bool PassesOver(std::string_view text, size_t first) {
    if (syntax_ == AreaSyntax::kArea) {
      if (state_ == State::kArea) return false;
      if (first < text.size() && (text[first] | 0x20) == 'a') return false;
      if (state_ == State::kOtherArea && IsEndLine(text, first)) state_ = State::kTop;
      return true;
    }
    if (state_ == State::kOtherArea && text.size() <= kAreaPiece) {
      if (IsEndLine(text, first)) state_ = State::kTop;
      return true;
    }
    return state_ == State::kTop && text.size() <= kTopPiece &&
           !MayMatterAtTop(text, first);
  }

 private:
  enum class State { kTop, kArea, kOtherArea, kSection, kMsgArea };

  bool wanted_mode() const { return !wanted_.empty(); }

  void Unread(int line, UnreadKind kind, std::string_view word, int block_line = 0,
              std::string_view argument = {}) {
    if (!wanted_mode())
      out_->unread.push_back(
          {line, kind, std::string(word), std::string(argument), block_line});
  }

  void Piece(std::string_view text, int line, bool continued, bool broken) {
    switch (state_) {
      case State::kTop:
        return TopPiece(text, line);
      case State::kSection:
        if (Same(Word(text, 1), "end")) state_ = State::kTop;
        return;
      case State::kMsgArea:
      case State::kOtherArea: {
        char cut;
        if (Same(Word(StripAreaComment(text, &cut), 1), "end")) state_ = State::kTop;
        return;
      }
      case State::kArea:
        return AreaPiece(text, line, continued, broken);
    }
  }

  void OpenArea(std::string name, AreaSyntax syntax, int line) {
    CompiledArea area;
    area.name = std::move(name);
    area.syntax = syntax;
    area.first_line = area.last_line = line;
    out_->areas.push_back(std::move(area));
    state_ = State::kArea;
  }

  void TopPiece(std::string_view text, int line) {
    text = StripTopComment(text);
    const std::string_view word = Word(text, 1);
    if (word.empty()) return;
    if (Same(word, "filearea")) {
      const std::string_view name = Word(text, 2);
      if (name.find('.') != std::string_view::npos)
        Unread(line, UnreadKind::kDotInName, name);
      std::string full = prefix_ + std::string(name);
      if (wanted_mode() && !SameAreaName(full, wanted_)) {
        state_ = State::kOtherArea;
        return;
      }
      OpenArea(std::move(full), AreaSyntax::kFileArea, line);
    } else if (Same(word, "filedivisionbegin")) {
      const std::string_view name = Word(text, 2);
      if (name.find('.') != std::string_view::npos)
        Unread(line, UnreadKind::kDotInName, name);
      if (prefix_.empty()) division_line_ = line;
      prefix_ += std::string(name) + ".";
    } else if (Same(word, "filedivisionend")) {
      if (prefix_.empty()) {
        Unread(line, UnreadKind::kDivisionEnd, word);
        return;
      }
      prefix_.pop_back();
      const size_t dot = prefix_.rfind('.');
      prefix_.resize(dot == std::string::npos ? 0 : dot + 1);
    } else if (Same(word, "msgarea")) {
      state_ = State::kMsgArea;
    } else if (OneOf(word, kSections)) {
      state_ = State::kSection;
    } else if (!OneOf(word, kSingleLines)) {
      Unread(line, UnreadKind::kUnknown, word, 0, Word(text, 2));
    }
  }

  void AreaPiece(std::string_view text, int line, bool continued, bool broken) {
    CompiledArea& area = out_->areas.back();
    char cut;
    text = StripAreaComment(text, &cut);
    const std::string_view word = Word(text, 1);
    if (word.empty()) return;
    area.last_line = line;
    if (OneOf(word, kAreaVerbs)) {
      area.statements.push_back({line, std::string(word),
                                 std::string(RestFromSecondWord(text)), cut, continued,
                                 broken});
      if (Same(word, "type")) {
        for (int w = 2; w <= kParseWords; ++w) {
          const std::string_view type = Word(text, w);
          if (type.empty()) break;
          if (!OneOf(type, kTypeWords))
            Unread(line, UnreadKind::kUnknownType, type, area.first_line);
        }
      } else if ((Same(word, "barricade") || Same(word, "menuname")) &&
                 Word(text, 3).empty()) {
        Unread(line, UnreadKind::kTwoArguments, word, area.first_line);
      }
    } else if (Same(word, "end")) {
      area.ended = true;
      state_ = State::kTop;
      if (wanted_mode()) done_ = true;
    } else if (Same(word, "filearea")) {
      Unread(line, UnreadKind::kHeaderInBlock, word, area.first_line, Word(text, 2));
    } else {
      Unread(line, UnreadKind::kUnknown, word, area.first_line);
    }
  }

  // The older syntax, as the look-up has always read it: whole lines, a
  // block from its Area header to its End or the next header.
  bool OlderLine(std::string_view text, int line) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // Passing over an area not wanted: only its End and the next header count.
    if (wanted_mode() && state_ != State::kArea) {
      if (std::string_view name; HeaderName(text, "area", &name)) {
        if (!SameAreaName(name, wanted_)) {
          state_ = State::kOtherArea;
          return false;
        }
      } else if (state_ == State::kOtherArea) {
        if (IsEndLine(text)) state_ = State::kTop;
        return false;
      }
    }
    text = UpToNul(text);
    char cut;
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos || text[first] == '%' || text[first] == ';')
      return false;
    text = StripAreaComment(text, &cut);
    const std::string_view word = Word(text, 1);
    if (word.empty()) return false;
    if (Same(word, "area")) {
      if (state_ == State::kArea && wanted_mode()) return done_ = true;
      const std::string_view name = Word(text, 2);
      if (wanted_mode() && !SameAreaName(name, wanted_)) {
        state_ = State::kOtherArea;
        return false;
      }
      OpenArea(std::string(name), AreaSyntax::kArea, line);
      return false;
    }
    if (state_ == State::kOtherArea) {
      if (Same(word, "end")) state_ = State::kTop;
      return false;
    }
    if (state_ != State::kArea) {
      Unread(line, UnreadKind::kUnknown, word);
      return false;
    }
    CompiledArea& area = out_->areas.back();
    area.last_line = line;
    if (Same(word, "end")) {
      area.ended = true;
      state_ = State::kTop;
      return done_ = wanted_mode();
    }
    if (OneOf(word, kOlderVerbs)) {
      std::string_view value = RestFromSecondWord(text);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
      area.statements.push_back(
          {line, std::string(word), std::string(value), cut, false, false});
    } else {
      Unread(line, UnreadKind::kUnknown, word, area.first_line);
    }
    return false;
  }

  AreaSyntax syntax_;
  std::string_view wanted_;
  CompiledFile* out_;
  State state_ = State::kTop;
  std::string prefix_;  // the open divisions' names, each with its dot
  int division_line_ = 0;
  bool done_ = false;
};

// Cuts the next line (without its LF) from bytes as the platform reads
// them. DOS and OS/2: the CR of a CR LF goes, a 1Ah ends the file.
struct LineCutter {
  BbsPlatform platform;
  bool ended = false;  // a 1Ah was met
  // Where the next 1Ah lies in the bytes last looked at, searched once for
  // all their lines.
  const char* searched = nullptr;
  size_t searched_size = 0;
  size_t mark = std::string_view::npos;

  // Where reading ends in the bytes from `at` on: their end, or a 1Ah on
  // DOS and OS/2.
  size_t End(std::string_view bytes, size_t at) {
    if (ended) return at;
    if (platform == BbsPlatform::kUnix) return bytes.size();
    if (bytes.data() != searched || bytes.size() != searched_size ||
        (mark != std::string_view::npos && mark < at)) {
      searched = bytes.data();
      searched_size = bytes.size();
      mark = bytes.find('\x1a', at);
    }
    return std::min(mark, bytes.size());
  }

  // False when no line is left; with `more_to_come`, also when the bytes
  // end inside a line, which is then left for the next call.
  bool Next(std::string_view bytes, size_t* at, std::string_view* line, bool* has_lf,
            bool more_to_come = false) {
    if (ended || *at >= bytes.size()) return false;
    const char* start = bytes.data() + *at;
    const size_t left = bytes.size() - *at;
    const void* lf = std::memchr(start, '\n', left);
    if (lf == nullptr && more_to_come) return false;
    const size_t length =
        lf == nullptr ? left : static_cast<size_t>(static_cast<const char*>(lf) - start);
    *line = std::string_view(start, length);
    *has_lf = lf != nullptr;
    if (platform != BbsPlatform::kUnix) {
      End(bytes, *at);
      if (mark < *at + length) {
        *line = line->substr(0, mark - *at);
        *has_lf = false;
        ended = true;
      } else if (*has_lf && !line->empty() && line->back() == '\r') {
        line->remove_suffix(1);
      }
    }
    *at += length + (lf != nullptr ? 1 : 0);
    return true;
  }
};

// Whether the bytes hold a CR that no LF follows: one pass over a block,
// instead of a search in every line of it.
bool LoneCrIn(std::string_view bytes) {
  if (bytes.empty()) return false;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t last = bytes.size() - 1;
  // Byte-wide flags ORed together, a stretch at a time: a loop without a
  // branch inside, which the C++ compiler turns into one over many bytes
  // at once, and a lone CR ends it early.
  constexpr size_t kStretch = 4096;
  for (size_t from = 0; from < last; from += kStretch) {
    const size_t to = std::min(last, from + kStretch);
    unsigned char lone = 0;
    for (size_t i = from; i < to; ++i)
      lone |= static_cast<unsigned char>((p[i] == '\r') & (p[i + 1] != '\n'));
    if (lone != 0) return true;
  }
  return p[last] == '\r';
}

// The editor lines a line read by the BBS takes: one, and one more for
// each lone CR in it (on DOS the CR of its CR LF is already gone).
int EditorLinesOf(std::string_view line, bool has_lf, BbsPlatform platform) {
  int lines = 1;
  const char* at = line.data();
  const char* const end = at + line.size();
  while (const void* cr = std::memchr(at, '\r', static_cast<size_t>(end - at))) {
    at = static_cast<const char*>(cr) + 1;
    const bool pairs_with_lf = has_lf && at == end && platform == BbsPlatform::kUnix;
    if (!pairs_with_lf) ++lines;
  }
  return lines;
}

void NoteBytes(std::string_view line, bool has_lf, int number, BbsPlatform platform,
               CompiledFile* file) {
  const int lines = EditorLinesOf(line, has_lf, platform);
  // A CR that ends the last line without LF is a line end to the editor
  // and a byte of the line to the BBS: no lines are joined by it.
  const bool trailing_lone_cr = !has_lf && !line.empty() && line.back() == '\r';
  if (lines - (trailing_lone_cr ? 1 : 0) > 1)
    file->notes.push_back({LineNoteKind::kLoneCr, number,
                           number + lines - 1 - (trailing_lone_cr ? 1 : 0), 0});
  if (platform == BbsPlatform::kUnix && has_lf && !line.empty() && line.back() == '\r')
    file->notes.push_back(
        {LineNoteKind::kCrKept, number + lines - 1, number + lines - 1, 0});
  if (line.find('\0') != std::string_view::npos)
    file->notes.push_back({LineNoteKind::kNul, number, number + lines - 1, 0});
}

// The lines an editor shows: each LF, CR LF and lone CR ends one, and a
// last line without an end counts when it holds something.
int EditorLineCount(std::string_view bytes) {
  int lines = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n' ||
        (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
      ++lines;
  }
  if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r') ++lines;
  return lines;
}

void SortByLine(CompiledFile* file) {
  std::stable_sort(
      file->unread.begin(), file->unread.end(),
      [](const UnreadStatement& a, const UnreadStatement& b) { return a.line < b.line; });
  std::stable_sort(
      file->notes.begin(), file->notes.end(),
      [](const LineNote& a, const LineNote& b) { return a.first_line < b.first_line; });
}

bool StartsWithFileAreaWord(std::string_view line) {
  size_t first = 0;
  while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
  constexpr std::string_view kStart = "filear";
  if (line.size() - first < kStart.size()) return false;
  for (size_t i = 0; i < kStart.size(); ++i)
    if ((line[first + i] | 0x20) != kStart[i]) return false;
  const std::string_view word = Word(StripTopComment(UpToNul(line)), 1);
  return word.size() == 8 && Same(word, "filearea");
}

}  // namespace

BbsPlatform BbsPlatformOf(std::string_view platform_line) {
  if (platform_line == "UNX") return BbsPlatform::kUnix;
  if (platform_line == "OS2") return BbsPlatform::kOs2;
  return BbsPlatform::kDos;
}

BbsPlatform CurrentBbsPlatform() {
  return BbsPlatformOf(settings::ToolParameters().Platform);
}

bool SameAreaName(std::string_view a, std::string_view b) {
  return Same(a, b);
}

const CompiledStatement* CompiledArea::Find(std::string_view keyword) const {
  const CompiledStatement* found = nullptr;
  for (const CompiledStatement& statement : statements)
    if (Same(statement.keyword, keyword) ||
        (Same(keyword, "desc") && Same(statement.keyword, "description")))
      found = &statement;
  return found;
}

std::string CompiledArea::PathValue(std::string_view keyword,
                                    BbsPlatform platform) const {
  const CompiledStatement* statement = Find(keyword);
  if (statement == nullptr) return "";
  std::string value = statement->value;
  while (!value.empty() && value.back() == ' ') value.pop_back();
  const char separator = platform == BbsPlatform::kUnix ? '/' : '\\';
  if (value.empty() || value.back() != separator) value += separator;
  return value;
}

std::string CompiledArea::Value(std::string_view keyword) const {
  const CompiledStatement* statement = Find(keyword);
  return statement == nullptr ? "" : statement->value;
}

bool CompiledArea::HasType(std::string_view word) const {
  for (const CompiledStatement& statement : statements) {
    if (!Same(statement.keyword, "type")) continue;
    for (int w = 1; w < kParseWords; ++w) {
      const std::string_view type = Word(statement.value, w);
      if (type.empty()) break;
      if (Same(type, word)) return true;
    }
  }
  return false;
}

bool CompiledArea::Slow() const {
  return HasType("CD") || HasType("Slow");
}

const CompiledArea* CompiledFile::Find(std::string_view name) const {
  for (const CompiledArea& area : areas)
    if (SameAreaName(area.name, name)) return &area;
  return nullptr;
}

AreaSyntax SyntaxOfBytes(std::string_view bytes, BbsPlatform platform) {
  if (platform == BbsPlatform::kUnix) return AreaSyntax::kFileArea;
  LineCutter cutter{platform};
  size_t at = 0;
  std::string_view line;
  bool has_lf;
  while (cutter.Next(bytes, &at, &line, &has_lf))
    if (StartsWithFileAreaWord(line)) return AreaSyntax::kFileArea;
  return AreaSyntax::kArea;
}

CompiledFile CompileFileAreas(std::string_view bytes, BbsPlatform platform) {
  CompiledFile file;
  file.syntax = SyntaxOfBytes(bytes, platform);
  Compiler compiler(file.syntax, {}, &file);
  LineCutter cutter{platform};
  size_t at = 0;
  std::string_view line;
  bool has_lf;
  int number = 1;
  while (cutter.Next(bytes, &at, &line, &has_lf)) {
    NoteBytes(line, has_lf, number, platform, &file);
    compiler.Line(line, number);
    if (cutter.ended) {
      // The line the 1Ah stands in: as far as it an editor counts.
      const int at_mark = number + EditorLinesOf(line, false, platform) - 1;
      file.notes.push_back({LineNoteKind::kEndOfFile, at_mark, at_mark, 0});
    }
    number += EditorLinesOf(line, has_lf, platform);
  }
  compiler.Finish();
  file.line_count = EditorLineCount(bytes);
  SortByLine(&file);
  return file;
}

int FindCompiledArea(dos::File& file, std::string_view name, BbsPlatform platform,
                     CompiledArea* area, bool* found) {
  *found = false;
  *area = CompiledArea{};
  // Both readings run side by side: a FileArea header anywhere makes the
  // file one of Maximus 3, whose reading then counts; until one is met the
  // older one's is kept as well.
  CompiledFile newer, older;
  Compiler newer_compiler(AreaSyntax::kFileArea, name, &newer);
  Compiler older_compiler(AreaSyntax::kArea, name, &older);
  bool file_area = platform == BbsPlatform::kUnix;
  LineCutter cutter{platform};
  // The file is read in large blocks into one buffer: bytes [0, filled)
  // are read, from `at` on not yet looked at. It grows only for a line
  // longer than itself.
  constexpr size_t kBlock = 64 * 1024;
  std::string buffer(kBlock, '\0');
  size_t filled = 0;
  size_t at = 0;
  // Whether the bytes read hold a CR that is not one of a CR LF: only then
  // need each line be searched for one.
  bool lone_cr = false;
  int number = 1;
  bool end_of_data = false;
  int code = dos::kOk;
  while (!newer_compiler.done()) {
    const std::string_view bytes(buffer.data(), filled);
    // The lines both readings pass over, a whole line of one piece at a
    // time without a lone CR: the rest of the file mostly.
    for (const size_t end = cutter.End(bytes, at); at < end;) {
      const char* start = bytes.data() + at;
      const void* lf = std::memchr(start, '\n', end - at);
      if (lf == nullptr) break;
      const std::string_view whole(
          start, static_cast<size_t>(static_cast<const char*>(lf) - start));
      std::string_view body = whole;
      if (!body.empty() && body.back() == '\r') body.remove_suffix(1);
      if (lone_cr && std::memchr(body.data(), '\r', body.size()) != nullptr) break;
      const std::string_view read = platform == BbsPlatform::kUnix ? whole : body;
      // Both readings look first at the same byte: a blank or tab skipped
      // in one is skipped in the other.
      const size_t first = FirstNonBlank(body);
      if (!newer_compiler.PassesOver(read, first)) break;
      if (!file_area && !older_compiler.done() &&
          !older_compiler.PassesOver(body, first)) {
        // The older reading must see the line: the newer one has passed it.
        older_compiler.Line(read, number);
        at += whole.size() + 1;
        ++number;
        continue;
      }
      at += whole.size() + 1;
      ++number;
    }
    std::string_view line;
    bool has_lf;
    if (!cutter.Next(bytes, &at, &line, &has_lf, !end_of_data)) {
      if (end_of_data || cutter.ended) break;
      // A whole line must be in the buffer, unless the file ends first.
      std::memmove(buffer.data(), buffer.data() + at, filled - at);
      filled -= at;
      at = 0;
      if (filled == buffer.size()) buffer.resize(buffer.size() * 2);
      size_t got = 0;
      code = dos::Read(file, buffer.data() + filled, buffer.size() - filled, &got);
      // A CR at the end of what is read may yet be one of a CR LF; it is
      // taken as lone, which costs only the search.
      lone_cr = LoneCrIn(std::string_view(buffer.data(), filled + got));
      filled += got;
      cutter.searched = nullptr;  // new bytes: the 1Ah is looked for again
      if (code != dos::kOk) break;
      if (got == 0) end_of_data = true;
      continue;
    }
    if (!file_area && StartsWithFileAreaWord(line)) file_area = true;
    newer_compiler.Line(line, number);
    if (!file_area && !older_compiler.done()) older_compiler.Line(line, number);
    number += EditorLinesOf(line, has_lf, platform);
  }
  newer_compiler.Finish();
  if (code != dos::kOk) return code;
  const CompiledFile& counted = file_area ? newer : older;
  if (!counted.areas.empty()) {
    *area = counted.areas.front();
    *found = true;
  }
  return dos::kOk;
}

int FileAreaSyntaxOf(std::string_view dos_path, AreaSyntax* syntax) {
  *syntax = AreaSyntax::kArea;
  std::string bytes;
  if (int code = ReadWholeFile(dos_path, &bytes); code != dos::kOk) return code;
  *syntax = SyntaxOfBytes(bytes, CurrentBbsPlatform());
  return dos::kOk;
}

}  // namespace fileareas
