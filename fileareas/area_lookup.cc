// FindAreaDirectory: the upload's way from an area number to the area's
// directory, read from Maximus's filearea.ctl.
#include "fileareas/area_lookup.h"

#include "fileareas/file_area_files.h"
#include "platform/program_end.h"
#include "shell/tool_parameters.h"

namespace fileareas {
namespace dos = platform::dos;

namespace {

constexpr size_t kLineLimit = 79;
constexpr size_t kDirectoryColumn = 24;  // characters before the directory
constexpr size_t kDirectoryLimit = 55;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A view, not a copy: the look-up reads every line of a file that a BBS
// with many CD-ROMs fills with hundreds of thousands of them.
void ReadLine(dos::TextReader& reader, std::string_view* line) {
  if (int code = dos::ReadTextLineView(reader, kLineLimit, line); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Read", reader.file.path));
}

}  // namespace

std::string AreaKey(int16_t number) {
  return "Area " + std::to_string(number);
}

bool LineHoldsAreaKey(std::string_view line, std::string_view key) {
  for (size_t at = line.find(key); at != std::string_view::npos;
       at = line.find(key, at + 1)) {
    const size_t after = at + key.size();
    if (after == line.size() || !IsDigit(line[after])) return true;
  }
  return false;
}

std::string RelativeAreaDirectory(std::string_view fourth_line) {
  if (fourth_line.size() <= kDirectoryColumn) return "";
  return std::string(fourth_line.substr(kDirectoryColumn, kDirectoryLimit));
}

// The whole file is read and the last matching block wins, as Maximus
// itself lets a later definition of an area replace an earlier one. The four
// lines after a match are not tested for the key: the fourth one is taken,
// whatever its keyword (in a block of ours the FileList line).
bool FindAreaDirectory(int16_t number, std::string* directory) {
  const std::string& max_dir = shell::ToolParameters().MaxDir;
  const std::string path = max_dir + "\\filearea.ctl";
  const std::string key = AreaKey(number);

  dos::TextReader reader;
  if (int code = dos::OpenText(path, &reader); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Open", path));
  bool found = false;
  std::string_view line;
  for (;;) {
    // A line in which the key does not occur at all cannot hold it.
    dos::SkipTextLinesWithout(reader, key);
    if (dos::TextAtEnd(reader)) break;
    ReadLine(reader, &line);
    if (!LineHoldsAreaKey(line, key)) continue;
    for (int i = 0; i < 4; ++i) ReadLine(reader, &line);
    *directory = max_dir + "\\" + RelativeAreaDirectory(line);
    found = true;
  }
  if (int code = dos::CloseText(reader); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Close", path));
  if (!found) directory->clear();
  return found;
}

}  // namespace fileareas
