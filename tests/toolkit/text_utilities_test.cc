// FormatReal, the old Str(value : width : decimals), and StripBlanks.
#include <gtest/gtest.h>

#include <string>

#include "toolkit/text_utilities.h"

namespace {

// The values 2.5 and 0.125 are exact in binary, so those rows test real ties. The width only pads:
// 1234.5678 with one decimal takes six characters and ignores width 2, while 7 at width 100 stops
// at 78 blanks and the digit.
TEST(FormatRealTest, RoundsPadsAndCuts) {
  struct Case {
    double value;
    int width, decimals;
    std::string text;
    const char* why;
  } cases[] = {
      {25, 3, 0, " 25", "the stack message's number"},
      {2.5, 6, 2, "  2.50", "padding and decimals"},
      {2.5, 0, 0, "3", "a tie rounds away from zero"},
      {-2.5, 0, 0, "-3", "also below zero"},
      {0.125, 0, 2, "0.13", "a tie in the decimals"},
      {-0.001, 0, 2, "0.00", "no sign on a value that rounds to zero"},
      {1234.5678, 2, 1, "1234.6", "a width too small is no limit"},
      {7, 100, 0, std::string(78, ' ') + "7", "never longer than 79 characters"},
      {0.05, 4, 1, " 0.1", "a leading zero before the point"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toolkit::FormatReal(c.value, c.width, c.decimals), c.text)
        << c.value << ":" << c.width << ":" << c.decimals << " (" << c.why << ")";
}

// The cut comes before the blanks are removed: of 78 blanks and "xy", x is character 79 and stays,
// y is character 80 and is lost.
TEST(StripBlanksTest, RemovesEveryBlankOfTheFirst79Characters) {
  struct Case {
    std::string text, stripped;
  } cases[] = {
      {"  a b  c ", "abc"},
      {"", ""},
      {"   ", ""},
      {"a\tb", "a\tb"},  // only code 32 is a blank
      {std::string(78, ' ') + "xy", "x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(toolkit::StripBlanks(c.text), c.stripped) << "'" << c.text << "'";
}

}  // namespace
