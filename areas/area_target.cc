/*
 * Turns an area's Download and FileList values into DOS paths and cuts list entries down to bare
 * file names. ReadAreas loads filearea.ctl and puts each area through TargetOf, keeping an area
 * that fails together with its reason instead of stopping. ListedNames needs neither of them, only
 * a list's bytes.
 */
#include "areas/area_target.h"

#include "areas/area_survey.h"
#include "areas/control_file_load.h"
#include "fileareas/bbs_layout.h"
#include "fileareas/fb_list.h"
#include "settings/tool_parameters.h"

namespace areas {

bool TargetOf(const Area& area, AreaTarget* target, std::string* reason) {
  *target = AreaTarget{};
  target->name = area.name;
  const std::string& max_dir = settings::ToolParameters().MaxDir;
  const std::string download =
      area.PathValue("Download", fileareas::CurrentBbsPlatform());
  if (download.empty()) {
    *reason = "Area " + area.name + " hat keinen Download-Pfad.";
    return false;
  }
  if (!PathOfValue(download, max_dir, &target->directory)) {
    *reason = "Download " + Quoted(download) + " der Area " + area.name +
              " liegt auf keinem Laufwerk.";
    return false;
  }
  if (target->directory.back() != '\\') target->directory += '\\';
  // A value of blanks alone ends up empty and so takes the default list.
  std::string list = area.Value("FileList");
  while (!list.empty() && list.back() == ' ') list.pop_back();
  if (!list.empty()) {
    if (!PathOfValue(list, max_dir, &target->list_path)) {
      *reason = "FileList " + Quoted(list) + " der Area " + area.name +
                " liegt auf keinem Laufwerk.";
      return false;
    }
  } else {
    target->list_path = target->directory + std::string(fileareas::NewListName());
  }
  target->cd_area = area.HasType("CD");
  return true;
}

bool ReadAreas(Output* output, std::vector<AreaOfBbs>* areas) {
  ControlFile file;
  if (!LoadControlFile(output, &file)) return false;
  // Cleared only after the load, so a failure leaves the caller's areas alone.
  areas->clear();
  for (const Area& area : file.compiled.areas) {
    AreaOfBbs entry;
    entry.name = area.name;
    entry.usable = TargetOf(area, &entry.target, &entry.reason);
    areas->push_back(std::move(entry));
  }
  return true;
}

std::vector<ListedName> ListedNames(const std::string& list_bytes) {
  std::vector<ListedName> names;
  for (const fileareas::ListEntry& entry : fileareas::ReadFileList(list_bytes).entries) {
    // Without a separator the name stands whole; C:\X\A.ZIP gives A.ZIP.
    const size_t slash = entry.name.find_last_of("\\/");
    names.push_back(
        {static_cast<size_t>(entry.line),
         slash == std::string::npos ? entry.name : entry.name.substr(slash + 1),
         entry.has_path});
  }
  return names;
}

}  // namespace areas
