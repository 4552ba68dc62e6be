// The check's findings in filearea.ctl itself, made from the areas and
// statements as the BBS's compiler reads them (fileareas/compiled_areas.h):
// what it rejects, what it reads otherwise than it looks, and what it
// passes in silence that still matters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "areas/findings.h"
#include "fileareas/compiled_areas.h"

namespace areas {

using Area = fileareas::CompiledArea;

struct ControlFile {
  fileareas::CompiledFile compiled;
  std::vector<Finding> findings;  // in line order
};

// filearea.ctl's bytes compiled as the BBS compiles them, with what the
// check finds in them; bad input gives findings, never a failure.
ControlFile ReadControlFile(std::string_view bytes, fileareas::BbsPlatform platform);

// A value as a finding or the listing shows it: a CR as \r, a tab as \t,
// another control byte as \xNN, so that what the BBS reads is seen.
std::string Visible(std::string_view text);
// The same in double quotes.
std::string Quoted(std::string_view text);

}  // namespace areas
