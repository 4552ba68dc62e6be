// ExtractDescription: the directory description in a line of a CD's
// flsearch.ctl, which names a directory, a "0" and the description.
#include "fileareas/description.h"

#include <string>

#include "fileareas/text_fields.h"

namespace fileareas {

std::string ExtractDescription(std::string_view line) {
  constexpr size_t kLimit = 80;
  line = line.substr(0, kLimit);
  if (line.empty()) return "";
  const size_t zero = line.find('0');
  // The character right after the "0" is its separating blank. A line
  // without a "0" loses its first character, as the old reader did.
  const size_t start = zero == std::string_view::npos ? 1 : zero + 2;
  if (start >= line.size()) return "";
  return Cut(line.substr(start), kLimit);
}

}  // namespace fileareas
