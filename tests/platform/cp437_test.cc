// Host names from UTF-8: a name is taken whole or not at all, by the same
// UTF-8 rules as typed keys.
#include "platform/text/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct NameCase {
  std::string utf8;
  bool named;
  // Compared only when named is true; the refused rows leave it empty.
  std::string cp437;
  const char* what;
};

TEST(FromUtf8, TakesAHostNameWholeOrNotAtAll) {
  // Some literals are split because a hex escape takes in every hex digit after it: "\x9fe" would
  // be one value too large for a char. In that row C3 BC decodes to U+00FC, which is 81h in CP437.
  const NameCase cases[] = {
      {"files.bbs", true, "files.bbs", "ASCII stays as it is"},
      {"\x01tab\t", true, "\x01tab\t", "control characters pass as themselves"},
      {"Gr\xc3\xbc\xc3\x9f"
       "e",
       true,
       "Gr\x81\xe1"
       "e",
       "two-byte characters"},
      {"\xe2\x95\x94\xe2\x95\x90", true, "\xc9\xcd", "box drawing, three bytes each"},
      {"\xe2\x82\xac", false, "", "a character CP437 lacks (the euro sign)"},
      {"\xf0\x9f\x98\x80", false, "", "four bytes, a character CP437 lacks"},
      {"ab\xc3", false, "", "cut off at the end"},
      {"\xc3(", false, "", "a continuation byte missing"},
      {"\x80"
       "a",
       false, "", "a stray continuation byte"},
      {"\xc1\x81", false, "", "an overlong 'A'"},
      {"\xe0\x80\xaf", false, "", "an overlong '/'"},
      {"\xed\xa0\x80", false, "", "a surrogate"},
      {"\xf4\x90\x80\x80", false, "", "beyond Unicode"},
      {"\xfe", false, "", "a byte UTF-8 never uses"},
  };
  for (const NameCase& row : cases) {
    // The marker text shows whether a refusal touched the output: after "ab\xc3" the name must
    // still be "unchanged", not "ab" or empty.
    std::string name = "unchanged";
    EXPECT_EQ(platform::cp437::FromUtf8(row.utf8, &name), row.named) << row.what;
    EXPECT_EQ(name, row.named ? row.cp437 : "unchanged") << row.what;
  }
}

}  // namespace
