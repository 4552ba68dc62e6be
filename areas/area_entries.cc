#include "areas/area_entries.h"

#include "fileareas/archive_names.h"
#include "fileareas/list_entry.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace areas {
using namespace platform::literals;

namespace {

std::string NameOf(const std::string& path) {
  const size_t at = path.find_last_of("\\:");
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

const ArchiveDescription& EntryMaker::Described(const std::string& dos_path) {
  // Other files carry none, and are not even remembered.
  static const ArchiveDescription none;
  if (!fileareas::ArchiveLikeName(NameOf(dos_path))) return none;
  auto [at, fresh] = read.try_emplace(dos_path);
  // A file that cannot be opened counts as one without a description: the
  // copy or the list's check tells what is wrong with it.
  if (fresh) ReadArchiveDescription(dos_path, &at->second);
  return at->second;
}

std::string EntryMaker::Entry(const std::string& dos_path, const std::string& name) {
  return fileareas::ListEntryText(name, Described(dos_path).lines);
}

std::string EntryMaker::Notes() const {
  std::string notes;
  for (const auto& [path, description] : read) {
    if (description.found == DescriptionFound::kDamaged)
      notes += "caldern-areas: " + path + ": Archiv beschädigt, keine Beschreibung\n"_cp;
    else if (description.found == DescriptionFound::kNotArchive)
      notes +=
          "caldern-areas: " + path + ": kein lesbares Archiv, keine Beschreibung\n"_cp;
  }
  return notes;
}

}  // namespace areas
