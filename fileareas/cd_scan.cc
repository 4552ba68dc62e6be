// The scan of the CD-ROM import: the drive asked for, and the walk over its
// tree that writes every directory holding a file list to cdfiles.dat.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "fileareas/cd_import.h"
#include "fileareas/text_fields.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/dos_identity.h"
#include "platform/program_end.h"
#include "shell/tool_parameters.h"

namespace fileareas {
namespace console = platform::console;
namespace dos = platform::dos;

namespace {

constexpr size_t kDirectoryLimit = 79;  // a directory the scan enters
constexpr size_t kRecordedLimit = 67;   // a directory written to cdfiles.dat

char search_drive = 0;
dos::File scan_list;

using Identity = std::pair<uint64_t, uint64_t>;

// Characters DOS never allowed in a name. Linux does: a directory named
// "A\B" or holding a CR would name another path, or split a line of
// cdfiles.dat, so such names are left out as names CP437 lacks are.
bool DosCanName(std::string_view name) {
  for (unsigned char c : name) {
    if (c < 0x20) return false;
    if (std::string_view("\"*/:<>?\\|").find(static_cast<char>(c)) !=
        std::string_view::npos)
      return false;
  }
  return true;
}

void RecordMatches(std::string_view directory, std::string_view pattern,
                   const std::vector<dos::DirectoryEntry>& entries) {
  for (const dos::DirectoryEntry& entry : entries)
    if (DosCanName(entry.name) && dos::WildcardMatch(pattern, entry.name))
      RecordMatch(directory, entry.name);
}

// One listing of "*.*" with every attribute serves both searches of a
// directory: the matches of the pattern (every kind of entry, as the search
// for the pattern alone gives them) and the subdirectories (which a search
// for "*.*" with the directory bit gives: no hidden or system entries). A
// subdirectory's identity comes with its entry, so the walk looks at each
// directory once as an entry and once as the directory it lists.
void Walk(const std::string& directory, Identity identity, std::string_view pattern,
          std::set<Identity>* visited) {
  if (!visited->insert(identity).second) return;

  std::vector<dos::DirectoryEntry> entries;
  // A directory that cannot be read is skipped, as if it held nothing.
  if (dos::FindEntries(directory + "*.*", dos::kAnyFile, &entries) != dos::kOk) return;
  RecordMatches(directory, pattern, entries);
  for (const dos::DirectoryEntry& entry : entries) {
    if (!(entry.attributes & dos::kDirectory)) continue;
    if (entry.attributes & (dos::kHidden | dos::kSystem)) continue;
    if (entry.name.empty() || entry.name[0] == '.' || !DosCanName(entry.name)) continue;
    std::string below = directory + entry.name + "\\";
    if (below.size() > kDirectoryLimit) continue;
    Walk(below, {entry.device, entry.inode}, pattern, visited);
  }
}

}  // namespace

char SearchDrive() {
  return search_drive;
}

void AskSearchDrive() {
  console::ClearWindow();
  console::Write("  Auf welchem Laufwerk soll ich suchen (z.B.  F) ?: ");
  const std::string answer = console::ReadLine();
  // ENTER alone leaves the line end as the answer, which names no drive.
  const char first = answer.empty() ? '\r' : answer[0];
  search_drive = platform::cp437::UpperAscii(std::string(1, first))[0];
  console::ClearWindow();
}

void StartScanList() {
  const std::string path = shell::ToolParameters().MaxDir + "\\cdfiles.dat";
  if (int code = dos::Create(path, &scan_list); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Create", path));
}

void EndScanList() {
  if (scan_list.fd < 0) return;
  const std::string path = scan_list.path;
  if (int code = dos::Close(scan_list); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Close", path));
  scan_list = dos::File{};
}

void ScanTree(std::string_view directory, std::string_view pattern) {
  const std::string top = Cut(directory, kDirectoryLimit);
  dos::HostIdentity identity;
  if (dos::DirectoryIdentity(top, &identity) != dos::kOk) return;
  std::set<Identity> visited;
  Walk(top, {identity.device, identity.inode}, pattern, &visited);
}

void ScanDirectory(std::string_view directory, std::string_view pattern) {
  const std::string path = Cut(directory, kDirectoryLimit);
  std::vector<dos::DirectoryEntry> entries;
  if (dos::FindEntries(path + std::string(pattern), dos::kAnyFile, &entries) != dos::kOk)
    return;
  for (const dos::DirectoryEntry& entry : entries)
    if (DosCanName(entry.name)) RecordMatch(path, entry.name);
}

void RecordMatch(std::string_view directory, std::string_view name) {
  const std::string recorded = Cut(directory, kRecordedLimit);
  // The screen scrolls, so the sysop sees the lists as they are found.
  console::Write(recorded);
  console::WriteLine(name);
  if (int code = dos::AppendBlock(scan_list, recorded + "\r\n"); code != dos::kOk)
    platform::RuntimeError(
        code, platform::dos::PlaceOf("Write",
                                     shell::ToolParameters().MaxDir + "\\cdfiles.dat"));
}

void ResetCdScan() {
  search_drive = 0;
  if (scan_list.fd >= 0) dos::Close(scan_list);
  scan_list = dos::File{};
}

}  // namespace fileareas
