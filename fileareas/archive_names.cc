#include "fileareas/archive_names.h"

#include <string>

namespace fileareas {

bool ArchiveLikeName(std::string_view name) {
  static constexpr std::string_view kExtensions[] = {
      "ZIP", "LZH", "LHA", "RAR", "7Z",  "CAB", "TAR", "TGZ", "TBZ",
      "TXZ", "GZ",  "BZ2", "XZ",  "ZST", "ISO", "EXE", "CPIO"};
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(name.substr(dot + 1));
  for (char& c : extension)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::string_view known : kExtensions)
    if (extension == known) return true;
  return false;
}

}  // namespace fileareas
