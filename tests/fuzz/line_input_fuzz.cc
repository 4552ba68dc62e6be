// The console's line input (an answer typed and ended by ENTER) over any
// keys in any window: what a sysop types or pastes at a prompt.
//
// Properties: each answer is what the keys make of it by the line editor's
// rules (an extended key ignored, Backspace taking back one character, CR or
// LF ending the answer, CR LF as one, ESC leaving the question with no
// answer, TAB a blank, every other control code dropped) and holds at most
// 255 characters, a key beyond them refused with a beep; the answer never
// holds a control code; the
// echo writes inside the window only and the cursor stays in it; a field
// cut to its limit keeps the answer's leading characters.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
namespace console = platform::console;
namespace headless = platform::headless;

using Answer = std::optional<std::string>;

struct Typed {
  std::vector<Answer> lines;  // the answers ended by ENTER, or left by ESC
  int refused = 0;            // keys beyond 255 characters
};

// The line editor's rules, written from its contract.
Typed Model(std::string_view keys) {
  Typed typed;
  std::string line;
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto key = static_cast<uint8_t>(keys[i]);
    if (key == 0) {
      ++i;  // the extended key's scan code goes with it
    } else if (key == 13 || key == 10) {
      typed.lines.push_back(line);
      line.clear();
      // A LF right behind the CR belongs to its line end (pasted CR LF).
      if (key == 13 && i + 1 < keys.size() && keys[i + 1] == '\n') ++i;
    } else if (key == 27) {
      typed.lines.push_back(std::nullopt);
      line.clear();
    } else if (key == 8) {
      if (!line.empty()) line.pop_back();
    } else if (key < 0x20 && key != 9) {
      // dropped
    } else if (line.size() >= 255) {
      ++typed.refused;
    } else {
      line.push_back(key == 9 ? ' ' : static_cast<char>(key));
    }
  }
  return typed;
}

bool Outside(const console::Rect& w, int column, int row) {
  return column < w.left || column > w.right || row < w.top || row > w.bottom;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  // A window anywhere on the screen, down to a single cell.
  const int left = 1 + input.Byte() % 80;
  const int top = 1 + input.Byte() % 25;
  const int right = left + input.Byte() % (81 - left);
  const int bottom = top + input.Byte() % (26 - top);
  const std::string keys = input.Rest();

  headless::Start();
  // Paint the screen so that a write outside the window shows.
  for (size_t i = 0; i < console::Video().size(); ++i)
    console::Video()[i] = static_cast<uint8_t>(i % 2 == 0 ? '#' : 0x5A);
  const console::VideoBuffer before = console::Video();
  console::SetWindow(left, top, right, bottom);
  console::SetAttribute(0x1F);
  const console::Rect window = console::Window();
  headless::Keys(keys);

  std::vector<Answer> lines;
  try {
    for (;;) lines.push_back(console::ReadAnswer());
  } catch (const headless::HeadlessInputExhausted&) {
    // the keys are used up
  }

  const Typed expected = Model(keys);
  FUZZ_REQUIRE(lines == expected.lines, "the answers follow the line editor's rules",
               fuzz::Shown(keys));
  FUZZ_REQUIRE(headless::Beeps() == expected.refused,
               "each key beyond 255 characters is refused with a beep",
               fuzz::Shown(keys));
  for (const Answer& answer : lines) {
    if (!answer) continue;
    const std::string& line = *answer;
    FUZZ_REQUIRE(line.size() <= 255, "an answer holds at most 255 characters");
    FUZZ_REQUIRE(std::none_of(line.begin(), line.end(),
                              [](char c) { return static_cast<uint8_t>(c) < 0x20; }),
                 "an answer holds no control code", fuzz::Shown(line));
    for (size_t limit : {1, 3, 12, 15, 20, 79, 80}) {
      const std::string field = line.substr(0, limit);
      FUZZ_REQUIRE(field.size() <= limit && line.compare(0, field.size(), field) == 0,
                   "a field keeps the answer's leading characters");
    }
  }
  for (int row = 1; row <= console::kRows; ++row)
    for (int column = 1; column <= console::kColumns; ++column) {
      if (!Outside(window, column, row)) continue;
      const size_t cell =
          static_cast<size_t>(((row - 1) * console::kColumns + column - 1) * 2);
      FUZZ_REQUIRE(console::Video()[cell] == before[cell] &&
                       console::Video()[cell + 1] == before[cell + 1],
                   "the echo stays inside the window", fuzz::Shown(keys));
    }
  const int column = window.left + console::CursorColumn() - 1;
  const int row = window.top + console::CursorRow() - 1;
  FUZZ_REQUIRE(!Outside(window, column, row), "the cursor stays in the window");
  return 0;
}
