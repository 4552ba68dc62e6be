// ExtractDescription over lines of a CD's flsearch.ctl, which comes with the
// CD and may hold anything.
//
// Properties: the description holds at most 80 characters; it is what the
// rule gives: the line cut to 80, then from two characters past its first
// "0" (from its second character when it has none).
#include <cstdint>
#include <string>

#include "fileareas/file_area_files.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::string description = fileareas::ExtractDescription(line);
  FUZZ_REQUIRE(description.size() <= 80, "a description holds at most 80 characters",
               fuzz::Shown(line));

  const std::string seen = line.substr(0, 80);
  const size_t zero = seen.find('0');
  const size_t start = zero == std::string::npos ? 1 : zero + 2;
  const std::string expected = start < seen.size() ? seen.substr(start) : "";
  FUZZ_REQUIRE(description == expected, "the description follows the first \"0\"",
               fuzz::Shown(line) + " gave " + fuzz::Shown(description));
  return 0;
}
