/*
 * Drops the lines two texts share at their start and at their end and shows what is left between
 * as one hunk, all old lines before all new ones, even where some inside it are equal. Lines cuts
 * a text into views that keep their line ends, so the string behind them must outlive the views.
 * DiffForTerminal cuts a finished diff the same way and ends each line with a plain LF.
 */
#include "areas/file_diff.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace areas {
namespace {

constexpr size_t kContext = 3;

// The lines with their line ends, so that lines compare byte for byte.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      end = text.size();
    } else if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') {
      // CR LF counts as one line end: "a\r\nb\rc" gives three lines, the last without an end.
      end += 2;
    } else {
      end += 1;
    }
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

void AppendLine(char mark, std::string_view line, std::string* out) {
  *out += mark;
  *out += line;
  if (!line.ends_with('\n') && !line.ends_with('\r'))
    *out += "\n\\ No newline at end of file\n";
}

// "start,count" of a hunk side; an empty side names the line before it.
std::string Range(size_t first, size_t count) {
  // first counts from 0: Range(4, 2) is "5,2", but the empty Range(4, 0) is "4,0".
  return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

}  // namespace

std::string DiffForTerminal(const std::string& diff) {
  std::string shown;
  for (std::string_view line : Lines(diff)) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
      line.remove_suffix(1);
    shown += line;
    shown += '\n';
  }
  return shown;
}

std::string UnifiedDiff(const std::string& name, const std::string& before,
                        const std::string& after) {
  if (before == after) return "";
  const std::vector<std::string_view> old_lines = Lines(before), new_lines = Lines(after);
  size_t prefix = 0;
  while (prefix < old_lines.size() && prefix < new_lines.size() &&
         old_lines[prefix] == new_lines[prefix])
    ++prefix;
  size_t suffix = 0;
  // The suffix must not reach into the prefix, or repeated lines would count twice and the
  // unsigned subtractions below would wrap. Three equal lines against two have prefix 2 and suffix
  // 0, which leaves one removed line.
  while (suffix < old_lines.size() - prefix && suffix < new_lines.size() - prefix &&
         old_lines[old_lines.size() - 1 - suffix] ==
             new_lines[new_lines.size() - 1 - suffix])
    ++suffix;
  const size_t lead = std::min(prefix, kContext);
  const size_t trail = std::min(suffix, kContext);
  const size_t first = prefix - lead;
  const size_t old_changed = old_lines.size() - prefix - suffix;
  const size_t new_changed = new_lines.size() - prefix - suffix;

  std::string out = "--- " + name + "\n+++ " + name + "\n";
  out += "@@ -" + Range(first, lead + old_changed + trail) + " +" +
         Range(first, lead + new_changed + trail) + " @@\n";
  for (size_t i = first; i < prefix; ++i) AppendLine(' ', old_lines[i], &out);
  for (size_t i = prefix; i < prefix + old_changed; ++i)
    AppendLine('-', old_lines[i], &out);
  for (size_t i = prefix; i < prefix + new_changed; ++i)
    AppendLine('+', new_lines[i], &out);
  for (size_t i = prefix + old_changed; i < prefix + old_changed + trail; ++i)
    AppendLine(' ', old_lines[i], &out);
  return out;
}

}  // namespace areas
