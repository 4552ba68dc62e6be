// FindAreaDirectory: the upload's way from an area number to the area's
// directory and list, read from the area's block in Maximus's filearea.ctl.
#include "fileareas/area_lookup.h"
#include "fileareas/bbs_layout.h"

#include "fileareas/area_blocks.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"

namespace fileareas {
namespace dos = platform::dos;

namespace {

// The copy's target is the directory and a DOS name of up to 12 characters,
// a path of at most 255.
constexpr size_t kDirectoryLimit = 255 - 12;
constexpr size_t kPathLimit = 255;

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

// A value DOS could name: no control character (a NUL would end the host's
// name early and so name another directory), nothing cut from the line.
bool UsableValue(const AreaStatement& statement) {
  if (statement.cut) return false;
  for (char c : statement.value)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

// Any word of any Type statement is CD: the BBS ORs them together.
bool IsCdArea(const AreaDefinition& block) {
  for (const AreaStatement& statement : block.statements) {
    if (!SameKeyword(statement.keyword, "Type")) continue;
    std::string_view rest = statement.value;
    while (!rest.empty()) {
      const size_t end = rest.find_first_of(" \t");
      if (SameKeyword(rest.substr(0, end), "CD")) return true;
      rest = end == std::string_view::npos ? "" : rest.substr(end + 1);
    }
  }
  return false;
}

}  // namespace

std::string ResolveAreaPath(std::string_view value, std::string_view max_dir) {
  if (HasDrive(value)) return std::string(value);
  if (!value.empty() && (value[0] == '\\' || value[0] == '/')) {
    std::string path(HasDrive(max_dir) ? max_dir.substr(0, 2) : std::string_view());
    path += value;
    return path;
  }
  std::string path(max_dir);
  if (path.empty() || (path.back() != '\\' && path.back() != '/')) path += '\\';
  path += value;
  return path;
}

AreaLookup FindAreaDirectory(int16_t number, AreaPlace* place) {
  *place = AreaPlace{};
  const std::string& max_dir = settings::ToolParameters().MaxDir;
  const std::string path = BbsControlFile("filearea.ctl");

  AreaBlockReader reader;
  if (int code = OpenAreaBlocks(path, &reader); code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Open", path));
  AreaDefinition block;
  bool found = false;
  // The first block of the number counts: the rest of the file is not read.
  if (int code = ReadNextAreaBlock(reader, &block, &found, std::to_string(number));
      code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Read", path));
  if (int code = CloseAreaBlocks(reader); code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Close", path));
  if (!found) return AreaLookup::kNoArea;

  const AreaStatement* download = block.Find("Download");
  if (download == nullptr || (download->value.empty() && !download->cut))
    return AreaLookup::kNoDownload;
  const AreaStatement* list = block.Find("FileList");
  if (!UsableValue(*download) || (list != nullptr && !UsableValue(*list)))
    return AreaLookup::kBadPath;

  // The Unix port's host paths, as the file holds them, through the drives.
  std::string download_path, list_value;
  if (!BlockValueAsDosPath(download->value, &download_path) ||
      (list != nullptr && !BlockValueAsDosPath(list->value, &list_value)))
    return AreaLookup::kBadPath;
  place->directory = ResolveAreaPath(download_path, max_dir);
  // The BBS adds the closing backslash of a download path itself.
  if (place->directory.back() != '\\' && place->directory.back() != '/')
    place->directory += '\\';
  place->list_path = list != nullptr && !list_value.empty()
                         ? ResolveAreaPath(list_value, max_dir)
                         : place->directory + std::string(NewListName());
  place->cd_area = IsCdArea(block);
  if (place->directory.size() > kDirectoryLimit || place->list_path.size() > kPathLimit)
    return AreaLookup::kBadPath;
  return AreaLookup::kFound;
}

}  // namespace fileareas
