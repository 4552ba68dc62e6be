#include "fileareas/bbs_layout.h"

#include <map>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"

namespace fileareas {
namespace dos = platform::dos;

bool ForUnixPort() {
  return settings::ToolParameters().Platform == "UNX";
}

std::string BbsControlFile(std::string_view name) {
  std::string path = settings::ToolParameters().MaxDir;
  path += ForUnixPort() ? "\\etc\\" : "\\";
  path += name;
  return path;
}

bool BlockValueAsDosPath(std::string_view value, std::string* dos_path) {
  if (!ForUnixPort() || !value.starts_with('/')) {
    *dos_path = value;
    return true;
  }
  // The values are CP437 text; the host names them in UTF-8.
  if (!dos::DosPathOfHost(platform::cp437::ToUtf8(value), dos_path)) return false;
  if (value.ends_with('/') && !dos_path->ends_with('\\')) *dos_path += '\\';
  return true;
}

std::string BlockPathOf(std::string_view dos_path) {
  if (!ForUnixPort()) return std::string(dos_path);
  const bool directory = dos_path.ends_with('\\');
  // The directory may not be there yet (an upload path typed at the
  // import): then the host path of what is there and the rest as typed.
  std::string host;
  if (dos::Resolve(dos_path, &host) != dos::kOk &&
      dos::ResolveForCreate(
          directory ? dos_path.substr(0, dos_path.size() - 1) : dos_path, &host) !=
          dos::kOk)
    return std::string(dos_path);
  std::string shown;
  if (!platform::cp437::FromUtf8(host, &shown)) return std::string(dos_path);
  if (directory && !shown.ends_with('/')) shown += '/';
  return shown;
}

std::string MissingPrefixDirectory(std::string_view name) {
  if (!ForUnixPort()) return "";
  std::string path = settings::ToolParameters().MaxDir;
  path += '\\';
  path += name;
  std::vector<dos::DirectoryEntry> entries;
  if (dos::FindEntries(path + "\\*.*", 0, &entries) == dos::kOk) return "";
  std::string message = "Directory ";
  message += path;
  message += " fehlt: kein Maximus f\x81r Unix!";
  return message;
}

std::string_view NewListName() {
  return ForUnixPort() ? "files.bbs" : "FILES.BBS";
}

int LowerCaseNamesListed(std::string_view cd_directory) {
  std::vector<dos::DirectoryEntry> entries;
  if (dos::FindEntries(std::string(cd_directory) + "*.*", 0, &entries) != dos::kOk)
    return 0;
  std::map<std::string, std::string> on_disc;  // upper-cased name -> name
  for (const dos::DirectoryEntry& entry : entries)
    on_disc.emplace(platform::cp437::UpperAscii(entry.name), entry.name);

  dos::TextReader list;
  if (dos::OpenText(std::string(cd_directory) + "FILES.BBS", &list) != dos::kOk) return 0;
  int count = 0;
  std::string line;
  while (!dos::TextAtEnd(list) && dos::ReadTextLine(list, 255, &line) == dos::kOk) {
    const auto first = static_cast<unsigned char>(line.empty() ? 0 : line[0]);
    if (first <= ' ' || first == '-' || first >= 127) continue;
    const std::string name = line.substr(0, line.find_first_of(" \t,"));
    const auto found = on_disc.find(platform::cp437::UpperAscii(name));
    if (found != on_disc.end() &&
        found->second.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
      ++count;
  }
  dos::CloseText(list);
  return count;
}

}  // namespace fileareas
