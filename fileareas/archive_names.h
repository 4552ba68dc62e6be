// Which uploads are read for the description they carry: the names of the
// archive kinds the archive reader knows, by their extension (any case).
// A file under any other name is taken to carry none and is not opened, so
// that a directory of thousands of other files costs no look into each.
#pragma once

#include <string_view>

namespace fileareas {

// ZIP, LZH, LHA, RAR, 7Z, CAB, TAR and its compressed forms (TGZ, TAR.GZ,
// ...), ISO, and EXE: a self-extracting ZIP carries its description so.
bool ArchiveLikeName(std::string_view name);

}  // namespace fileareas
