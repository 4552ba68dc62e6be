// flsearch.ctl by name and by position. A path is compared from the root
// on, without regard to case and to a closing backslash: the drive letter
// is the one the disc had when its list was made, which need not be the
// drive it is read from now.
#include "fileareas/cd_descriptions.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "fileareas/description.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "settings/file_checks.h"

namespace fileareas {
namespace dos = platform::dos;

namespace {

constexpr size_t kLineLimit = 255;       // room for a path and its description
constexpr size_t kPositionalLimit = 80;  // a line without a path, as of old

// The descriptions file read by LoadCdDescriptions, kept for the import
// that asks CdDescription once per area it makes.
bool loaded = false;
// By position: the description of each line that names no directory.
std::vector<std::optional<std::string>> by_position;
// By name: the first line that names a directory wins.
std::unordered_map<std::string, std::string> by_path;

// The key of a DOS path: from its root on, letters folded, one closing
// backslash.
std::string PathKey(std::string_view path) {
  std::string key;
  for (unsigned char c : path.substr(2))
    key += static_cast<char>(platform::cp437::FoldCase(c));
  if (key.empty() || key.back() != '\\') key += '\\';
  return key;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A drive letter, a colon and a backslash: "F:\GAMES\ 0 Spiele".
bool BeginsWithDosPath(std::string_view text) {
  if (text.size() < 3 || text[1] != ':' || text[2] != '\\') return false;
  return (text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z');
}

void TakeLine(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  const std::string_view rest = line.substr(at);
  if (!BeginsWithDosPath(rest)) {
    by_position.emplace_back(ExtractDescription(line.substr(0, kPositionalLimit)));
    return;
  }
  size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  // What follows the path is read as a whole line is: after its "0".
  by_path.try_emplace(PathKey(rest.substr(0, end)), ExtractDescription(rest.substr(end)));
  by_position.emplace_back(std::nullopt);
}

}  // namespace

void LoadCdDescriptions(std::string_view path) {
  ResetCdDescriptions();
  if (!settings::FileExists(path)) return;
  dos::TextReader reader;
  if (int code = dos::OpenText(path, &reader); code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Open", path));
  loaded = true;
  std::string line;
  while (!dos::TextAtEnd(reader)) {
    if (int code = dos::ReadTextLine(reader, kLineLimit, &line); code != dos::kOk)
      platform::RuntimeError(code, dos::PlaceOf("Read", path));
    TakeLine(line);
  }
  if (int code = dos::CloseText(reader); code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Close", path));
}

bool HaveCdDescriptions() {
  return loaded;
}

std::string CdDescription(size_t index, std::string_view directory) {
  if (!loaded) return "";
  if (auto it = by_path.find(PathKey(directory)); it != by_path.end()) return it->second;
  if (index < by_position.size() && by_position[index]) return *by_position[index];
  return "";
}

void ResetCdDescriptions() {
  loaded = false;
  by_position.clear();
  by_path.clear();
}

}  // namespace fileareas
