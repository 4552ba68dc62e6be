// The toolkit's two text helpers: FormatReal, the old runtime's Str(value :
// width : decimals), and StripBlanks.
#include "toolkit/text_utilities.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "toolkit/text_output.h"

namespace toolkit {
namespace {

// Up to here value * 10^decimals is an exact whole number in a long double's
// 64-bit mantissa, so a tie such as 2.5 is seen as one and rounded away from
// zero as the old runtime did; printf would round it to even.
constexpr long double kExactLimit = 9.2e18L;
constexpr int kMostExactDecimals = 18;

std::string FixedPoint(double value, int decimals) {
  if (std::isfinite(value) && decimals <= kMostExactDecimals) {
    const long double scaled = std::roundl(value * std::pow(10.0L, decimals));
    if (std::fabs(scaled) < kExactLimit) {
      const auto whole = static_cast<long long>(scaled);
      std::string digits = std::to_string(whole < 0 ? -whole : whole);
      if (decimals > 0) {
        if (digits.size() <= static_cast<size_t>(decimals))
          digits.insert(0, static_cast<size_t>(decimals) - digits.size() + 1, '0');
        digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
      }
      // A value that rounds to zero shows no sign.
      return whole < 0 ? "-" + digits : digits;
    }
  }
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string FormatReal(double value, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  if (decimals > static_cast<int>(kTextLimit)) decimals = kTextLimit;
  std::string text = FixedPoint(value, decimals);
  const size_t padded = std::min(static_cast<size_t>(std::max(width, 0)), kTextLimit);
  if (text.size() < padded) text.insert(0, padded - text.size(), ' ');
  return text.substr(0, kTextLimit);
}

std::string StripBlanks(std::string_view text) {
  std::string stripped;
  for (char c : CutText(text))
    if (c != ' ') stripped += c;
  return stripped;
}

}  // namespace toolkit
