#include "comspec/output_screen.h"

#include "comspec/messages.h"
#include "platform/exec/programs.h"
#include "platform/exec/programs_terminal.h"
#include "platform/process/environment.h"
#include "platform/text/cp437.h"

namespace comspec {
namespace {

using namespace platform::literals;

// Every UTF-8 character takes one column: the text holds CP437 glyphs only.
// A line that fills the width exactly takes one row: the terminal wraps only
// when the next character comes, and the line end comes first.
int RowsOf(std::string_view line, int columns) {
  if (line.ends_with('\n')) line.remove_suffix(1);
  int characters = 0;
  for (char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters == 0 ? 1 : (characters + columns - 1) / columns;
}

// Ends when `text` is used up; the last line need not end in '\n'.
std::string_view NextLine(std::string_view text, size_t* position) {
  size_t end = text.find('\n', *position);
  end = end == std::string_view::npos ? text.size() : end + 1;
  std::string_view line = text.substr(*position, end - *position);
  *position = end;
  return line;
}

// Each page goes out in one write with the wait's prompt on its last row.
// ENTER is not echoed: after it the prompt's row is erased and takes the
// next page's first line. q leaves the pages there: the output's end is
// what the sysop wants to read then, so the last page is shown.
bool ShowPaged(std::string_view text, int rows_in_use, int rows, int columns) {
  const std::string prompt =
      platform::cp437::ToUtf8("--- Weiter mit ENTER: nächste Seite, q: Ende ---"_cp);
  std::vector<std::string_view> pages =
      Pages(text, rows - rows_in_use - 1, rows - 1, columns);
  for (size_t i = 0; i < pages.size(); ++i) {
    const bool last = i + 1 == pages.size();
    std::string screen = i > 0 ? "\r\x1b[K" : "";
    screen += pages[i];
    if (last && !text.ends_with('\n')) screen += '\n';
    if (!last) screen += prompt;
    platform::programs::WriteStandardOutput(screen);
    bool quit = false;
    if (!last && !platform::programs::WaitForLine(&quit)) return false;
    if (quit) i = pages.size() - 2;  // on to the last page
  }
  // The last page may fill its rows: the wait takes the last row alone.
  return WaitForEnter(false);
}

}  // namespace

void Announce(const std::string& cp437_line) {
  int rows = 0, columns = 0;
  if (platform::programs::TerminalSize(&rows, &columns))
    platform::programs::WriteStandardOutput("\x1b[H\x1b[2J");
  platform::programs::WriteStandardOutput(platform::cp437::ToUtf8(cp437_line) + "\n");
}

std::vector<std::string_view> Pages(std::string_view text, int first_rows, int rows,
                                    int columns) {
  std::vector<std::string_view> pages;
  size_t page_start = 0, position = 0;
  int room = first_rows, used = 0;
  while (position < text.size()) {
    size_t line_start = position;
    int line_rows = RowsOf(NextLine(text, &position), columns);
    if (used > 0 && used + line_rows > room) {
      pages.push_back(text.substr(page_start, line_start - page_start));
      page_start = line_start;
      room = rows;
      used = 0;
    }
    used += line_rows;
  }
  if (position > page_start) pages.push_back(text.substr(page_start));
  return pages;
}

bool ShowOutput(std::string_view text, int rows_in_use) {
  platform::programs::DiscardTypedKeys();
  platform::programs::HideTypedKeys();
  int rows = 0, columns = 0;
  bool answered = true;
  // The text, a blank row and the wait's row.
  bool fits = !platform::programs::TerminalSize(&rows, &columns) ||
              Pages(text, rows - rows_in_use - 2, rows, columns).size() <= 1;
  const std::string pager = platform::GetEnvironment("PAGER").value_or("");
  if (fits) {
    platform::programs::WriteStandardOutput(text);
  } else if (!pager.empty()) {
    platform::programs::RunPager(pager, text);
    answered = platform::programs::WatchedSignal() == 0;
  }
  if (fits || !pager.empty())
    answered = answered && WaitForEnter();
  else
    answered = ShowPaged(text, rows_in_use, rows, columns);
  platform::programs::RestoreTypedKeys();
  return answered;
}

}  // namespace comspec
