/*
 * Writes failure messages to standard error as UTF-8 and, at a terminal, holds the screen until
 * ENTER.
 */
#include "comspec/messages.h"

#include "platform/exec/programs.h"
#include "platform/text/cp437.h"

namespace comspec {

using namespace platform::literals;

int Fail(const std::string& cp437_message) {
  // Line by line: a line end in CP437 would show as its glyph.
  std::string text = "caldern-comspec: " + cp437_message + "\n";
  // The line end added above closes the last line, so the loop drops no text: "a\nb" gives two
  // writes, the prefix on the first only.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1)
    platform::programs::WriteStandardError(
        platform::cp437::ToUtf8(std::string_view(text).substr(start, end - start)) +
        "\n");
  if (platform::programs::AtTerminal()) WaitForEnter();
  // Always 1, so callers can return Fail(...) as their exit status.
  return 1;
}

bool WaitForEnter(bool blank_line) {
  std::string prompt = blank_line ? "\n" : "";
  prompt += platform::cp437::ToUtf8("--- Weiter mit ENTER ---"_cp);
  prompt += ' ';
  platform::programs::WriteStandardOutput(prompt);
  return platform::programs::WaitForLine();
}

}  // namespace comspec
