// FB's reading of a file list, record by record, with its continuation
// rule and its look-up of a listed name.
#include "fileareas/fb_list.h"

#include <cstring>

namespace fileareas {
namespace {

constexpr size_t kRecordLimit = 1024;

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsListDelimiter(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

struct Record {
  std::string text;  // as FB has it: up to a NUL, the trailing CR gone
  int line = 0;
};

// Counts an editor's line ends as the bytes are passed.
struct EditorLines {
  std::string_view bytes;
  size_t counted = 0;
  int line = 1;

  int At(size_t position) {
    for (; counted < position; ++counted) {
      const char c = bytes[counted];
      if (c == '\n' ||
          (c == '\r' && (counted + 1 == bytes.size() || bytes[counted + 1] != '\n')))
        ++line;
    }
    return line;
  }
};

// FB's records: up to an LF or 1,024 bytes, whichever comes first; the LF
// is not kept, nor one CR before the record's end (or its first NUL).
std::vector<Record> Records(std::string_view bytes,
                            std::vector<ListRecordNote>* long_lines) {
  std::vector<Record> records;
  EditorLines lines{bytes};
  size_t at = 0;
  while (at < bytes.size()) {
    Record record;
    record.line = lines.At(at);
    size_t length = 0;
    while (at + length < bytes.size() && bytes[at + length] != '\n' &&
           length < kRecordLimit)
      ++length;
    const std::string_view raw = bytes.substr(at, length);
    record.text = std::string(raw.substr(0, raw.find('\0')));
    if (!record.text.empty() && record.text.back() == '\r') record.text.pop_back();
    at += length;
    // After 1,024 bytes FB reads no further: even the LF that follows is
    // the next record, an empty one.
    if (length < kRecordLimit && at < bytes.size()) {
      ++at;
    } else if (at < bytes.size() &&
               (long_lines->empty() || long_lines->back().line != record.line)) {
      long_lines->push_back({record.line});
    }
    records.push_back(std::move(record));
  }
  return records;
}

bool IsEntry(const std::string& text) {
  if (text.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(text[0]);
  return first > ' ' && first != '-' && first < 127;
}

// Whether `next` continues the entry's text; joins it when it fits.
bool Continues(std::string* text, const std::string& next) {
  if (next.empty() || !(IsSpace(next[0]) || next[0] == '+')) return false;
  size_t p = next.find_first_not_of(" \t");
  if (p == std::string::npos || (next[p] != '|' && next[p] != '+')) return false;
  if (text->size() + (next.size() - p) >= kRecordLimit) return false;
  ++p;
  if (p >= next.size() || !IsSpace(next[p])) *text += ' ';
  *text += next.substr(p);
  return true;
}

// FB's own wildcard match: DOS's rules, without regard to case.
bool MatchWildcard(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0;
  while (p < pattern.size() && n < name.size()) {
    if (pattern[p] == '*' || name[n] == '*') {
      while (n < name.size() && name[n] != '.') ++n;
      if (pattern[p] != '.') ++p;
      while (p < pattern.size() && pattern[p] != '.') ++p;
    } else if (pattern[p] == '?' || name[n] == '?') {
      if (pattern[p] != '.') ++p;
      if (name[n] != '.') ++n;
    } else if (Upper(pattern[p++]) != Upper(name[n++])) {
      return false;
    }
  }
  return p == pattern.size() && n == name.size();
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Upper(a[i]) != Upper(b[i])) return false;
  return true;
}

}  // namespace

FileListReading ReadFileList(std::string_view bytes) {
  FileListReading reading;
  const std::vector<Record> records = Records(bytes, &reading.long_lines);
  for (size_t i = 0; i < records.size(); ++i) {
    if (!IsEntry(records[i].text)) {
      if (!records[i].text.empty())
        reading.passed.push_back({records[i].line, records[i].text[0]});
      continue;
    }
    std::string text = records[i].text;
    ListEntry entry;
    entry.line = entry.last_line = records[i].line;
    while (i + 1 < records.size() && Continues(&text, records[i + 1].text))
      entry.last_line = records[++i].line;
    size_t end = 0;
    while (end < text.size() && !IsListDelimiter(text[end])) ++end;
    entry.name = text.substr(0, end);
    size_t start = end;
    while (start < text.size() && IsListDelimiter(text[start])) ++start;
    entry.description = text.substr(start);
    const size_t slash = entry.name.find_last_of("/\\");
    entry.has_path = slash != std::string::npos;
    entry.lookup_name =
        entry.name.substr(entry.has_path ? slash + 1 : 0).substr(0, kFbNameLength);
    if (!entry.has_path)
      for (char& c : entry.lookup_name) c = Upper(c);
    reading.entries.push_back(std::move(entry));
  }
  return reading;
}

bool FbFindsInDirectory(const ListEntry& entry, const std::vector<std::string>& names,
                        BbsPlatform platform, bool dated_list, std::string* found_name) {
  if (entry.has_path) return false;
  constexpr size_t kListedAtOnce = 32768;
  // Asked of the file system: the name as cut, a last '.' meaning "no
  // extension", against each whole name in any case.
  const bool asked =
      platform == BbsPlatform::kUnix && (dated_list || names.size() >= kListedAtOnce);
  std::string wanted = entry.lookup_name;
  if (asked && wanted.ends_with('.')) wanted.pop_back();
  const bool wildcard = wanted.find_first_of("*?") != std::string::npos;
  for (const std::string& full : names) {
    const std::string_view name =
        asked ? std::string_view(full) : std::string_view(full).substr(0, kFbNameLength);
    bool found;
    if (wildcard)
      found = MatchWildcard(wanted, name);
    else if (platform == BbsPlatform::kUnix && !asked)
      found = name == wanted;
    else
      found = SameIgnoringCase(name, wanted);
    if (!found) continue;
    if (found_name != nullptr) *found_name = std::string(name.substr(0, kFbNameLength));
    return true;
  }
  return false;
}

}  // namespace fileareas
