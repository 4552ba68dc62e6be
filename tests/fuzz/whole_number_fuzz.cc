// A typed answer read as a whole number, as the old runtime's Read of an
// Integer took it: the parse of one line, and the prompt's reading of typed
// lines that skips blank ones and ends the program on a bad number.
//
// Properties: the parse agrees with a reference written from the rule (blanks
// skipped, the token up to the next blank, an optional sign and decimal
// digits, -32768..32767), whatever follows the token is never looked at, and
// the prompt gives the first non-blank line's number or ends with 106 / 201.
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/headless.h"
#include "platform/program_end.h"
#include "platform/whole_number.h"
#include "tests/fuzz/fuzz_support.h"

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

// The prompt over typed lines: lines are the input split at CR, each typed
// key by key; ReadLine keeps at most 255 characters of each.
void CheckPrompt(std::string_view input) {
  std::string lines;
  for (char c : input) {
    // Keys the line editor acts on (Backspace, an extended key's zero, LF
    // that pasting brings, the control codes it drops) would change the
    // line; keep them out. TAB is typed as the blank it becomes.
    if (c == '\t') c = ' ';
    if (c != '\r' && static_cast<uint8_t>(c) < 0x20) continue;
    lines.push_back(c);
  }
  if (lines.empty() || lines.back() != '\r') lines.push_back('\r');
  platform::headless::Start();
  platform::ThrowOnEnd();
  platform::headless::Keys(lines);

  // The expected end: the first line that is not blank decides.
  int expected = 0;
  WholeNumber decided = WholeNumber::kBlankLine;
  size_t begin = 0;
  while (begin < lines.size() && decided == WholeNumber::kBlankLine) {
    const size_t end = lines.find('\r', begin);
    decided = Reference(
        std::string_view(lines).substr(begin, std::min<size_t>(end - begin, 255)),
        &expected);
    begin = end + 1;
  }
  try {
    const int16_t value = platform::console::ReadWholeNumber("Read prompt");
    FUZZ_REQUIRE(decided == WholeNumber::kNumber && value == expected,
                 "the prompt gives the first non-blank line's number",
                 fuzz::Shown(lines));
  } catch (const platform::ProgramEnded& ended) {
    const int code = decided == WholeNumber::kNotANumber ? 106 : 201;
    FUZZ_REQUIRE(decided != WholeNumber::kNumber && ended.status == code,
                 "a bad number ends with 106, one out of range with 201",
                 fuzz::Shown(lines));
    FUZZ_REQUIRE(
        ended.report == "Runtime error " + std::to_string(code) + " at Read prompt",
        "the report names the error and the place", ended.report);
  } catch (const platform::headless::HeadlessInputExhausted&) {
    FUZZ_REQUIRE(decided == WholeNumber::kBlankLine,
                 "the prompt waits on only while every line was blank",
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
