// The line editor under ReadLine and ReadAnswer. Keys that are no character
// of an answer (an extended key, Ctrl+C, every other control code) never
// reach the line: a control code in a stored answer would split a line of a
// file Maximus reads, or end it (1Ah). ESC leaves the line when the caller
// lets it; elsewhere it is one more key that is no character. Without
// echo (the wait behind a message) the keys are taken as they come and
// nothing is drawn, and ENTER leaves the cursor where it stood.
#include <optional>
#include <string>

#include "platform/console/console.h"
#include "platform/console/console_internal.h"

namespace platform::console {
namespace {

constexpr uint8_t kEscape = 27;
constexpr uint8_t kBackspace = 8;
constexpr uint8_t kBlank = ' ';
// The DOS console's fixed input buffer holds 255 characters.
constexpr size_t kLineLimit = 255;

std::optional<std::string> EditLine(bool escape_leaves, bool echo) {
  std::string line;
  for (;;) {
    uint8_t key = ReadKey();
    if (key == 0) {
      ReadKey();  // an extended key's scan code: ignored inside a line
      continue;
    }
    if (key == 13 || key == 10) {
      // Text pasted from a DOS or Windows file brings CR LF: one line end,
      // or the LF would answer the next prompt with an empty line.
      if (key == 13) internal::TakeQueued(10);
      if (echo) NewLine();
      return line;
    }
    if (key == kEscape && escape_leaves) return std::nullopt;
    if (!echo) continue;
    if (key == kBackspace) {
      if (line.empty()) continue;
      line.pop_back();
      internal::EraseBack();  // the echo taken back
      continue;
    }
    // TAB, as pasted text brings it between words, is the blank it stood
    // for; every other control code is dropped.
    if (key == 9) key = kBlank;
    if (key < 0x20) continue;
    if (line.size() >= kLineLimit) {
      internal::Refuse();
      continue;
    }
    line.push_back(static_cast<char>(key));
    internal::PutCharacter(key);
  }
}

}  // namespace

std::string ReadLine() {
  return *EditLine(false, true);
}

std::optional<std::string> ReadAnswer() {
  return EditLine(true, true);
}

bool WaitForEnter(bool escape_leaves) {
  return EditLine(escape_leaves, false).has_value();
}

}  // namespace platform::console
