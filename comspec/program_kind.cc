/*
 * Sorts a found file into native or DOS, its contents outranking its name.
 */
#include "comspec/program_kind.h"

#include "comspec/program_search.h"

namespace comspec {

ProgramKind KindOf(std::string_view host_name, std::string_view head) {
  // Split because E is a hex digit and would extend the \x7f escape.
  if (head.starts_with("\x7f"
                       "ELF") ||
      head.starts_with("#!"))
    return ProgramKind::kNative;
  if (HasDosExtension(host_name) || head.starts_with("MZ")) return ProgramKind::kDos;
  return ProgramKind::kNative;
}

}  // namespace comspec
