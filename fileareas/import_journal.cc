#include "fileareas/import_journal.h"

#include <optional>

#include "fileareas/whole_file.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"

namespace fileareas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr size_t kHexPerLine = 64;

// The import under way: filearea.ctl as it was, and what it made so far.
struct Pending {
  std::string control_file;
  std::string before;
  std::vector<std::string> directories;
  std::vector<CopiedList> lists;
  std::vector<bool> list_known;  // size and checksum given by the copy
};
std::optional<Pending> pending;

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool FromHex(std::string_view hex, std::string* bytes) {
  if (hex.size() % 2 != 0) return false;
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    *bytes += static_cast<char>(high * 16 + low);
  }
  return true;
}

bool ParseNumber(std::string_view text, uint64_t* number, int base = 10) {
  if (text.empty() || text.size() > 20) return false;
  uint64_t value = 0;
  for (char c : text) {
    const int digit = base == 16 ? HexDigit(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
    if (digit < 0) return false;
    value = value * base + digit;
  }
  *number = value;
  return true;
}

// The journal's lines: it is our own file, always ended by CR LF.
std::vector<std::string_view> Lines(std::string_view bytes, bool* whole) {
  std::vector<std::string_view> lines;
  *whole =
      bytes.empty() || (bytes.size() >= 2 && bytes.substr(bytes.size() - 2) == kLineEnd);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find(kLineEnd, start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + kLineEnd.size();
  }
  return lines;
}

// "Keyword rest": the rest, or nullopt when the line has another keyword.
std::optional<std::string_view> After(std::string_view line, std::string_view keyword) {
  if (line == keyword) return std::string_view();
  if (line.size() > keyword.size() && line.substr(0, keyword.size()) == keyword &&
      line[keyword.size()] == ' ')
    return line.substr(keyword.size() + 1);
  return std::nullopt;
}

// One record from lines[*at] on; false at the first line that is not as
// FormatImportRecord writes it.
bool ParseRecord(const std::vector<std::string_view>& lines, size_t* at,
                 ImportRecord* record) {
  auto next = [&]() -> std::optional<std::string_view> {
    if (*at >= lines.size()) return std::nullopt;
    return lines[(*at)++];
  };
  const size_t first = *at;
  auto line = next();
  if (!line || *line != "Import") return false;
  line = next();
  auto file = line ? After(*line, "Datei") : std::nullopt;
  if (!file || file->empty()) return false;
  record->control_file = std::string(*file);
  line = next();
  auto kept = line ? After(*line, "Gleich") : std::nullopt;
  if (!kept || !ParseNumber(*kept, &record->kept)) return false;
  line = next();
  auto replaced = line ? After(*line, "Vorher") : std::nullopt;
  if (!replaced || !FromHex(*replaced, &record->replaced)) return false;
  line = next();
  auto appended = line ? After(*line, "Angefuegt") : std::nullopt;
  uint64_t appended_size = 0;
  if (!appended || !ParseNumber(*appended, &appended_size)) return false;
  while (record->appended.size() < appended_size) {
    line = next();
    if (!line || line->size() > kHexPerLine || !FromHex(*line, &record->appended))
      return false;
  }
  if (record->appended.size() != appended_size) return false;
  for (;;) {
    const size_t checked_end = *at;
    line = next();
    if (!line) return false;
    if (auto sum = After(*line, "Pruefsumme")) {
      uint64_t checksum = 0;
      std::string text;
      for (size_t i = first; i < checked_end; ++i) text += std::string(lines[i]) + "\r\n";
      line = next();
      return ParseNumber(*sum, &checksum, 16) && checksum == Checksum(text) && line &&
             *line == "Ende";
    }
    if (auto directory = After(*line, "Verzeichnis")) {
      if (directory->empty()) return false;
      record->directories.emplace_back(*directory);
      continue;
    }
    auto list = After(*line, "Liste");
    if (!list) return false;
    const size_t gap = list->find(' ');
    const size_t second = gap == std::string_view::npos ? gap : list->find(' ', gap + 1);
    if (second == std::string_view::npos || second + 1 >= list->size()) return false;
    CopiedList copied;
    if (!ParseNumber(list->substr(0, gap), &copied.size) ||
        !ParseNumber(list->substr(gap + 1, second - gap - 1), &copied.checksum, 16))
      return false;
    copied.path = std::string(list->substr(second + 1));
    record->lists.push_back(copied);
  }
}

std::string HexNumber(uint64_t value) {
  std::string bytes;
  for (int shift = 56; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
  return Hex(bytes);
}

}  // namespace

std::string ImportJournalPath() {
  return settings::ToolParameters().CdListDir + "\\IMPORT.JNL";
}

uint64_t Checksum(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string FormatImportRecord(const ImportRecord& record) {
  std::string out = "Import\r\nDatei " + record.control_file + "\r\n";
  out += "Gleich " + std::to_string(record.kept) + "\r\n";
  out += "Vorher " + Hex(record.replaced) + "\r\n";
  out += "Angefuegt " + std::to_string(record.appended.size()) + "\r\n";
  const std::string hex = Hex(record.appended);
  for (size_t at = 0; at < hex.size(); at += kHexPerLine)
    out += hex.substr(at, kHexPerLine) + "\r\n";
  for (const std::string& directory : record.directories)
    out += "Verzeichnis " + directory + "\r\n";
  for (const CopiedList& list : record.lists)
    out += "Liste " + std::to_string(list.size) + " " + HexNumber(list.checksum) + " " +
           list.path + "\r\n";
  // The record's own checksum: a record edited by hand proves nothing.
  return out + "Pruefsumme " + HexNumber(Checksum(out)) + "\r\nEnde\r\n";
}

void BeginImportJournal(const std::string& control_file) {
  pending = Pending{control_file, "", {}, {}, {}};
  // A file that cannot be read now fails the import's own open right
  // after; its record then has nothing to compare with and is not kept.
  if (ReadWholeFile(control_file, &pending->before) != dos::kOk) pending.reset();
}

void JournalDirectory(const std::string& dos_path) {
  if (pending) pending->directories.push_back(dos_path);
}

void JournalList(const std::string& dos_path) {
  if (!pending) return;
  pending->lists.push_back({dos_path, 0, 0});
  pending->list_known.push_back(false);
}

void JournalCopiedList(const std::string& dos_path, uint64_t size, uint64_t checksum) {
  if (!pending) return;
  pending->lists.push_back({dos_path, size, checksum});
  pending->list_known.push_back(true);
}

int EndImportJournal() {
  if (!pending) return dos::kOk;
  Pending done = std::move(*pending);
  pending.reset();
  if (done.directories.empty() && done.lists.empty()) return dos::kOk;

  ImportRecord record;
  record.control_file = done.control_file;
  std::string after;
  if (int error = ReadWholeFile(done.control_file, &after); error != dos::kOk)
    return error;
  // The import appends; where it wrote over an end mark the old bytes from
  // there on are what it replaced.
  size_t kept = 0;
  while (kept < done.before.size() && kept < after.size() &&
         done.before[kept] == after[kept])
    ++kept;
  record.kept = kept;
  record.replaced = done.before.substr(kept);
  record.appended = after.substr(kept);
  record.directories = done.directories;
  for (size_t i = 0; i < done.lists.size(); ++i) {
    CopiedList list = done.lists[i];
    if (!done.list_known[i]) {
      std::string bytes;
      if (int error = ReadWholeFile(list.path, &bytes); error != dos::kOk) return error;
      list.size = bytes.size();
      list.checksum = Checksum(bytes);
    }
    record.lists.push_back(std::move(list));
  }

  std::vector<ImportRecord> records;
  std::string message;
  // A journal that is no longer as we wrote it is left alone: the record
  // goes into a journal of its own only when none is there.
  if (!ReadImportJournal(&records, &message)) return dos::kAccessDenied;
  records.push_back(record);
  return WriteImportJournal(records);
}

void ResetImportJournal() {
  pending.reset();
}

bool ReadImportJournal(std::vector<ImportRecord>* records, std::string* message) {
  records->clear();
  std::string bytes;
  const std::string path = ImportJournalPath();
  const int error = ReadWholeFile(path, &bytes);
  if (error == dos::kFileNotFound) return true;
  if (error != dos::kOk) {
    *message =
        path + " kann nicht gelesen werden (DOS-Fehler " + std::to_string(error) + ")";
    return false;
  }
  bool whole = false;
  const std::vector<std::string_view> lines = Lines(bytes, &whole);
  size_t at = 0;
  while (at < lines.size()) {
    const size_t start = at;
    ImportRecord record;
    if (!whole || !ParseRecord(lines, &at, &record)) {
      *message = path + " ist in Zeile " + std::to_string(start + 1) +
                 " nicht so, wie ein Import sie schreibt (gekürzt oder von Hand "
                 "geändert): nichts wird zurückgenommen"_cp;
      return false;
    }
    records->push_back(std::move(record));
  }
  return true;
}

int WriteImportJournal(const std::vector<ImportRecord>& records) {
  const std::string path = ImportJournalPath();
  if (records.empty()) {
    const int error = dos::DeleteFile(path);
    return error == dos::kFileNotFound ? dos::kOk : error;
  }
  std::string bytes;
  for (const ImportRecord& record : records) bytes += FormatImportRecord(record);
  return dos::ReplaceFile(path, bytes);
}

}  // namespace fileareas
