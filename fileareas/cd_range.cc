// The range check of the CD-ROM import. The numbers in use are gathered
// once per check: the areas of filearea.ctl and the numbered directories
// under CdListDir, as MkDir would meet them.
#include "fileareas/cd_range.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/program_end.h"
#include "shell/tool_parameters.h"

namespace fileareas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

constexpr int kHighestArea = 32767;

// The number a name stands for when it is written as the import writes
// area numbers: decimal, no leading blanks or zeros, a minus sign for a
// negative one. "03" or "3x" is another name than 3.
bool NumberName(std::string_view name, int* number) {
  int parsed = 0;
  std::string_view digits = name.substr(!name.empty() && name[0] == '-' ? 1 : 0);
  if (digits.empty() || digits.size() > 5 || (digits[0] == '0' && name != "0"))
    return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    parsed = parsed * 10 + (c - '0');
  }
  *number = digits.size() == name.size() ? parsed : -parsed;
  return *number >= -32768 && *number <= kHighestArea;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The area numbers of filearea.ctl: the second word of each line whose
// first word is Area or FileArea (any case). A file that is not there
// holds none; the import then reports it where it appends.
std::set<int> AreasInFileAreaCtl() {
  std::set<int> areas;
  const std::string path = shell::ToolParameters().MaxDir + "\\filearea.ctl";
  dos::TextReader reader;
  if (int code = dos::OpenText(path, &reader); code == dos::kFileNotFound)
    return areas;
  else if (code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Open", path));
  std::string_view line;
  while (!dos::TextAtEnd(reader)) {
    if (int code = dos::ReadTextLineView(reader, 255, &line); code != dos::kOk) {
      dos::CloseText(reader);
      platform::RuntimeError(code, dos::PlaceOf("Read", path));
    }
    size_t at = 0;
    while (at < line.size() && IsBlank(line[at])) ++at;
    size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    const std::string keyword = platform::cp437::UpperAscii(line.substr(at, end - at));
    if (keyword != "AREA" && keyword != "FILEAREA") continue;
    at = end;
    while (at < line.size() && IsBlank(line[at])) ++at;
    end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (int number; NumberName(line.substr(at, end - at), &number)) areas.insert(number);
  }
  if (int code = dos::CloseText(reader); code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Close", path));
  return areas;
}

// The numbered names under CdListDir, of any kind: MkDir fails on each. A
// CdListDir that is not there holds none; the import reports it where it
// changes into it.
std::set<int> ListDirectories() {
  std::set<int> taken;
  std::vector<dos::DirectoryEntry> entries;
  const std::string pattern = shell::ToolParameters().CdListDir + "\\*.*";
  if (int code = dos::FindEntries(pattern, dos::kAnyFile, &entries);
      code != dos::kOk && code != dos::kPathNotFound && code != dos::kInvalidDrive)
    platform::RuntimeError(code, dos::PlaceOf("FindFirst", pattern));
  for (const dos::DirectoryEntry& entry : entries)
    if (int number; NumberName(entry.name, &number)) taken.insert(number);
  return taken;
}

// The first number of [first, last] in the set, or none.
std::optional<int> FirstIn(const std::set<int>& numbers, int first, int last) {
  auto it = numbers.lower_bound(first);
  if (it == numbers.end() || *it > last) return std::nullopt;
  return *it;
}

}  // namespace

std::string AreaRangeConflict(int first, int count) {
  if (count <= 0) return "";
  const std::set<int> areas = AreasInFileAreaCtl();
  const std::set<int> directories = ListDirectories();
  const long last = static_cast<long>(first) + count - 1;

  auto conflict_in = [&](int from, long to, std::string* what) {
    const int bounded = static_cast<int>(std::min<long>(to, kHighestArea));
    const std::optional<int> area = FirstIn(areas, from, bounded);
    const std::optional<int> directory = FirstIn(directories, from, bounded);
    if (area && (!directory || *area <= *directory)) {
      if (what)
        *what = "Area " + std::to_string(*area) + " gibt es schon in filearea.ctl";
      return std::optional<int>(*area);
    }
    if (directory) {
      if (what)
        *what = "Verzeichnis " + shell::ToolParameters().CdListDir + "\\" +
                std::to_string(*directory) + " gibt es schon";
      return directory;
    }
    return std::optional<int>();
  };

  std::string what;
  if (!conflict_in(first, last, &what)) {
    if (last <= kHighestArea) return "";
    what = std::to_string(count) + " Areas ab " + std::to_string(first) +
           " gehen über 32767 hinaus"_cp;
  }
  // The lowest first number at or above the typed one whose range is free:
  // past each conflict in turn.
  long candidate = first;
  while (candidate + count - 1 <= kHighestArea) {
    const std::optional<int> taken =
        conflict_in(static_cast<int>(candidate), candidate + count - 1, nullptr);
    if (!taken) break;
    candidate = *taken + 1L;
  }
  if (candidate + count - 1 > kHighestArea)
    return what + "! Ab " + std::to_string(first) + " passen keine " +
           std::to_string(count) + " Areas.";
  return what + "! Erste passende Nummer: " + std::to_string(candidate);
}

}  // namespace fileareas
