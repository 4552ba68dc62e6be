// caldern-areas list: one row per area in file order, aligned for a
// person or tab-separated for a script.
#include "areas/list_command.h"

#include <algorithm>

#include "areas/area_survey.h"
#include "areas/control_file_load.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"

namespace areas {
namespace {
using namespace platform::literals;

using Row = std::vector<std::string>;

// The order must match the rows built in RunList, and the number of names here sets the number of
// columns in AppendAligned.
Row Header() {
  return {"Bereich", "Syntax",   "Download", "Hostpfad", "vorhanden",
          "Liste",   "gelistet", "da",       "fehlen"};
}

// Width in characters on the screen: CP437 is one byte a character.
void AppendAligned(const std::vector<Row>& rows, std::string* out) {
  // Needs the header row at least, since front() of an empty vector is undefined. A row longer
  // than the first would write past the widths.
  std::vector<size_t> widths(rows.front().size(), 0);
  for (const Row& row : rows)
    for (size_t i = 0; i < row.size(); ++i)
      widths[i] = std::max(widths[i], row[i].size());
  for (const Row& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      // Pads to the column's width and two blanks more: under "Syntax", 6 wide, "alt" gets 5. The
      // last column gets none.
      if (i + 1 < row.size()) line += std::string(widths[i] - row[i].size() + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    *out += line + "\n";
  }
}

// A tab or line end inside a value would split the row for a script; it
// is shown as the BBS has it, \t or \r.
std::string TsvField(const std::string& text) {
  return Visible(text);
}

}  // namespace

int RunList(const Invocation& invocation, Output* output) {
  ControlFile file;
  if (!LoadControlFile(output, &file)) return 2;
  BeginSurvey();
  std::vector<Row> rows = {Header()};
  const std::string& max_dir = settings::ToolParameters().MaxDir;
  for (const Area& area : file.compiled.areas) {
    const AreaSurvey survey = SurveyArea(area, fileareas::CurrentBbsPlatform(), max_dir);
    const bool exists = !survey.download_host.empty();
    std::string host_path = exists ? survey.download_host : "-";
    std::string host_cp437;
    if (exists && platform::cp437::FromUtf8(survey.download_host, &host_cp437))
      host_path = host_cp437;
    rows.push_back(
        {Visible(area.name),
         file.compiled.syntax == fileareas::AreaSyntax::kFileArea ? "neu" : "alt",
         survey.download_value.empty() ? "-" : Visible(survey.download_value), host_path,
         exists ? "ja" : "nein",
         survey.list_path.empty() ? "-" : Visible(survey.list_path),
         std::to_string(survey.counts.listed), std::to_string(survey.counts.present),
         std::to_string(survey.counts.missing)});
  }
  if (!invocation.tsv) {
    AppendAligned(rows, &output->out);
    return 0;
  }
  for (const Row& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      if (i != 0) line += '\t';
      line += TsvField(row[i]);
    }
    output->out += line + "\n";
  }
  return 0;
}

}  // namespace areas
