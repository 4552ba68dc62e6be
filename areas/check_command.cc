// caldern-areas check: filearea.ctl and every list it names, read as the
// BBS reads them; one finding a line as FILE:LINE: text, in file order.
#include "areas/check_command.h"

#include <map>
#include <set>

#include "areas/area_survey.h"
#include "areas/area_target.h"
#include "areas/control_file_load.h"
#include "areas/duplicate_names.h"
#include "fileareas/control_lock.h"
#include "fileareas/import_journal.h"
#include "fileareas/import_tidy.h"
#include "fileareas/whole_file.h"
#include "platform/dos/dos.h"
#include "settings/tool_parameters.h"

namespace areas {
namespace {

void Print(const std::string& file, const std::vector<Finding>& findings,
           Output* output) {
  for (const Finding& finding : findings)
    output->out += file + ":" + std::to_string(finding.line) + ": " + finding.text + "\n";
}

bool Within(const std::vector<const Area*>& areas, size_t line) {
  for (const Area* area : areas)
    if (line >= static_cast<size_t>(area->first_line) &&
        line <= static_cast<size_t>(area->last_line))
      return true;
  return false;
}

// The lists of every area as FB reads them, for the duplicate names.
std::map<std::string, std::vector<Finding>> DuplicatesOf(const ControlFile& file) {
  std::vector<AreaList> lists;
  for (const Area& area : file.compiled.areas) {
    AreaTarget target;
    std::string reason, bytes;
    if (!TargetOf(area, &target, &reason) ||
        fileareas::ReadWholeFile(target.list_path, &bytes) != 0)
      continue;
    lists.push_back({area.name, target.list_path, ListedNames(bytes)});
  }
  return DuplicateFindings(lists);
}

// What an import or undo cut short left unfinished, finished when no
// other run holds filearea.ctl (one that does is at work on it); one line
// each for what was done or cannot be.
std::vector<std::string> FinishUnfinished() {
  platform::dos::File locked;
  if (fileareas::LockControlFile(ControlFilePath(), false, &locked, false) !=
      platform::dos::kOk)
    return {};
  std::vector<std::string> lines;
  for (const std::string& line : fileareas::FinishUnfinishedWork().lines)
    lines.push_back(fileareas::ImportJournalPath() + ": " + line);
  return lines;
}

}  // namespace

int RunCheck(const Invocation& invocation, Output* output) {
  const std::vector<std::string> finished = FinishUnfinished();
  ControlFile file;
  if (!LoadControlFile(output, &file)) return 2;
  BeginSurvey();

  std::vector<const Area*> chosen;
  for (const Area& area : file.compiled.areas)
    if (!invocation.area || fileareas::SameAreaName(area.name, *invocation.area))
      chosen.push_back(&area);
  if (invocation.area && chosen.empty()) {
    output->err += "caldern-areas: Bereich " + *invocation.area + " steht nicht in " +
                   ControlFilePath() + ".\n";
    return 2;
  }

  std::vector<Finding> control;
  for (const Finding& finding : file.findings)
    if (!invocation.area || Within(chosen, finding.line)) control.push_back(finding);
  const std::string& max_dir = settings::ToolParameters().MaxDir;
  std::vector<AreaSurvey> surveys;
  for (const Area* area : chosen) {
    surveys.push_back(SurveyArea(*area, fileareas::CurrentBbsPlatform(), max_dir));
    control.insert(control.end(), surveys.back().control_findings.begin(),
                   surveys.back().control_findings.end());
  }
  SortByLine(&control);

  // With --duplicates, the names every list shares with an earlier area's,
  // all areas looked at, each finding at the list it stands in.
  std::map<std::string, std::vector<Finding>> duplicates;
  if (invocation.duplicates) duplicates = DuplicatesOf(file);

  Output printed;
  for (const std::string& line : finished) printed.out += line + "\n";
  Print(ControlFilePath(), control, &printed);
  size_t count = control.size() + finished.size();
  // A list that several areas share is reported once.
  std::set<std::string> lists_done;
  for (AreaSurvey& survey : surveys) {
    if (const auto found = duplicates.find(survey.list_path); found != duplicates.end()) {
      survey.list_findings.insert(survey.list_findings.end(), found->second.begin(),
                                  found->second.end());
      SortByLine(&survey.list_findings);
      duplicates.erase(found);
    }
    if (survey.list_findings.empty()) continue;
    if (!lists_done.insert(survey.list_path + "|" + survey.download_path).second)
      continue;
    Print(survey.list_path, survey.list_findings, &printed);
    count += survey.list_findings.size();
  }
  if (!invocation.quiet) output->out += printed.out;
  return count == 0 ? 0 : 1;
}

}  // namespace areas
