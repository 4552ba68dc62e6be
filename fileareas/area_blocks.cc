// Reading the area blocks of filearea.ctl, as the BBS's compiler does: line
// by line, a block from its header to its End line or the next header.
#include "fileareas/area_blocks.h"

#include <algorithm>

namespace fileareas {
namespace dos = platform::dos;

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The text from `at` on without its leading blanks and tabs.
std::string_view SkipBlanks(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  return text.substr(at);
}

// The first word of a text that starts with no blank, and what follows it.
std::string_view FirstWord(std::string_view text, std::string_view* rest) {
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  *rest = text.substr(end);
  return text.substr(0, end);
}

bool IsComment(std::string_view text) {
  return !text.empty() && (text[0] == '%' || text[0] == ';');
}

// A statement line: false for a blank or comment line.
bool ParseStatement(std::string_view line, int number, AreaStatement* statement) {
  statement->line = number;
  statement->cut = line.size() > kAreaLineLimit;
  line = line.substr(0, kAreaLineLimit);
  line = line.substr(0, line.find_first_of("%;"));
  line = SkipBlanks(line);
  if (line.empty()) return false;
  std::string_view rest;
  statement->keyword = FirstWord(line, &rest);
  rest = SkipBlanks(rest);
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  statement->value = rest;
  return true;
}

// One more than the limit, so that a longer line shows as cut.
constexpr size_t kReadLimit = kAreaLineLimit + 1;

int ReadLine(AreaBlockReader& reader, std::string_view* line) {
  ++reader.line;
  return dos::ReadTextLineView(reader.text, kReadLimit, line);
}

}  // namespace

// Keywords are ASCII.
bool SameKeyword(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char x, char y) { return lower(x) == lower(y); });
}

const AreaStatement* AreaDefinition::Find(std::string_view keyword) const {
  const AreaStatement* found = nullptr;
  for (const AreaStatement& statement : statements)
    if (SameKeyword(statement.keyword, keyword)) found = &statement;
  return found;
}

bool IsAreaHeader(std::string_view line, AreaSyntax* syntax,
                  std::string_view* number_word) {
  line = SkipBlanks(line);
  if (IsComment(line)) return false;
  std::string_view rest;
  const std::string_view first = FirstWord(line, &rest);
  if (SameKeyword(first, "Area")) {
    *syntax = AreaSyntax::kArea;
  } else if (SameKeyword(first, "FileArea")) {
    *syntax = AreaSyntax::kFileArea;
  } else {
    return false;
  }
  *number_word = FirstWord(SkipBlanks(rest), &rest);
  return true;
}

int OpenAreaBlocks(std::string_view path, AreaBlockReader* reader) {
  *reader = AreaBlockReader{};
  return dos::OpenText(path, &reader->text);
}

int CloseAreaBlocks(AreaBlockReader& reader) {
  return dos::CloseText(reader.text);
}

int ReadNextAreaBlock(AreaBlockReader& reader, AreaDefinition* block, bool* found,
                      std::string_view number_word) {
  *found = false;
  for (;;) {
    // The next header: one the last block ended at, or the next one read.
    std::string_view line;
    AreaSyntax syntax;
    std::string_view word;
    if (reader.has_header) {
      reader.has_header = false;
      line = reader.header;
      IsAreaHeader(line, &syntax, &word);
    } else {
      do {
        // A header of the wanted area holds its number word.
        if (!number_word.empty())
          reader.line +=
              static_cast<int>(dos::SkipTextLinesWithout(reader.text, number_word));
        if (dos::TextAtEnd(reader.text)) return reader.text.pending_error;
        if (int code = ReadLine(reader, &line); code != dos::kOk) return code;
      } while (!IsAreaHeader(line, &syntax, &word));
    }
    // Another area's block: its lines are met again on the way to the next
    // header, and are no statements of a block that is wanted.
    if (!number_word.empty() && word != number_word) continue;

    *block = AreaDefinition{};
    block->number_word = word;
    block->syntax = syntax;
    block->first_line = reader.line;
    block->last_line = reader.line;
    *found = true;
    while (!dos::TextAtEnd(reader.text)) {
      if (int code = ReadLine(reader, &line); code != dos::kOk) return code;
      std::string_view next_word;
      if (IsAreaHeader(line, &syntax, &next_word)) {
        reader.has_header = true;
        reader.header = line;
        return dos::kOk;
      }
      block->last_line = reader.line;
      AreaStatement statement;
      if (!ParseStatement(line, reader.line, &statement)) continue;
      if (SameKeyword(statement.keyword, "End")) {
        block->ended = true;
        return dos::kOk;
      }
      block->statements.push_back(std::move(statement));
    }
    return reader.text.pending_error;
  }
}

int ReadAreaBlocks(std::string_view path, std::vector<AreaDefinition>* blocks) {
  blocks->clear();
  AreaBlockReader reader;
  if (int code = OpenAreaBlocks(path, &reader); code != dos::kOk) return code;
  AreaDefinition block;
  bool found = true;
  int code = dos::kOk;
  while (code == dos::kOk && found) {
    code = ReadNextAreaBlock(reader, &block, &found);
    if (code == dos::kOk && found) blocks->push_back(std::move(block));
  }
  const int closed = CloseAreaBlocks(reader);
  return code != dos::kOk ? code : closed;
}

int FileAreaSyntaxOf(std::string_view path, AreaSyntax* syntax) {
  *syntax = AreaSyntax::kArea;
  dos::TextReader reader;
  if (int code = dos::OpenText(path, &reader); code != dos::kOk) return code;
  bool file_area = false;
  int code = dos::kOk;
  while (code == dos::kOk && !dos::TextAtEnd(reader)) {
    std::string_view line, word;
    AreaSyntax header;
    code = dos::ReadTextLineView(reader, kReadLimit, &line);
    if (code != dos::kOk || !IsAreaHeader(line, &header, &word)) continue;
    // One block of the older syntax is enough: the file stays in it.
    if (header == AreaSyntax::kArea) {
      file_area = false;
      break;
    }
    file_area = true;
  }
  const int closed = dos::CloseText(reader);
  if (code == dos::kOk && closed == dos::kOk && file_area)
    *syntax = AreaSyntax::kFileArea;
  return code != dos::kOk ? code : closed;
}

}  // namespace fileareas
