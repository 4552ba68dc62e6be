#include "areas/area_target.h"

#include "areas/area_survey.h"
#include "areas/control_file_load.h"
#include "fileareas/bbs_layout.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"

namespace areas {
using namespace platform::literals;

namespace {

// Any word of any Type statement is CD: the BBS ORs them together.
bool IsCdArea(const Area& area) {
  for (const Statement& statement : area.statements) {
    if (!SameAreaName(statement.keyword, "Type")) continue;
    size_t at = 0;
    while (at < statement.value.size()) {
      const size_t end =
          std::min(statement.value.find_first_of(" \t", at), statement.value.size());
      if (SameAreaName(statement.value.substr(at, end - at), "CD")) return true;
      at = end + 1;
    }
  }
  return false;
}

}  // namespace

bool TargetOf(const Area& area, AreaTarget* target, std::string* reason) {
  *target = AreaTarget{};
  target->name = area.name;
  const std::string& max_dir = settings::ToolParameters().MaxDir;
  const Statement* download = area.Find("download");
  if (download == nullptr || download->value.empty()) {
    *reason = "Area " + area.name + " hat keinen Download-Pfad.";
    return false;
  }
  if (!PathOfValue(download->value, Host(), max_dir, &target->directory)) {
    *reason = "Download \"" + download->value + "\" der Area " + area.name +
              " liegt auf keinem Laufwerk.";
    return false;
  }
  if (target->directory.back() != '\\') target->directory += '\\';
  const Statement* list = area.Find("filelist");
  if (list != nullptr && !list->value.empty()) {
    if (!PathOfValue(list->value, Host(), max_dir, &target->list_path)) {
      *reason = "FileList \"" + list->value + "\" der Area " + area.name +
                " liegt auf keinem Laufwerk.";
      return false;
    }
  } else {
    target->list_path = target->directory + std::string(fileareas::NewListName());
  }
  target->cd_area = IsCdArea(area);
  return true;
}

bool ReadAreas(Output* output, std::vector<AreaOfBbs>* areas) {
  ControlFile file;
  if (!LoadControlFile(output, &file)) return false;
  areas->clear();
  for (const Area& area : file.areas) {
    AreaOfBbs entry;
    entry.name = area.name;
    entry.usable = TargetOf(area, &entry.target, &entry.reason);
    areas->push_back(std::move(entry));
  }
  return true;
}

}  // namespace areas
