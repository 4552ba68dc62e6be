
/*
 * Derives a short DOS name from a path purely by cutting text, without touching the disk.
 */
#include "fileareas/upload_name.h"

#include <string>

#include "fileareas/text_fields.h"

namespace fileareas {

std::string UploadFileName(std::string_view source_path) {
  const size_t separator = source_path.find_last_of("\\:");
  const std::string_view name = separator == std::string_view::npos
                                    ? source_path
                                    : source_path.substr(separator + 1);
  const size_t dot = name.find('.');
  if (dot == std::string_view::npos) return Cut(name, 8);
  // The first dot decides: ARCHIVE.TAR.GZ becomes ARCHIVE.TAR, and .PROFILE becomes .PRO.
  return Cut(name.substr(0, dot), 8) + Cut(name.substr(dot), 4);
}

}  // namespace fileareas
