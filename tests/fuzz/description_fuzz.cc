// ExtractDescription over lines of a CD's flsearch.ctl, which comes with the
// CD and may hold anything.
//
// Properties: the description holds at most 80 characters and is the end of
// the line's first 80; what goes before it is the line up to its first "0"
// and the blank after it (the first character alone on a line without "0");
// characters past the 80th change nothing.
#include <cstdint>
#include <string>

#include "fileareas/description.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::string description = fileareas::ExtractDescription(line);
  const std::string shown = fuzz::Shown(line) + " gave " + fuzz::Shown(description);
  FUZZ_REQUIRE(description.size() <= 80, "a description holds at most 80 characters",
               shown);

  const std::string seen = line.substr(0, 80);
  FUZZ_REQUIRE(seen.ends_with(description), "the description ends the line's first 80",
               shown);
  const std::string before = seen.substr(0, seen.size() - description.size());
  if (!description.empty()) {
    if (seen.find('0') == std::string::npos) {
      FUZZ_REQUIRE(before.size() == 1, "without a \"0\" only the first character goes",
                   shown);
    } else {
      FUZZ_REQUIRE(before.size() >= 2 && before[before.size() - 2] == '0' &&
                       before.find('0') == before.size() - 2,
                   "the description starts two past the first \"0\"", shown);
    }
  } else if (seen.size() > 1) {
    // Nothing follows the first "0" and its blank.
    const size_t zero = seen.find('0');
    FUZZ_REQUIRE(zero != std::string::npos && zero + 2 >= seen.size(),
                 "an empty description leaves nothing after the \"0\"", shown);
  }
  if (line.size() >= 80)
    FUZZ_REQUIRE(fileareas::ExtractDescription(seen + "0 X") == description,
                 "characters past the 80th change nothing", shown);
  return 0;
}
