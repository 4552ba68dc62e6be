// The screen that ends a CD-ROM import: what was made, what was copied,
// what was passed over and why. Shown after the blocks are written and
// before the menu runs SILT; ENTER goes on.
#pragma once

#include <string>
#include <vector>

#include "fileareas/cd_scan.h"

namespace fileareas {

enum class SkipReason;  // cd_scan.h

struct ImportSummary {
  char drive = 0;
  int first_area = 0;
  int areas = 0;         // blocks written, numbered from first_area on
  int lists_copied = 0;  // of those, the areas whose list was copied
  // Values written otherwise than typed, so that the BBS's area syntax
  // can hold them; one line each.
  std::vector<std::string> changed_values;
  // For the Unix port: listed files of the disc whose names hold small
  // letters, which its FB shows offline.
  int lower_case_names = 0;
};

// Clears the current window, shows the summary and the directories the
// scan passed over, and waits for ENTER. What does not fit is cut, with
// the count of the directories left out.
void ShowImportSummary(const ImportSummary& summary,
                       const std::vector<SkippedDirectory>& skipped);
// The same summary as plain lines (CP437) for standard output, every
// skipped directory with its reason and no row limit.
std::vector<std::string> ImportSummaryText(const ImportSummary& summary,
                                           const std::vector<SkippedDirectory>& skipped);
// Why a directory was passed over, in the summary's words (CP437).
std::string SkipReasonText(SkipReason reason);

}  // namespace fileareas
