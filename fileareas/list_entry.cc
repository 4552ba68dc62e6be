#include "fileareas/list_entry.h"

namespace fileareas {

std::string ListEntryText(std::string_view name, const std::vector<std::string>& lines) {
  std::string first(name);
  first += "   ";
  // FB takes the description from its first non-blank character on.
  std::string_view head = lines.empty() ? std::string_view() : std::string_view(lines[0]);
  while (head.starts_with(' ')) head.remove_prefix(1);
  // The line and the buffer's closing NUL within the buffer.
  const size_t room = kListLineBytes - 1;
  first += head.substr(0, room > first.size() ? room - first.size() : 0);
  // The joined length as FB counts it.
  size_t joined = first.size();
  std::string text = first + "\r\n";
  // Each continuation's text stands under the first line's description.
  const std::string indent(name.size() + 1, ' ');
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // FB joins a line of "|" and its text when the entry so far and that
    // much stay below the buffer's size: "| text" adds a blank and the text.
    const size_t marker = line.empty() ? 1 : 2;
    if (joined + marker >= kListLineBytes) break;
    const size_t fits = kListLineBytes - 1 - joined - marker;
    const bool cut = line.size() > fits;
    line = line.substr(0, fits);
    while (cut && line.ends_with(' ')) line.remove_suffix(1);
    if (cut && line.empty()) break;
    text += indent;
    text += line.empty() ? "|" : "| ";
    text += line;
    text += "\r\n";
    joined += 1 + line.size();
    if (cut) break;
  }
  return text;
}

}  // namespace fileareas
