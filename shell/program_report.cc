/*
 * Turns the raw output of silt and fb into short German findings and keeps them until the menu
 * shows or drops them. The launcher brackets a run with StartOutputCopy and, if that gave true,
 * EndOutputCopy, which reads the copied file and passes it through FindingsIn: screen lines first,
 * then CP437, then the match on known wordings. Findings gather in file-wide state over several
 * runs, such as silt followed by fb, so ShowProgramReport or ClearProgramReport must end each
 * round or old findings turn up in the next.
 */
#include "shell/program_report.h"

#include <cstdint>

#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/exec/output_copy.h"
#include "platform/process/environment.h"
#include "platform/text/cp437.h"
#include "toolkit/text_output.h"

namespace shell {
namespace {

namespace console = platform::console;
using namespace platform::literals;

constexpr size_t kShownWidth = 74;
constexpr int kFirstRow = 4;
constexpr int kLastRow = 19;

// Rows 4 to 19 give 19 - 4 + 1 = 16 findings; row 20 stays free for the count of the rest and row
// 21 for the prompt.
constexpr size_t kKeptFindings = kLastRow - kFirstRow + 1;

// The findings that fit the screen, and how many more came: a compiler
// gone wild prints a hundred thousand lines.
std::vector<std::string> findings;
size_t further_findings = 0;
// Set from a successful StartOutputCopy to its EndOutputCopy and empty otherwise, so there can be
// one copy at a time.
std::string copy_directory;

// Changes ASCII letters one for one, so a position found in the result is valid in the original
// text too; Finding relies on this.
std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The text between the first `open` after `from` and the next `close`.
std::string Between(std::string_view line, size_t from, char open, char close) {
  const size_t start = line.find(open, from);
  if (start == std::string_view::npos) return "";
  const size_t end = line.find(close, start + 1);
  // A missing close character gives the rest of the line, so a cut-off message still shows its
  // name.
  if (end == std::string_view::npos) return std::string(line.substr(start + 1));
  return std::string(line.substr(start + 1, end - start - 1));
}

// The decimal number after `key` in the line, or "" without one.
std::string NumberAfter(std::string_view lower_line, std::string_view key) {
  const size_t at = lower_line.find(key);
  if (at == std::string_view::npos) return "";
  size_t end = at + key.size();
  while (end < lower_line.size() && lower_line[end] >= '0' && lower_line[end] <= '9')
    ++end;
  return std::string(lower_line.substr(at + key.size(), end - at - key.size()));
}

std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// One line as the terminal left it.
std::vector<std::string> ScreenLines(std::string_view output) {
  // Starts with one empty line so that back() is valid before the first newline.
  std::vector<std::string> lines(1);
  size_t column = 0;
  for (char c : output) {
    const auto byte = static_cast<uint8_t>(c);
    std::string& line = lines.back();
    if (c == '\n') {
      lines.emplace_back();
      column = 0;
    } else if (c == '\r') {
      column = 0;
    } else if (c == '\b') {
      if (column > 0) --column;
    } else if (byte >= 0x20 && byte != 0x7F) {
      // The column never passes the line's end, so a byte either overwrites or appends: "abc", CR,
      // "X" gives "Xbc".
      if (column < line.size())
        line[column] = c;
      else
        line.push_back(c);
      ++column;
    }
  }
  return lines;
}

// A line of the program's output in CP437: UTF-8 as a Linux program writes
// it, else its bytes as they stand (a control file's own CP437 text).
std::string AsCp437(const std::string& line) {
  std::string converted;
  return platform::cp437::FromUtf8(line, &converted) ? converted : line;
}

// The German form of a line that reports a finding; "" for any other line.
std::string Finding(const std::string& line) {
  // Searches use the lower-case copy, while quoted names are cut from the line itself to keep
  // their case. The specific wordings come before the general "error" test, which would otherwise
  // take such lines first.
  const std::string lower = Lower(line);
  if (lower.find("unknown statement") != std::string::npos) {
    const size_t of = lower.find(" of ");
    const std::string file = of == std::string::npos ? "" : Between(line, of, '`', '\'');
    // The file name's closing quote and colon are skipped, so the next quoted text is the unknown
    // word.
    const size_t colon = line.find("':");
    const std::string word =
        colon == std::string::npos ? "" : Between(line, colon + 2, '`', '\'');
    return "Zeile " + NumberAfter(lower, "line ") + " von " + file +
           ": unbekannte Anweisung '" + word + "'";
  }
  if (lower.find("does not exist") != std::string::npos)
    return "Pfad fehlt: " + Between(line, lower.find("path"), '`', '\'');
  if (lower.find("(no file list)") != std::string::npos) {
    std::string path = Trimmed(line.substr(0, lower.find("(no file list)")));
    // 11 is the length of "processing " with its blank.
    if (Lower(path).starts_with("processing ")) path = Trimmed(path.substr(11));
    return "keine Dateiliste: " + path;
  }
  if (lower.find("error") != std::string::npos ||
      lower.find("can't") != std::string::npos ||
      lower.find("invalid") != std::string::npos) {
    const std::string number = NumberAfter(lower, "line ");
    return (number.empty() ? "" : "Zeile " + number + ": ") + "Fehler: " + Trimmed(line);
  }
  return "";
}

}  // namespace

std::vector<std::string> FindingsIn(std::string_view output) {
  std::vector<std::string> found;
  for (const std::string& line : ScreenLines(output)) {
    std::string finding = Finding(AsCp437(line));
    if (!finding.empty()) found.push_back(std::move(finding));
  }
  return found;
}

bool StartOutputCopy() {
  if (platform::dos::MakeScratchDirectory("caldern-comspec", &copy_directory) !=
      platform::dos::kOk) {
    copy_directory.clear();
    return false;
  }
  platform::SetEnvironment(platform::programs::kOutputCopyVariable,
                           copy_directory + "/output");
  return true;
}

void EndOutputCopy(std::string_view program) {
  // Unset before anything else, so that a program started later does not inherit the variable.
  platform::UnsetEnvironment(platform::programs::kOutputCopyVariable);
  std::string output;
  if (platform::dos::ReadHostFile(copy_directory + "/output", &output) ==
      platform::dos::kOk) {
    for (std::string& finding : FindingsIn(output)) {
      // The limit covers all runs together; from the 17th finding on they are only counted.
      if (findings.size() < kKeptFindings)
        findings.push_back(std::string(program) + ": " + finding);
      else
        ++further_findings;
    }
  }
  // Done even when the output could not be read.
  platform::dos::RemoveHostTree(copy_directory);
  copy_directory.clear();
}

void ShowProgramReport() {
  // Without findings the screen stays as it is and no ENTER is awaited.
  if (findings.empty()) return;
  console::ClearWindow();
  toolkit::WriteAt(3, 2, "SILT und FB melden (ihr Exit-Status bleibt trotzdem 0):");
  for (size_t i = 0; i < findings.size(); ++i)
    toolkit::WriteAt(3, kFirstRow + static_cast<int>(i),
                     findings[i].substr(0, kShownWidth));
  if (further_findings > 0)
    toolkit::WriteAt(
        3, kLastRow + 1,
        "... und " + std::to_string(further_findings) + " weitere Meldungen");
  toolkit::WriteAt(3, 21, "<ENTER> für weiter..."_cp);
  console::WaitForEnter();
  ClearProgramReport();
}

void ClearProgramReport() {
  findings.clear();
  further_findings = 0;
}

}  // namespace shell
