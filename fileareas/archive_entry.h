// An uploaded file's list entry made from the description its archive
// carries, for an upload whose description was left empty. The archive is
// read by caldern-areas (beside this program, else on PATH), so that the
// menu itself never holds the archive code in memory.
#pragma once

#include <string>
#include <string_view>

namespace fileareas {

struct ArchiveEntry {
  std::string lines;   // the entry's lines, ListEntryText's form
  std::string notice;  // "Beschreibung aus FILE_ID.DIZ", for the prompt row
};

// Both empty when the file is no archive, carries no description or cannot
// be read (the copy then tells what is wrong with it), and when
// caldern-areas cannot be run.
ArchiveEntry EntryFromArchive(std::string_view source_path, std::string_view file_name);

}  // namespace fileareas
