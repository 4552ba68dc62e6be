#include "fileareas/bbs_layout.h"

#include <vector>

#include "fileareas/fb_list.h"
#include "fileareas/whole_file.h"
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
  // The separator is added here, so MaxDir is expected without a closing backslash: C:\MAX gives
  // C:\MAX\etc\filearea.ctl or C:\MAX\filearea.ctl.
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
  // The closing backslash marks a directory, and BlockPathOf relies on it.
  if (value.ends_with('/') && !dos_path->ends_with('\\')) *dos_path += '\\';
  return true;
}

namespace {

// The host path the Unix port opens for a value, or its end for a relative
// one: the drive letter dropped, '\' as '/', slashes folded and none at
// the end.
std::string PortHostPath(std::string_view value) {
  if (value.size() >= 2 && value[1] == ':') value.remove_prefix(2);
  std::string path;
  for (char c : value) {
    if (c == '\\') c = '/';
    if (c != '/' || path.empty() || path.back() != '/') path += c;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

bool SameCaseOnUnixPort(const std::string& dos_path, std::string_view value) {
  if (!ForUnixPort()) return true;
  std::string host;
  if (dos::Resolve(dos_path, &host) != dos::kOk) return true;
  const std::string wanted = PortHostPath(platform::cp437::ToUtf8(value));
  const std::string found = PortHostPath(host);
  if (found.size() < wanted.size() ||
      found.compare(found.size() - wanted.size(), wanted.size(), wanted) != 0)
    return false;
  // The end must be whole names: "up" is no end of "/srv/setup".
  return found.size() == wanted.size() || wanted.front() == '/' ||
         found[found.size() - wanted.size() - 1] == '/';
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
  // A host path that CP437 cannot express falls back to the DOS path unchanged.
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
  // \x81 is ü in CP437; the r after it is no hex digit, so the escape ends there.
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
  std::vector<std::string> names;
  for (const dos::DirectoryEntry& entry : entries) names.push_back(entry.name);
  std::string bytes;
  if (ReadWholeFile(std::string(cd_directory) + "FILES.BBS", &bytes) != dos::kOk)
    return 0;
  // There in some case, as DOS finds it, but not as the port's FB looks.
  int count = 0;
  for (const ListEntry& entry : ReadFileList(bytes).entries)
    if (FbFindsInDirectory(entry, names, BbsPlatform::kDos) &&
        !FbFindsInDirectory(entry, names, BbsPlatform::kUnix))
      ++count;
  return count;
}

}  // namespace fileareas
