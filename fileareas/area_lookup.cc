// FindAreaDirectory: the upload's way from an area number to the area's
// directory and list, as the BBS compiles the area from filearea.ctl.
#include "fileareas/area_lookup.h"

#include "fileareas/bbs_layout.h"
#include "fileareas/compiled_areas.h"
#include "platform/dos/dos.h"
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

// Why the BBS would read a value otherwise than it looks; kFound when it
// reads it as written. A '%' or ';' is the sysop's comment, as the BBS
// takes it; what stands before it is the value.
AreaLookup ValueProblem(const CompiledStatement& statement, std::string_view compiled) {
  if (statement.piece || statement.broken) return AreaLookup::kCutValue;
  for (char c : compiled)
    if (static_cast<unsigned char>(c) < 0x20) return AreaLookup::kControlByte;
  return AreaLookup::kFound;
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
  const BbsPlatform platform = CurrentBbsPlatform();

  dos::File file;
  if (int code = dos::OpenForReading(path, &file); code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Open", path));
  CompiledArea area;
  bool found = false;
  // The first area of the name counts: the rest of the file is not read.
  if (int code = FindCompiledArea(file, std::to_string(number), platform, &area, &found);
      code != dos::kOk) {
    dos::Close(file);
    platform::RuntimeError(code, dos::PlaceOf("Read", path));
  }
  if (int code = dos::Close(file); code != dos::kOk)
    platform::RuntimeError(code, dos::PlaceOf("Close", path));
  if (!found) return AreaLookup::kNoArea;

  const CompiledStatement* download = area.Find("Download");
  if (download == nullptr || download->value.find_first_not_of(' ') == std::string::npos)
    return AreaLookup::kNoDownload;
  const std::string download_value = area.PathValue("Download", platform);
  if (AreaLookup problem = ValueProblem(*download, download_value);
      problem != AreaLookup::kFound)
    return problem;
  const CompiledStatement* list = area.Find("FileList");
  std::string list_value = area.Value("FileList");
  if (list != nullptr) {
    if (AreaLookup problem = ValueProblem(*list, list_value);
        problem != AreaLookup::kFound)
      return problem;
    // DOS ends a name at its blanks; the Unix port opens the name with them.
    if (!list_value.empty() && list_value.back() == ' ') {
      if (ForUnixPort()) return AreaLookup::kTrailingBlank;
      list_value.erase(list_value.find_last_not_of(' ') + 1);
    }
  }

  // The Unix port's host paths, as the file holds them, through the drives.
  std::string download_path, list_path;
  if (!BlockValueAsDosPath(download_value, &download_path) ||
      (!list_value.empty() && !BlockValueAsDosPath(list_value, &list_path)))
    return AreaLookup::kBadPath;
  place->directory = ResolveAreaPath(download_path, max_dir);
  // "x/" gets the DOS programs' backslash behind it: one separator is enough.
  if (place->directory.ends_with("/\\")) place->directory.pop_back();
  place->list_path = !list_value.empty() ? ResolveAreaPath(list_path, max_dir)
                                         : place->directory + std::string(NewListName());
  place->cd_area = area.HasType("CD");
  if (place->directory.size() > kDirectoryLimit || place->list_path.size() > kPathLimit)
    return AreaLookup::kBadPath;
  if (ForUnixPort() &&
      (!SameCaseOnUnixPort(place->directory, download_value) ||
       !SameCaseOnUnixPort(place->list_path,
                           list_value.empty()
                               ? download_value + std::string(NewListName())
                               : list_value)))
    return AreaLookup::kOtherCase;
  return AreaLookup::kFound;
}

}  // namespace fileareas
