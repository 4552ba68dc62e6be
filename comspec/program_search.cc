#include "comspec/program_search.h"

#include <array>

#include "platform/dos/dos.h"
#include "platform/process/environment.h"
#include "platform/text/cp437.h"

namespace comspec {
namespace {

constexpr std::array<std::string_view, 3> kDosExtensions = {".COM", ".EXE", ".BAT"};

// Gives npos when the last component has no dot or only a leading one. In "C:\A.B\RUN" the last
// dot is at 4 and the component starts at 7, so the dot belongs to the directory.
size_t ExtensionStart(std::string_view name) {
  size_t last_separator = name.find_last_of("\\/:");
  size_t component = last_separator == std::string_view::npos ? 0 : last_separator + 1;
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot <= component) return std::string_view::npos;
  return dot;
}

bool NamesADirectory(std::string_view name) {
  return name.find_first_of("\\/") != std::string_view::npos ||
         (name.size() >= 2 && name[1] == ':');
}

// A DOS path on the drives; its DOS form is rebuilt from the host spelling
// so that what DOSBox is handed names the very file found here.
bool FindOnDrives(std::string_view candidate, FoundProgram* found) {
  std::string host;
  if (platform::dos::Resolve(candidate, &host) != platform::dos::kOk) return false;
  if (!platform::dos::IsRegularHostFile(host)) return false;
  found->host_path = host;
  if (!platform::dos::DosPathOfHost(host, &found->dos_path)) found->dos_path.clear();
  found->through_search_path = false;
  return true;
}

std::vector<std::string> HostSearchPath() {
  std::vector<std::string> directories;
  std::string path = platform::GetEnvironment("PATH").value_or("");
  size_t start = 0;
  for (;;) {
    size_t end = path.find(':', start);
    // For the last entry end is npos, and the oversized count makes substr take the rest. Empty
    // entries are kept, so an unset PATH gives one empty string.
    directories.push_back(path.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return directories;
}

}  // namespace

bool HasDosExtension(std::string_view name) {
  size_t dot = ExtensionStart(name);
  if (dot == std::string_view::npos) return false;
  std::string extension = platform::cp437::UpperAscii(name.substr(dot));
  for (std::string_view known : kDosExtensions)
    if (extension == known) return true;
  return false;
}

std::vector<std::string> CandidateNames(std::string_view name) {
  std::vector<std::string> names = {std::string(name)};
  // A closing dot counts as an extension: "RUN." yields only itself.
  size_t dot = ExtensionStart(name);
  if (dot == std::string_view::npos) {
    for (std::string_view extension : kDosExtensions)
      names.push_back(std::string(name) + std::string(extension));
  } else if (HasDosExtension(name)) {
    names.emplace_back(name.substr(0, dot));
  }
  return names;
}

bool FindProgram(std::string_view name, FoundProgram* found) {
  if (name.empty()) return false;
  std::vector<std::string> candidates = CandidateNames(name);
  // Every spelling goes through the drives before PATH is read, so RUN.BAT in the current
  // directory wins over RUN in a PATH directory.
  for (const std::string& candidate : candidates)
    if (FindOnDrives(candidate, found)) return true;
  if (NamesADirectory(name)) return false;

  for (const std::string& directory : HostSearchPath()) {
    for (const std::string& candidate : candidates) {
      std::string host;
      if (platform::dos::FindInHostDirectory(directory, candidate, &host) !=
          platform::dos::kOk)
        continue;
      // A directory that bears the name does not end the search; the next candidate is tried.
      if (!platform::dos::IsRegularHostFile(host)) continue;
      found->host_path = host;
      if (!platform::dos::DosPathOfHost(host, &found->dos_path)) found->dos_path.clear();
      found->through_search_path = true;
      return true;
    }
  }
  return false;
}

}  // namespace comspec
