// Which delivered files go into MaxDir for which platform, and where each
// stands in the delivery directory.
#include "installer/copy_list.h"

#include <array>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace installer {
namespace {

namespace dos = platform::dos;

constexpr std::array<std::string_view, 4> kOs2Files = {"RUN.EXE", "RUN160.DOC",
                                                       "CALDERN.EXE", "CALDERN.PAR"};
constexpr std::array<std::string_view, 2> kDosFiles = {"CALDERN.EXE", "CALDERN.PAR"};
// The Unix port keeps its programs in the prefix's bin directory, where
// the menu and its command interpreter go beside silt, fb and max.
constexpr std::array<std::string_view, 3> kUnixFiles = {
    "bin\\caldern", "bin\\caldern-comspec", "CALDERN.PAR"};

struct CopyListRow {
  std::string_view platform;
  std::span<const std::string_view> files;
};

// "CALDERN.PAR" comes last, so that a parameter file kept in the delivery
// directory is what MaxDir ends up with.
constexpr std::array<CopyListRow, 3> kCopyList = {{
    {"OS2", kOs2Files},
    {"DOS", kDosFiles},
    {"UNX", kUnixFiles},
}};

// The extensions under which DOS finds a program, and caldern-comspec also
// finds it as the bare name.
constexpr std::array<std::string_view, 3> kProgramExtensions = {".EXE", ".COM", ".BAT"};

// The name without a program extension, or empty when it has none.
std::string ProgramStem(std::string_view name) {
  const std::string upper = platform::cp437::UpperAscii(name);
  for (std::string_view extension : kProgramExtensions) {
    if (upper.size() > extension.size() && upper.ends_with(extension))
      return std::string(name.substr(0, name.size() - extension.size()));
  }
  return {};
}

// The first ordinary file of the current directory whose name equals `name`
// apart from the case of a to z; the directory search gives them sorted, so
// of several case variants the same one is found every time.
bool FindInCurrentDirectory(std::string_view name, std::string* found) {
  std::vector<dos::DirectoryEntry> entries;
  if (dos::FindEntries("*.*", 0, &entries) != dos::kOk) return false;
  const std::string wanted = platform::cp437::UpperAscii(name);
  for (const dos::DirectoryEntry& entry : entries) {
    if ((entry.attributes & dos::kDirectory) == 0 &&
        platform::cp437::UpperAscii(entry.name) == wanted) {
      *found = entry.name;
      return true;
    }
  }
  return false;
}

}  // namespace

std::span<const std::string_view> CopyListFor(std::string_view platform) {
  for (const CopyListRow& row : kCopyList)
    if (row.platform == platform) return row.files;
  return {};
}

std::string DeliveredName(std::string_view listed_name) {
  std::string found;
  if (FindInCurrentDirectory(listed_name, &found)) return found;
  const std::string stem = ProgramStem(listed_name);
  if (!stem.empty() && FindInCurrentDirectory(stem, &found)) return found;
  return std::string(listed_name);
}

}  // namespace installer
