#include "areas/control_file.h"

#include <cctype>
#include <optional>

#include "platform/text/cp437.h"

namespace areas {
namespace {
using namespace platform::literals;

// The compiler reads a line of a block into 120 bytes (its path length, the
// same in the Unix port), a line at the top level into 255; one byte of
// each holds the string's end.
constexpr size_t kBlockLineLimit = 119;
constexpr size_t kTopLineLimit = 254;

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

bool Same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

bool IsDelimiter(char c) {
  return c == ' ' || c == '\t';
}

// The n-th word (1-based) of a line, words parted by blanks and tabs.
std::string_view Word(std::string_view line, int n, size_t* start = nullptr) {
  size_t at = 0;
  for (int i = 1;; ++i) {
    while (at < line.size() && IsDelimiter(line[at])) ++at;
    if (at == line.size()) return {};
    size_t end = at;
    while (end < line.size() && !IsDelimiter(line[end])) ++end;
    if (i == n) {
      if (start != nullptr) *start = at;
      return line.substr(at, end - at);
    }
    at = end;
  }
}

// The rest of the line from its second word on, without the blanks at its
// end: the value of a statement.
std::string ValueOf(std::string_view line) {
  size_t start = 0;
  if (Word(line, 2, &start).empty()) return "";
  std::string_view value = line.substr(start);
  while (!value.empty() && IsDelimiter(value.back())) value.remove_suffix(1);
  return std::string(value);
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

// The top level's comment rule: before the first letter, a punctuation
// mark makes the rest of the line a comment (digits, blanks and other
// bytes are passed).
std::string_view StripTopComment(std::string_view line) {
  for (size_t i = 0; i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (std::isalpha(c)) break;
    if (std::ispunct(c)) return line.substr(0, i);
  }
  return line;
}

// A block's comment rule: '%' cuts the line, then ';'.
std::string_view StripBlockComment(std::string_view line, char* cut_at) {
  *cut_at = 0;
  if (size_t at = line.find('%'); at != std::string_view::npos) {
    line = line.substr(0, at);
    *cut_at = '%';
  }
  if (size_t at = line.find(';'); at != std::string_view::npos) {
    line = line.substr(0, at);
    *cut_at = ';';
  }
  return line;
}

// First words that open or are something at the compiler's top level, so
// that a filearea.ctl holding them is no fault of the compiler's: sections
// with a body (read to their End), and single-line statements.
constexpr std::string_view kSectionsWithBody[] = {
    "system",  "access",   "matrix", "colour",   "color", "colours", "colors",
    "session", "language", "reader", "protocol", "menu",  "section", "msgarea"};
constexpr std::string_view kSingleLines[] = {
    "equipment", "version17", "version14",        "app",           "application",
    "include",   "max20area", "msgdivisionbegin", "msgdivisionend"};

template <size_t N>
bool OneOf(std::string_view word, const std::string_view (&words)[N]) {
  for (std::string_view w : words)
    if (Same(word, w)) return true;
  return false;
}

constexpr std::string_view kNewerKeywords[] = {
    "acs",         "download", "upload",   "barricade", "filelist", "desc",
    "description", "type",     "menuname", "override",  "app",      "application"};
constexpr std::string_view kTypeValues[] = {
    "Slow",     "Staged",   "NoNew",    "CD",        "Hidden", "DateAuto", "DateManual",
    "DateList", "FreeTime", "FreeSize", "FreeBytes", "Free",   "NoIndex"};
constexpr std::string_view kOlderKeywords[] = {"fileaccess", "fileinfo", "filelist",
                                               "download", "upload"};

class Reader {
 public:
  Reader(HostKind host, ControlFile* file) : host_(host), file_(file) {}

  void ReadNewer(const std::vector<TextLine>& lines) {
    for (const TextLine& line : lines) {
      const std::string text = LineAsRead(line);
      CheckLength(line, text, open_area_ ? kBlockLineLimit : kTopLineLimit);
      // The compiler reads a line in pieces of its buffer's size, and each
      // piece is a line to it: the rest of a long line is a statement of
      // its own.
      size_t at = 0;
      do {
        const size_t limit = open_area_ ? kBlockLineLimit : kTopLineLimit;
        const std::string piece = text.substr(at, limit);
        at += limit;
        if (open_area_) {
          BlockLine(line.number, piece);
        } else if (in_section_) {
          if (Same(Word(piece, 1), "end")) in_section_ = false;
        } else {
          TopLine(line.number, piece);
        }
      } while (at < text.size());
    }
    CloseUnended();
  }

  void ReadOlder(const std::vector<TextLine>& lines) {
    for (const TextLine& line : lines) {
      std::string text = LineAsRead(line);
      size_t first = text.find_first_not_of(" \t");
      if (first == std::string::npos || text[first] == '%' || text[first] == ';')
        continue;
      char cut = 0;
      std::string_view statement = StripBlockComment(text, &cut);
      std::string_view keyword = Word(statement, 1);
      if (Same(keyword, "area")) {
        CloseUnended();
        OpenArea(line.number, Word(statement, 2));
        NoteCut(line.number, keyword, cut);
      } else if (!open_area_) {
        Add(line.number, "Anweisung "_cp + Quoted(keyword) +
                             " außerhalb eines Blocks: SILT kennt sie dort nicht"_cp);
      } else if (Same(keyword, "end")) {
        EndArea(line.number);
      } else if (OneOf(keyword, kOlderKeywords)) {
        Keep(line.number, keyword, statement, cut);
      } else {
        Add(line.number, "Unbekannte Anweisung "_cp + Quoted(keyword) +
                             " im Block der älteren Syntax"_cp);
      }
    }
    CloseUnended();
  }

 private:
  // The line as the compiler gets it: up to a NUL byte (C strings end
  // there), and on the Unix port with the CR that only the LF follows.
  std::string LineAsRead(const TextLine& line) {
    std::string text(line.text);
    if (host_ == HostKind::kUnix &&
        (line.end == LineEnd::kCrLf || line.end == LineEnd::kCr))
      text += '\r';
    if (size_t nul = text.find('\0'); nul != std::string::npos) {
      Add(line.number, "NUL-Byte in der Zeile: der Compiler liest sie nur bis dorthin");
      text.resize(nul);
    }
    return text;
  }

  void CheckLength(const TextLine& line, const std::string& text, size_t limit) {
    if (text.size() <= limit) return;
    Add(line.number, "Zeile länger als "_cp + std::to_string(limit) +
                         " Zeichen: der Compiler liest sie in Stücken"_cp);
  }

  void TopLine(size_t number, const std::string& text) {
    std::string_view line = StripTopComment(text);
    std::string_view word = Word(line, 1);
    if (word.empty()) return;
    if (Same(word, "filearea")) {
      OpenArea(number, Word(line, 2));
    } else if (Same(word, "filedivisionbegin")) {
      std::string name(Word(line, 2));
      divisions_.push_back(name);
    } else if (Same(word, "filedivisionend")) {
      if (divisions_.empty())
        Add(number, "FileDivisionEnd ohne FileDivisionBegin");
      else
        divisions_.pop_back();
    } else if (Same(word, "area")) {
      Add(number, "Block "_cp +
                      Quoted(std::string(word) + " " + std::string(Word(line, 2))) +
                      " der älteren Syntax in einer Datei der neueren Syntax: "
                      "Maximus 3 kennt ihn nicht"_cp);
    } else if (OneOf(word, kSectionsWithBody)) {
      in_section_ = true;
    } else if (!OneOf(word, kSingleLines)) {
      Add(number,
          "Unbekannte Anweisung "_cp + Quoted(word) + " außerhalb eines Blocks"_cp);
    }
  }

  void BlockLine(size_t number, const std::string& text) {
    char cut = 0;
    std::string_view line = StripBlockComment(text, &cut);
    std::string_view keyword = Word(line, 1);
    if (keyword.empty()) return;
    Area& area = file_->areas.back();
    area.last_line = number;
    if (OneOf(keyword, kNewerKeywords)) {
      Keep(number, keyword, line, cut);
      if (Same(keyword, "type")) {
        for (int w = 2; !Word(line, w).empty(); ++w)
          if (!OneOf(Word(line, w), kTypeValues))
            Add(number, "Unbekannter Typ "_cp + Quoted(Word(line, w)) + " bei Type");
      } else if (Same(keyword, "barricade") && Word(line, 3).empty()) {
        Add(number, "Barricade braucht zwei Angaben: Menü und Datei"_cp);
      }
    } else if (Same(keyword, "end")) {
      EndArea(number);
    } else if (Same(keyword, "filearea")) {
      Add(number,
          "Unbekannte Anweisung "_cp + Quoted(keyword) + ": der Block " +
              Quoted(area.name) + " aus Zeile " + std::to_string(area.header_line) +
              " hat kein End davor, Maximus liest die Zeilen bis zum nächsten End als Teil von ihm"_cp);
    } else {
      Add(number,
          "Unbekannte Anweisung "_cp + Quoted(keyword) + ": Maximus 3 kennt sie nicht");
    }
  }

  void OpenArea(size_t number, std::string_view name) {
    Area area;
    for (const std::string& division : divisions_) area.name += division + ".";
    area.name += std::string(name);
    area.header_line = number;
    area.last_line = number;
    if (name.empty()) Add(number, "Block ohne Bereichsnamen");
    file_->areas.push_back(area);
    open_area_ = true;
  }

  void EndArea(size_t number) {
    Area& area = file_->areas.back();
    area.ended = true;
    area.last_line = number;
    open_area_ = false;
  }

  void CloseUnended() {
    if (!open_area_) return;
    const Area& area = file_->areas.back();
    Add(area.header_line, "Block "_cp + Quoted(area.name) + " ohne End");
    open_area_ = false;
  }

  void Keep(size_t number, std::string_view keyword, std::string_view line, char cut) {
    file_->areas.back().statements.push_back(
        {number, std::string(keyword), ValueOf(line)});
    file_->areas.back().last_line = number;
    NoteCut(number, keyword, cut);
  }

  // A '%' or ';' behind a statement: the BBS cuts the value there.
  void NoteCut(size_t number, std::string_view keyword, char cut) {
    if (cut == 0) return;
    Add(number, Quoted(std::string(1, cut)) + " im Wert von " + std::string(keyword) +
                    ": Maximus liest ihn nur bis dort");
  }

  void Add(size_t number, std::string text) {
    file_->findings.push_back({number, std::move(text)});
  }

  HostKind host_;
  ControlFile* file_;
  bool open_area_ = false;
  bool in_section_ = false;
  std::vector<std::string> divisions_;
};

bool HasNewerHeader(const std::vector<TextLine>& lines) {
  for (const TextLine& line : lines)
    if (Same(Word(StripTopComment(line.text), 1), "filearea")) return true;
  return false;
}

void AddDuplicateFindings(ControlFile* file) {
  const std::vector<Area>& areas = file->areas;
  for (size_t i = 0; i < areas.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (!SameAreaName(areas[i].name, areas[j].name)) continue;
      const std::string first_line = std::to_string(areas[j].header_line);
      file->findings.push_back(
          {areas[i].header_line,
           "Bereich "_cp + Quoted(areas[i].name) + " gibt es schon in Zeile " +
               first_line +
               " (Groß- und Kleinschreibung zählen nicht): Maximus nimmt den Block aus "
               "Zeile "_cp +
               first_line});
      break;
    }
  }
}

}  // namespace

const Statement* Area::Find(std::string_view keyword) const {
  const Statement* found = nullptr;
  for (const Statement& statement : statements)
    if (Same(statement.keyword, keyword)) found = &statement;
  return found;
}

bool SameAreaName(std::string_view a, std::string_view b) {
  return Same(a, b);
}

ControlFile ReadControlFile(std::string_view bytes, HostKind host) {
  ControlFile file;
  const std::vector<TextLine> lines = SplitLines(bytes);
  file.line_count = lines.size();
  Reader reader(host, &file);
  if (HasNewerHeader(lines)) {
    file.syntax = Syntax::kNewer;
    reader.ReadNewer(lines);
  } else {
    reader.ReadOlder(lines);
  }
  AddDuplicateFindings(&file);
  AddLineEndFindings(lines, host == HostKind::kUnix, &file.findings);
  SortByLine(&file.findings);
  return file;
}

void AddLineEndFindings(const std::vector<TextLine>& lines, bool every_cr,
                        std::vector<Finding>* findings) {
  const LineEnd style = FileStyle(lines);
  for (const TextLine& line : lines) {
    if (line.end == LineEnd::kNone || line.end == LineEnd::kLf) {
      if (line.end == LineEnd::kLf && !every_cr && style != LineEnd::kLf &&
          style != LineEnd::kNone)
        findings->push_back({line.number,
                             "Zeile endet mit LF allein in einer Datei mit CR LF: "
                             "gemischte Zeilenenden"});
      continue;
    }
    if (every_cr) {
      findings->push_back(
          {line.number,
           "CR am Zeilenende: die Unix-Version von Maximus behält es im Wert"_cp});
    } else if (style == LineEnd::kLf) {
      findings->push_back({line.number, "CR in einer Datei mit LF-Zeilenenden"});
    } else if (line.end != style) {
      findings->push_back(
          {line.number,
           line.end == LineEnd::kCr
               ? "Zeile endet mit CR allein: gemischte Zeilenenden"
               : "Zeile endet mit CR LF in einer Datei mit CR allein: gemischte "
                 "Zeilenenden"});
    }
  }
}

}  // namespace areas
