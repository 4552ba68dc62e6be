/*
 * Sorts the caller's vector in place by line number alone, never comparing the texts.
 */
#include "areas/findings.h"

#include <algorithm>

namespace areas {

void SortByLine(std::vector<Finding>* findings) {
  std::stable_sort(findings->begin(), findings->end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
}

}  // namespace areas
