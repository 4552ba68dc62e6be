// The summary screen of the CD-ROM import, in the window the import ran in
// (inside the main menu's frame), in its colours. A path that is longer
// than a row goes on in the next one: no path is shown cut. A character
// that the screen would take as a control (CR, ESC in a host name) is
// shown as '?'.
#include "fileareas/cd_summary.h"

#include <array>
#include <string>
#include <vector>

#include "fileareas/bbs_layout.h"
#include "fileareas/cd_dialogue.h"
#include "fileareas/cd_scan.h"
#include "fileareas/prompt_row.h"
#include "platform/console/console.h"
#include "platform/text/cp437.h"
#include "toolkit/text_output.h"

namespace fileareas {
namespace console = platform::console;
using namespace platform::literals;

namespace {

constexpr int kIndent = 4;         // the column of a listed directory
constexpr int kFurtherIndent = 6;  // the column of a wrapped path's further rows

struct ReasonText {
  SkipReason reason;
  std::string_view text;  // UTF-8 here, CP437 on the screen
};
constexpr std::array<ReasonText, 8> kReasonTexts = {{
    {SkipReason::kTooLong, "Pfad länger als 67 Zeichen"},
    {SkipReason::kBlank, "Leerzeichen oder Tabulator im Pfad"},
    {SkipReason::kControl, "Steuerzeichen im Pfad"},
    {SkipReason::kComment, "% oder ; im Pfad"},
    {SkipReason::kNotCp437, "Zeichen, das CP437 nicht kennt"},
    {SkipReason::kDosSyntax, "Zeichen, das DOS im Namen nicht erlaubt"},
    {SkipReason::kOtherFileSystem, "anderes Dateisystem (Mount-Punkt)"},
    {SkipReason::kUnreadable, "nicht lesbar"},
}};

std::string ReasonOf(SkipReason reason) {
  for (const ReasonText& row : kReasonTexts)
    if (row.reason == reason) return operator""_cp(row.text.data(), row.text.size());
  return "";
}

// A control character written to the console would act (CR, BS) instead
// of showing; in a host name it is shown as '?'.
std::string Shown(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return shown;
}

struct Line {
  int column;
  std::string text;
};

// The rows of one skipped directory: its path, broken where a row ends,
// and the reason behind it, or on a row of its own when it does not fit
// there. The last column of each row stays free.
std::vector<Line> EntryLines(const SkippedDirectory& entry, int width) {
  const std::string path = Shown(entry.path);
  const std::string reason = "- " + ReasonOf(entry.reason);
  std::vector<Line> lines;
  for (size_t at = 0; at < path.size();) {
    const int column = lines.empty() ? kIndent : kFurtherIndent;
    const size_t room = static_cast<size_t>(width - column);
    lines.push_back({column, path.substr(at, room)});
    at += room;
  }
  Line& last = lines.back();
  if (last.column + last.text.size() + 1 + reason.size() <= static_cast<size_t>(width))
    last.text += " " + reason;
  else
    lines.push_back({kFurtherIndent, reason});
  return lines;
}

std::string Directories(size_t count) {
  if (count == 0) return "keine";
  return std::to_string(count) + (count == 1 ? " Verzeichnis" : " Verzeichnisse");
}

std::string AreasMade(const ImportSummary& summary) {
  if (summary.areas == 0) return " Neue Areas     : keine";
  const std::string first = std::to_string(summary.first_area);
  if (summary.areas == 1) return " Neue Areas     : " + first + " (1 Area)";
  return " Neue Areas     : " + first + " bis " +
         std::to_string(summary.first_area + summary.areas - 1) + " (" +
         std::to_string(summary.areas) + " Areas)";
}

// The lines above the skipped directories, the same on the screen and on
// standard output.
std::vector<Line> HeadLines(const ImportSummary& summary, size_t skipped, int width) {
  std::vector<Line> lines;
  lines.push_back({1, " Zusammenfassung: CD-ROM auf Laufwerk " +
                          std::string(1, summary.drive) + ": eingelesen"});
  lines.push_back({1, ""});
  if (summary.areas == 0)
    lines.push_back({1, " Keine Dateiliste (files.bbs) gefunden, keine Area angelegt."});
  else
    lines.push_back({1, AreasMade(summary)});
  lines.push_back({1, " Listen kopiert : " + std::to_string(summary.lists_copied) +
                          " von " + std::to_string(summary.areas)});
  if (ForUnixPort())
    lines.push_back({1, " Kleinbuchstaben: " + std::to_string(summary.lower_case_names) +
                            " Dateinamen, die FB für Unix offline zeigt"_cp});
  if (!summary.changed_values.empty()) {
    lines.push_back({1, " Für die Area-Syntax geändert:"_cp});
    for (const std::string& value : summary.changed_values)
      lines.push_back({kIndent, Shown(value).substr(0, width - kIndent)});
  }
  lines.push_back({1, " Übersprungen   : "_cp + Directories(skipped)});
  return lines;
}

}  // namespace

std::string SkipReasonText(SkipReason reason) {
  return ReasonOf(reason);
}

std::vector<std::string> ImportSummaryText(const ImportSummary& summary,
                                           const std::vector<SkippedDirectory>& skipped) {
  std::vector<std::string> text;
  for (const Line& line : HeadLines(summary, skipped.size(), 1 << 16))
    text.push_back(std::string(line.column - 1, ' ') + line.text);
  for (const SkippedDirectory& entry : skipped)
    text.push_back(std::string(kIndent - 1, ' ') + Shown(entry.path) + " - " +
                   ReasonOf(entry.reason));
  return text;
}

void ShowImportSummary(const ImportSummary& summary,
                       const std::vector<SkippedDirectory>& skipped) {
  const console::Rect window = console::Window();
  const int width = window.right - window.left + 1;
  // Content above the tools' row, one row free before it.
  const int last_row = kPromptRow - 2;
  std::vector<Line> lines = HeadLines(summary, skipped.size(), width);

  size_t shown = 0;
  for (; shown < skipped.size(); ++shown) {
    const std::vector<Line> entry = EntryLines(skipped[shown], width);
    const bool last_entry = shown + 1 == skipped.size();
    // Room for the entry, and for the count of the rest unless it is the last.
    const size_t needed = entry.size() + (last_entry ? 0 : 1);
    if (lines.size() + needed > static_cast<size_t>(last_row)) break;
    lines.insert(lines.end(), entry.begin(), entry.end());
  }
  if (shown < skipped.size())
    lines.push_back({kIndent, "... und " + std::to_string(skipped.size() - shown) +
                                  " weitere Verzeichnisse"});

  console::ClearWindow();
  for (size_t row = 0; row < lines.size() && row < static_cast<size_t>(last_row); ++row)
    toolkit::WriteAt(lines[row].column, static_cast<int>(row) + 1, lines[row].text);
  ShowAndWaitForEnter("<ENTER> für weiter..."_cp);
}

}  // namespace fileareas
