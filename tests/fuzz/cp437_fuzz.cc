// Host names and typed UTF-8 turned into CP437 and back.
//
// Properties: CP437 text survives the way to UTF-8 and back (the NUL byte,
// shown as a blank, comes back as one); UTF-8 that is taken gives no more
// bytes than it had and comes back the same way; upper-casing changes only
// a to z, and folding case twice changes nothing more.
#include <cstdint>
#include <string>

#include "platform/text/cp437.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace cp437 = platform::cp437;
  const std::string input(reinterpret_cast<const char*>(data), size);

  // The input as CP437 text.
  std::string back;
  FUZZ_REQUIRE(cp437::FromUtf8(cp437::ToUtf8(input), &back),
               "every CP437 text has a UTF-8 form", fuzz::Shown(input));
  std::string expected = input;
  for (char& c : expected)
    if (c == '\0') c = ' ';
  FUZZ_REQUIRE(back == expected, "CP437 comes back from UTF-8", fuzz::Shown(input));

  // The input as UTF-8 from the host or the keyboard.
  std::string text;
  if (cp437::FromUtf8(input, &text)) {
    FUZZ_REQUIRE(text.size() <= input.size(), "decoding never adds bytes",
                 fuzz::Shown(input));
    std::string again;
    FUZZ_REQUIRE(cp437::FromUtf8(cp437::ToUtf8(text), &again),
                 "a decoded text has a UTF-8 form");
    std::string plain = text;
    for (char& c : plain)
      if (c == '\0') c = ' ';
    FUZZ_REQUIRE(again == plain, "a decoded text survives the way back",
                 fuzz::Shown(input));
  }

  const std::string upper = cp437::UpperAscii(input);
  FUZZ_REQUIRE(upper.size() == input.size(), "upper-casing keeps the length");
  for (size_t i = 0; i < input.size(); ++i) {
    const auto before = static_cast<uint8_t>(input[i]);
    const auto after = static_cast<uint8_t>(upper[i]);
    const bool small = before >= 'a' && before <= 'z';
    FUZZ_REQUIRE(after == (small ? before - 32 : before), "only a to z are upper-cased",
                 fuzz::Shown(input));
    const uint8_t folded = cp437::FoldCase(before);
    FUZZ_REQUIRE(cp437::FoldCase(folded) == folded, "case folds once",
                 fuzz::Shown(input));
  }
  return 0;
}
