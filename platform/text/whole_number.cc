#include "platform/text/whole_number.h"

namespace platform {
namespace {
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
}  // namespace

WholeNumber ParseWholeNumber(std::string_view line, int* value) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i == line.size()) return WholeNumber::kBlankLine;
  size_t end = i;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  std::string_view token = line.substr(i, end - i);

  bool negative = false;
  if (token.front() == '+' || token.front() == '-') {
    negative = token.front() == '-';
    token.remove_prefix(1);
  }
  if (token.empty()) return WholeNumber::kNotANumber;
  // Accumulate with a ceiling so that a line of a thousand digits neither
  // overflows nor is mistaken for a small number.
  long magnitude = 0;
  bool too_large = false;
  for (char c : token) {
    if (c < '0' || c > '9') return WholeNumber::kNotANumber;
    if (!too_large) {
      magnitude = magnitude * 10 + (c - '0');
      if (magnitude > 32768) too_large = true;
    }
  }
  long number = negative ? -magnitude : magnitude;
  if (too_large || number < -32768 || number > 32767) return WholeNumber::kOutOfRange;
  *value = static_cast<int>(number);
  return WholeNumber::kNumber;
}

}  // namespace platform
