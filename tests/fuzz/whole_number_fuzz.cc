// A typed answer read as a whole number, as the old runtime's Read of an
// Integer took it: the parse of one line, and the question that skips blank
// lines and asks again after a wrong answer.
//
// Properties: the parse agrees with a reference written from the rule (blanks
// skipped, the token up to the next blank, an optional sign and decimal
// digits, -32768..32767), whatever follows the token is never looked at; the
// question gives the first line's number that is in its range, after one
// message and one wait for ENTER per wrong line before it, and never ends
// the program.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/console/headless.h"
#include "platform/process/program_end.h"
#include "platform/text/whole_number.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/number_question.h"

namespace {
using platform::WholeNumber;

constexpr std::string_view kBlanks = " \t";

// The rule, written again without looking at the parser: digits compared as
// text against the limits, so no length of number can overflow it.
WholeNumber Reference(std::string_view line, int* value) {
  const size_t start = line.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return WholeNumber::kBlankLine;
  std::string_view token = line.substr(start);
  token = token.substr(0, token.find_first_of(kBlanks));
  const bool negative = token[0] == '-';
  if (token[0] == '-' || token[0] == '+') token.remove_prefix(1);
  if (token.empty()) return WholeNumber::kNotANumber;
  for (char c : token)
    if (c < '0' || c > '9') return WholeNumber::kNotANumber;
  while (token.size() > 1 && token[0] == '0') token.remove_prefix(1);
  const std::string_view limit = negative ? "32768" : "32767";
  if (token.size() > limit.size() || (token.size() == limit.size() && token > limit))
    return WholeNumber::kOutOfRange;
  int magnitude = 0;
  for (char c : token) magnitude = magnitude * 10 + (c - '0');
  *value = negative ? -magnitude : magnitude;
  return WholeNumber::kNumber;
}

void CheckParse(std::string_view line) {
  int value = 12345;
  int expected = 12345;
  const WholeNumber kind = platform::ParseWholeNumber(line, &value);
  const WholeNumber reference = Reference(line, &expected);
  FUZZ_REQUIRE(kind == reference, "the parse follows the rule", fuzz::Shown(line));
  if (kind == WholeNumber::kNumber) {
    FUZZ_REQUIRE(value == expected, "the number is the token's value", fuzz::Shown(line));
    FUZZ_REQUIRE(value >= -32768 && value <= 32767, "the number fits 16 bits");
    // What follows the first blank after the token is discarded unread.
    const size_t blank = line.find_first_of(kBlanks, line.find_first_not_of(kBlanks));
    if (blank != std::string_view::npos) {
      std::string changed(line.substr(0, blank + 1));
      changed += "\x01zz";
      int again = 0;
      FUZZ_REQUIRE(platform::ParseWholeNumber(changed, &again) == WholeNumber::kNumber &&
                       again == value,
                   "the rest of the line is discarded", fuzz::Shown(line));
    }
  }
}

// The question over typed lines: the lines are the input split at CR, each
// typed key by key; the line editor keeps at most 255 characters of each.
// After each wrong line the next line is the wait for ENTER, whatever it
// holds. The range is 1..32767, as an area number's.
void CheckPrompt(std::string_view input) {
  std::string lines;
  for (char c : input) {
    // Keys the line editor acts on (Backspace, an extended key's zero, LF
    // that pasting brings, ESC and the control codes it drops) would change
    // the line; keep them out. TAB is typed as the blank it becomes.
    if (c == '\t') c = ' ';
    if (c != '\r' && static_cast<uint8_t>(c) < 0x20) continue;
    lines.push_back(c);
  }
  if (lines.empty() || lines.back() != '\r') lines.push_back('\r');
  platform::headless::Start();
  platform::ThrowOnEnd();
  platform::headless::Keys(lines);

  // The expected answer: blank lines skipped, a wrong line costs itself and
  // the line after it (the wait for ENTER).
  std::optional<int> expected;
  int messages = 0;
  size_t begin = 0;
  while (begin < lines.size() && !expected) {
    const size_t end = lines.find('\r', begin);
    int value = 0;
    const WholeNumber kind = Reference(
        std::string_view(lines).substr(begin, std::min<size_t>(end - begin, 255)),
        &value);
    begin = end + 1;
    if (kind == WholeNumber::kBlankLine) continue;
    if (kind == WholeNumber::kNumber && value >= 1) {
      expected = value;
      break;
    }
    ++messages;
    if (begin >= lines.size()) break;  // the wait for ENTER finds no line
    begin = lines.find('\r', begin) + 1;
  }
  int told = 0;
  try {
    const std::optional<int> value = toolkit::AskWholeNumber({
        .ask = [] {},
        .tell = [&told](std::string_view) { ++told; },
        .lowest = 1,
        .highest = 32767,
    });
    FUZZ_REQUIRE(expected && value == expected,
                 "the question gives the first number in its range", fuzz::Shown(lines));
    FUZZ_REQUIRE(told == messages, "each wrong line is told once", fuzz::Shown(lines));
  } catch (const platform::ProgramEnded& ended) {
    FUZZ_REQUIRE(false, "a typed answer never ends the program", ended.report);
  } catch (const platform::headless::HeadlessInputExhausted&) {
    FUZZ_REQUIRE(!expected && told == messages,
                 "the question waits on only while no line gave a number in range",
                 fuzz::Shown(lines));
  }
  platform::SetEndHook(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  CheckParse(input);
  CheckPrompt(input);
  return 0;
}
