// The list entries add and adopt write: a file's name and the description
// its archive carries (read once per file, only for names of archives),
// with a note for an archive that could not give one.
#pragma once

#include <map>
#include <string>

#include "areas/archive_description.h"

namespace areas {

struct EntryMaker {
  // The entry's lines (ListEntryText) for the file at `dos_path`, listed
  // as `name`: with its archive's description, else the name alone.
  std::string Entry(const std::string& dos_path, const std::string& name);
  // What the archive of the file at `dos_path` gave (read on the first ask).
  const ArchiveDescription& Described(const std::string& dos_path);
  // One line for each archive that is damaged or none, for standard error.
  std::string Notes() const;

  std::map<std::string, ArchiveDescription> read;
};

}  // namespace areas
