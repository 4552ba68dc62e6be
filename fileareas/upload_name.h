// The name under which the local upload stores a file: the part of the
// source path after its last backslash or colon, made a DOS name.
#pragma once

#include <string>
#include <string_view>

namespace fileareas {

// The characters before the first "." cut to 8, then the "." and what
// follows it cut to 4 (so at most 12 in all): A:\SONSTWAS1.ZIP gives
// SONSTWAS.ZIP. A name without a "." is cut to 8.
std::string UploadFileName(std::string_view source_path);

}  // namespace fileareas
