// A whole regular file read into memory by its DOS path, for the readers
// that look at a file as a whole (the import's journal, the area checks).
#pragma once

#include <string>
#include <string_view>

namespace fileareas {

// A DOS error number, 0 when read.
int ReadWholeFile(std::string_view dos_path, std::string* bytes);

}  // namespace fileareas
