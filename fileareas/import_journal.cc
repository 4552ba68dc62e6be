/*
 * Keeps a journal of imports into filearea.ctl with what is needed to take them back: the bytes
 * replaced and appended, the directories and the copied lists. BeginImportJournal reads the
 * earlier records and writes them out again with the plan as the last one; the Journal calls then
 * gather what is made in `pending`, and EndImportJournal compares the control file before and
 * after and writes a finished record in the plan's place. FormatImportRecord and ParseRecord are a
 * pair: a change to the text of one needs the same change in the other. Until Begin succeeds, and
 * after End or Reset, the gathering calls do nothing.
 */
#include "fileareas/import_journal.h"

#include <algorithm>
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
// 64 digits hold 32 bytes. ParseRecord refuses a longer line, so a smaller value would make it
// refuse journals already written.
constexpr size_t kHexPerLine = 64;

// The import under way: filearea.ctl as it was, the journal's records
// before it, and what it made so far.
struct Pending {
  std::string control_file;
  // The whole control file as it was; EndImportJournal compares it with the file as it then
  // stands.
  std::string before;
  uint64_t kept = 0;  // where the first block goes
  // The earlier records without the plan, so that writing them plus one new record replaces the
  // plan on disk.
  std::vector<ImportRecord> records;
  std::vector<std::string> directories;
  std::vector<CopiedList> lists;
  // Runs parallel to `lists`: whoever adds to one adds to the other, as EndImportJournal reads
  // both by the same index.
  std::vector<bool> list_known;  // size and checksum given by the copy
};
// One import at a time: Begin starts it, each area adds to it, and the
// record is finished from it, also on the program's end by a signal.
std::optional<Pending> pending;

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  // Unsigned, so that a byte of 80h or more gives an index from 0 to 15: A5h becomes "a5".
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

// Appends to *bytes without clearing it, so ParseRecord can gather many lines into one string. An
// empty text is valid and adds nothing; on failure the pairs decoded so far stay in *bytes.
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
  // 20 digits are the length of the largest 64-bit number in decimal; a checksum in hexadecimal
  // needs 16.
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
    // Steps over the line end, so the closing CR LF leaves no empty line behind: "a", CR LF, "b",
    // CR LF gives two lines.
    start = end + kLineEnd.size();
  }
  return lines;
}

// "Keyword rest": the rest, or nullopt when the line has another keyword.
std::optional<std::string_view> After(std::string_view line, std::string_view keyword) {
  // A bare keyword has an empty rest. Below, the blank after the keyword is required, so that a
  // longer word which merely starts with it does not match.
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
  // Remembered because the checksum below is taken over the record's lines from here on.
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
  // Counts decoded bytes, not lines: 70 bytes come as lines of 32, 32 and 6. When the lines run
  // out first, the record is refused; a last line that brings too many bytes is caught after the
  // loop.
  while (record->appended.size() < appended_size) {
    line = next();
    if (!line || line->size() > kHexPerLine || !FromHex(*line, &record->appended))
      return false;
  }
  if (record->appended.size() != appended_size) return false;
  for (;;) {
    // The index of the line about to be read. When that is the checksum line, the sum covers the
    // lines before it and not the line itself.
    const size_t checked_end = *at;
    line = next();
    if (!line) return false;
    if (auto sum = After(*line, "Pruefsumme")) {
      uint64_t checksum = 0;
      std::string text;
      // Lines() took the line ends off; they are put back because FormatImportRecord computed the
      // sum with them.
      for (size_t i = first; i < checked_end; ++i) text += std::string(lines[i]) + "\r\n";
      line = next();
      if (!ParseNumber(*sum, &checksum, 16) || checksum != Checksum(text) || !line)
        return false;
      // An unknown word falls to kDone here and is refused by the check for "Ende" that follows.
      record->state = *line == "Offen"     ? RecordState::kImporting
                      : *line == "Zurueck" ? RecordState::kUndoing
                                           : RecordState::kDone;
      if (record->state == RecordState::kDone && *line != "Ende") return false;
      // A plan names its areas and nothing made; its blocks are the bytes
      // it appends.
      uint64_t planned = 0;
      for (uint64_t size : record->block_sizes) planned += size;
      if (record->state == RecordState::kImporting)
        return record->lists.empty() && !record->directories.empty() &&
               record->block_sizes.size() == record->directories.size() &&
               planned == record->appended.size();
      // Sizes come from "Geplant" lines alone, which belong to a plan; a finished record or one
      // being undone names its directories with "Verzeichnis".
      return record->block_sizes.empty();
    }
    if (auto plan = After(*line, "Geplant")) {
      // Split at the first blank only, so a directory name may itself hold blanks.
      const size_t gap = plan->find(' ');
      uint64_t size = 0;
      if (gap == std::string_view::npos || gap + 1 >= plan->size() ||
          !ParseNumber(plan->substr(0, gap), &size))
        return false;
      record->block_sizes.push_back(size);
      record->directories.emplace_back(plan->substr(gap + 1));
      continue;
    }
    if (auto directory = After(*line, "Verzeichnis")) {
      if (directory->empty()) return false;
      record->directories.emplace_back(*directory);
      continue;
    }
    auto list = After(*line, "Liste");
    if (!list) return false;
    const size_t gap = list->find(' ');
    // The path starts after the second blank and runs to the line's end, blanks included: "Liste
    // 120 00000000000000ff C:\A B" gives size 120, checksum 255 and path "C:\A B".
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
  // The highest byte goes first and leading zeros stay, so the result has 16 digits in each case:
  // 255 becomes "00000000000000ff".
  for (int shift = 56; shift >= 0; shift -= 8) bytes += static_cast<char>(value >> shift);
  return Hex(bytes);
}

}  // namespace

std::string ImportJournalPath() {
  return settings::ToolParameters().CdListDir + "\\IMPORT.JNL";
}

// BeginImportJournal puts the control file's old contents here; WriteImportJournal deletes the
// file once no record is left.
std::string BeforeImportPath() {
  return settings::ToolParameters().CdListDir + "\\IMPORT.VOR";
}

// FNV-1a over 64 bits, the product wrapping as unsigned numbers do. The results are stored in the
// journal, for records and for lists, so another formula would make ParseRecord refuse what is
// already on disk. A list's sum may also come from its copy, which has to use the same formula.
uint64_t Checksum(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// A record in state kImporting needs one block size for each directory, as both are read by the
// same index. The state word is written after the checksum and is not part of it.
std::string FormatImportRecord(const ImportRecord& record) {
  std::string out = "Import\r\nDatei " + record.control_file + "\r\n";
  out += "Gleich " + std::to_string(record.kept) + "\r\n";
  out += "Vorher " + Hex(record.replaced) + "\r\n";
  out += "Angefuegt " + std::to_string(record.appended.size()) + "\r\n";
  const std::string hex = Hex(record.appended);
  for (size_t at = 0; at < hex.size(); at += kHexPerLine)
    out += hex.substr(at, kHexPerLine) + "\r\n";
  const bool planned = record.state == RecordState::kImporting;
  for (size_t i = 0; i < record.directories.size(); ++i)
    out += planned ? "Geplant " + std::to_string(record.block_sizes[i]) + " " +
                         record.directories[i] + "\r\n"
                   : "Verzeichnis " + record.directories[i] + "\r\n";
  for (const CopiedList& list : record.lists)
    out += "Liste " + std::to_string(list.size) + " " + HexNumber(list.checksum) + " " +
           list.path + "\r\n";
  // The record's own checksum: a record edited by hand proves nothing.
  const char* end = planned                                 ? "Offen"
                    : record.state == RecordState::kUndoing ? "Zurueck"
                                                            : "Ende";
  return out + "Pruefsumme " + HexNumber(Checksum(out)) + "\r\n" + end + "\r\n";
}

namespace {

// The journal with the import's plan as its last record.
int WritePlan(const Pending& import, const std::vector<PlannedArea>& plan) {
  ImportRecord record;
  record.state = RecordState::kImporting;
  record.control_file = import.control_file;
  record.kept = import.kept;
  // substr throws for a start beyond the end, hence the min. With 1000 bytes before and `kept` at
  // 999, the one last byte is recorded as replaced; with `kept` at 1000 or more, nothing is.
  record.replaced =
      import.before.substr(std::min<size_t>(import.kept, import.before.size()));
  for (const PlannedArea& area : plan) {
    record.appended += area.block;
    record.directories.push_back(area.directory);
    // ParseRecord accepts a plan only if these sizes add up to the length of `appended`.
    record.block_sizes.push_back(area.block.size());
  }
  std::vector<ImportRecord> records = import.records;
  // An empty plan writes just the earlier records; when there are none either, WriteImportJournal
  // deletes the journal.
  if (!plan.empty()) records.push_back(std::move(record));
  return WriteImportJournal(records);
}

}  // namespace

int BeginImportJournal(const std::string& control_file, const std::string& before,
                       uint64_t kept, const std::vector<PlannedArea>& plan,
                       std::string* message) {
  // `pending` is filled only after the plan has been written, so after a failed Begin the later
  // calls find no import and do nothing. *message is set only when the old journal cannot be read
  // or parsed; a failed write returns its error alone.
  pending.reset();
  Pending started{control_file, before, kept, {}, {}, {}, {}};
  if (!ReadImportJournal(&started.records, message)) return dos::kAccessDenied;
  // A hint that cannot be written costs only the line an undo names.
  if (!plan.empty()) dos::ReplaceFile(BeforeImportPath(), before);
  if (int error = WritePlan(started, plan); error != dos::kOk) return error;
  pending = std::move(started);
  return dos::kOk;
}

int ReplanImportJournal(const std::vector<PlannedArea>& plan, size_t made) {
  if (!pending) return dos::kOk;
  // Drops directories noted beyond the areas really made: with three noted and `made` at 2, the
  // third goes. Otherwise the finished record would claim it. Lists are not cut.
  if (pending->directories.size() > made) pending->directories.resize(made);
  return WritePlan(*pending, plan);
}

void JournalDirectory(const std::string& dos_path) {
  if (pending) pending->directories.push_back(dos_path);
}

void JournalList(const std::string& dos_path) {
  if (!pending) return;
  // The zeros are placeholders: EndImportJournal reads the list and fills in size and checksum,
  // because the flag added below is false.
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
  // Taken out before any step that can fail, so a second call finds nothing to do. If a file
  // cannot be read below, the journal is not rewritten and a plan written earlier stays its last
  // record.
  Pending done = std::move(*pending);
  pending.reset();
  // An import that made no area leaves the journal as it found it.
  if (done.directories.empty() && done.lists.empty())
    return WriteImportJournal(done.records);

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
  // Found by comparison, not taken from the plan. If the old file ended in 1Ah after 500 equal
  // bytes and the import wrote over it, `kept` is 500, `replaced` is that one byte and `appended`
  // is all that now follows. The first 500 bytes plus `replaced` give the old file again.
  record.kept = kept;
  record.replaced = done.before.substr(kept);
  record.appended = after.substr(kept);
  record.directories = done.directories;
  for (size_t i = 0; i < done.lists.size(); ++i) {
    CopiedList list = done.lists[i];
    if (!done.list_known[i]) {
      std::string bytes;
      if (int error = ReadWholeFile(list.path, &bytes); error != dos::kOk) return error;
      // Describes the list as it stands at the import's end, including lines added to it after
      // JournalList was called.
      list.size = bytes.size();
      list.checksum = Checksum(bytes);
    }
    record.lists.push_back(std::move(list));
  }

  // The journal is as Begin found it: the lock has been held since.
  done.records.push_back(std::move(record));
  return WriteImportJournal(done.records);
}

// Forgets the import in memory only; the journal on disk keeps the plan as its last record.
void ResetImportJournal() {
  pending.reset();
}

bool ReadImportJournal(std::vector<ImportRecord>* records, std::string* message) {
  records->clear();
  std::string bytes;
  const std::string path = ImportJournalPath();
  const int error = ReadWholeFile(path, &bytes);
  // No journal, or no directory for it, means no imports yet: true with no records.
  if (error == dos::kFileNotFound || error == dos::kPathNotFound) return true;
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
    // Only the last record can be work under way: each run finishes the
    // one it finds before it begins its own.
    if (!records->empty() && records->back().state != RecordState::kDone) {
      *message = path + " ist in Zeile " + std::to_string(start + 1) +
                 " nicht so, wie ein Import sie schreibt (ein Eintrag nach einem "
                 "unfertigen): nichts wird zurückgenommen"_cp;
      return false;
    }
    // On a later failure the records read so far stay in *records, so the caller has to go by the
    // return value.
    records->push_back(std::move(record));
  }
  return true;
}

int WriteImportJournal(const std::vector<ImportRecord>& records) {
  const std::string path = ImportJournalPath();
  if (records.empty()) {
    // The hint of the file before an import goes with the last record.
    dos::DeleteFile(BeforeImportPath());
    const int error = dos::DeleteFile(path);
    // A journal that was not there is as good as deleted, as when the first import made no area.
    return error == dos::kFileNotFound ? dos::kOk : error;
  }
  // The journal is written whole each time, not appended to; that is how a plan gives way to its
  // finished record.
  std::string bytes;
  for (const ImportRecord& record : records) bytes += FormatImportRecord(record);
  return dos::ReplaceFile(path, bytes);
}

}  // namespace fileareas
