// The range check of the CD-ROM import. The numbers in use are gathered
// once per check: the areas of filearea.ctl and the numbered directories
// under CdListDir, as MkDir would meet them.
#include "fileareas/cd_range.h"
#include "fileareas/bbs_layout.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "fileareas/compiled_areas.h"
#include "fileareas/whole_file.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"

namespace fileareas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

constexpr int kHighestArea = 32767;
// What the tools' row holds from column 3 before the wait's
// " <ENTER> für weiter...".
constexpr size_t kMessageRoom = 54;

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

// The area numbers of filearea.ctl, in either syntax: the names of the
// areas the BBS compiles that are number words. A file that is not there
// holds none; the import then reports it where it appends.
std::set<int> AreasInFileAreaCtl() {
  std::set<int> areas;
  const std::string path = BbsControlFile("filearea.ctl");
  std::string bytes;
  if (int code = ReadWholeFile(path, &bytes); code == dos::kFileNotFound)
    return areas;
  else if (code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Read", path));
  for (const CompiledArea& area : CompileFileAreas(bytes, CurrentBbsPlatform()).areas)
    if (int number; NumberName(area.name, &number)) areas.insert(number);
  return areas;
}

// The numbered names under CdListDir, of any kind: MkDir fails on each. A
// CdListDir that is not there holds none; the import reports it where it
// changes into it.
std::set<int> ListDirectories() {
  std::set<int> taken;
  std::vector<dos::DirectoryEntry> entries;
  const std::string pattern = settings::ToolParameters().CdListDir + "\\*.*";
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

  // The first taken number of [from, to], and what takes it.
  enum class Taken { kNone, kArea, kDirectory };
  auto first_taken = [&](long from, long to, int* number) {
    const int low = static_cast<int>(from),
              high = static_cast<int>(std::min<long>(to, kHighestArea));
    const std::optional<int> area = FirstIn(areas, low, high);
    const std::optional<int> directory = FirstIn(directories, low, high);
    if (!area && !directory) return Taken::kNone;
    const bool is_area = area && (!directory || *area <= *directory);
    *number = is_area ? *area : *directory;
    return is_area ? Taken::kArea : Taken::kDirectory;
  };
  const long last = static_cast<long>(first) + count - 1;
  int number = 0;
  const Taken taken = first_taken(first, last, &number);
  if (taken == Taken::kNone && last <= kHighestArea) return "";

  // The lowest first number at or above the typed one whose range is free:
  // past each taken number in turn. Past 32767 none fits.
  long candidate = first;
  for (int in_the_way = 0; candidate + count - 1 <= kHighestArea;
       candidate = in_the_way + 1L)
    if (first_taken(candidate, candidate + count - 1, &in_the_way) == Taken::kNone) break;
  const std::string fit = candidate + count - 1 <= kHighestArea
                              ? " Frei ab " + std::to_string(candidate) + "."
                              : " Kein Platz für "_cp + std::to_string(count) +
                                    (count == 1 ? " Area." : " Areas.");

  switch (taken) {
    case Taken::kArea:
      return "Area " + std::to_string(number) + " gibt es schon!" + fit;
    case Taken::kDirectory: {
      // The directory by its whole path where the row has room for it.
      const std::string whole = "Verzeichnis " + settings::ToolParameters().CdListDir +
                                "\\" + std::to_string(number) + " gibt es schon!" + fit;
      if (whole.size() <= kMessageRoom) return whole;
      return "Verzeichnis " + std::to_string(number) + " gibt es schon!" + fit;
    }
    case Taken::kNone:
      break;
  }
  return "Nur bis 32767!" + fit;
}

}  // namespace fileareas
