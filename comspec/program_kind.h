// Telling a Linux program from a DOS program by what its file holds.
#pragma once

#include <string_view>

namespace comspec {

enum class ProgramKind { kNative, kDos };

// The bytes a file must begin with to tell its kind.
inline constexpr size_t kHeadBytes = 4;

// Native when the file begins with an ELF header or "#!", whatever its name
// (a Linux stand-in may well be called SILT.EXE). Otherwise a name ending in
// .EXE, .COM or .BAT, or a file beginning with "MZ", is a DOS program. Any
// other file is handed to the kernel, which decides.
ProgramKind KindOf(std::string_view host_name, std::string_view head);

}  // namespace comspec
