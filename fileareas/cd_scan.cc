// The scan of the CD-ROM import: the drive asked for, and the walk over its
// tree that writes every directory holding a file list to cdfiles.dat.
#include "fileareas/cd_scan.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fileareas/bbs_layout.h"
#include "fileareas/file_lock.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/dos/tree.h"
#include "platform/process/program_end.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"

namespace fileareas {
namespace console = platform::console;
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

constexpr size_t kDirectoryLimit = 79;  // the directory a scan starts from
constexpr size_t kRecordedLimit = 67;   // a directory written to cdfiles.dat

// The drive the sysop chose to scan, asked once and offered again for the
// next import of the session.
char search_drive = 0;
// cdfiles.dat, held open and locked from StartScanList to EndScanList so
// that another CALDERN's import waits for this one.
dos::File scan_list;
// The lines found and not yet written: a scan appends them in blocks of
// this size, and the rest once it is done, since one append per line
// (stat, write, the file system's journal) cost the scan of a disc more
// than its walk.
std::string pending_lines;
constexpr size_t kPendingBytes = 64 * 1024;

void WritePendingLines() {
  if (pending_lines.empty() || scan_list.fd < 0) return;
  if (int code = dos::AppendBlock(scan_list, pending_lines); code != dos::kOk)
    platform::RuntimeError(
        code, platform::dos::PlaceOf("Write", BbsControlFile("cdfiles.dat")));
  pending_lines.clear();
}
void Skip(std::string path, SkipReason reason, ScanResult* scan) {
  scan->skipped.push_back({std::move(path), reason});
}

void Listed(const dos::TreeDirectory& directory, ScanResult* scan) {
  switch (directory.trouble) {
    case dos::NameTrouble::kNone:
      // One area per directory: the first list the scan meets, whatever
      // the case of its name (FILES.BBS before files.bbs).
      RecordMatch(directory.path, directory.matches.front(), scan);
      break;
    case dos::NameTrouble::kNotCp437:
      Skip(directory.path, SkipReason::kNotCp437, scan);
      break;
    case dos::NameTrouble::kDosSyntax:
      Skip(directory.path, SkipReason::kDosSyntax, scan);
      break;
  }
}

void PassedOver(const std::string& path, dos::TreeSkip why, ScanResult* scan) {
  Skip(path,
       why == dos::TreeSkip::kOtherFileSystem ? SkipReason::kOtherFileSystem
                                              : SkipReason::kUnreadable,
       scan);
}

}  // namespace

std::optional<SkipReason> UnusablePathReason(std::string_view dos_path) {
  // The first character the BBS cannot take names the reason.
  for (unsigned char c : dos_path) {
    if (c == ' ' || c == '\t') return SkipReason::kBlank;
    if (c < 0x20) return SkipReason::kControl;
    if (c == '%' || c == ';') return SkipReason::kComment;
  }
  if (dos_path.size() > kRecordedLimit) return SkipReason::kTooLong;
  return std::nullopt;
}

bool AskImportLine(std::string* answer) {
  std::optional<std::string> typed = console::ReadAnswer();
  if (!typed) return false;
  *answer = std::move(*typed);
  return true;
}

char SearchDrive() {
  return search_drive;
}

bool AskSearchDrive() {
  for (;;) {
    console::ClearWindow();
    console::Write("  Auf welchem Laufwerk soll ich suchen (z.B.  F) ?: ");
    std::string answer;
    if (!AskImportLine(&answer)) return false;
    const char letter =
        answer.empty() ? 0 : platform::cp437::UpperAscii(answer.substr(0, 1))[0];
    if (letter >= 'A' && letter <= 'Z' && dos::DriveExists(letter)) {
      search_drive = letter;
      console::ClearWindow();
      return true;
    }
    const std::string message =
        letter >= 'A' && letter <= 'Z'
            ? "Laufwerk " + std::string(1, letter) +
                  ": gibt es nicht! <ENTER> für weiter..."_cp
            : "Bitte einen Laufwerksbuchstaben eingeben! <ENTER> für weiter..."_cp;
    if (!TellAndWait(message)) return false;
  }
}

bool StartScanList() {
  const std::string path = BbsControlFile("cdfiles.dat");
  // Emptied only once it is ours: another CALDERN's import reads it until
  // its last area is made.
  if (int code = dos::CreateKeeping(path, &scan_list); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Create", path));
  if (!WaitForLock(scan_list)) {
    dos::Close(scan_list);
    scan_list = dos::File{};
    return false;
  }
  if (int code = dos::EmptyFile(scan_list); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Create", path));
  return true;
}

void EndScanList() {
  if (scan_list.fd < 0) return;
  const std::string path = scan_list.path;
  if (int code = dos::Close(scan_list); code != dos::kOk)
    platform::RuntimeError(code, platform::dos::PlaceOf("Close", path));
  scan_list = dos::File{};
}

void SetSearchDrive(char letter) {
  search_drive = letter;
}

ScanResult ScanTree(std::string_view directory, std::string_view pattern) {
  ScanResult scan;
  console::Flush();  // what the sysop was told stands before the walk begins
  // A top that names no directory gives no list, as an empty drive does.
  dos::WalkTree(Cut(directory, kDirectoryLimit), pattern,
                {[&scan](const dos::TreeDirectory& found) { Listed(found, &scan); },
                 [&scan](const std::string& path, dos::NameTrouble, dos::TreeSkip why) {
                   PassedOver(path, why, &scan);
                 }});
  WritePendingLines();
  return scan;
}

ScanResult ScanDirectory(std::string_view directory, std::string_view pattern) {
  ScanResult scan;
  const std::string path = Cut(directory, kDirectoryLimit);
  std::vector<dos::DirectoryEntry> entries;
  if (dos::FindEntries(path + std::string(pattern), dos::kAnyFile, &entries) ==
          dos::kOk &&
      !entries.empty())
    RecordMatch(path, entries.front().name, &scan);
  WritePendingLines();
  return scan;
}

void RecordMatch(std::string_view directory, std::string_view name, ScanResult* scan) {
  if (std::optional<SkipReason> reason = UnusablePathReason(directory)) {
    Skip(std::string(directory), *reason, scan);
    return;
  }
  // The screen scrolls, so the sysop sees the lists as they are found.
  console::Write(directory);
  console::WriteLine(name);
  scan->listed.emplace_back(directory);
  // Without StartScanList (a dry run) nothing is written.
  if (scan_list.fd < 0) return;
  pending_lines += directory;
  pending_lines += "\r\n";
  if (pending_lines.size() >= kPendingBytes) WritePendingLines();
}

void ResetCdScan() {
  search_drive = 0;
  pending_lines.clear();
  if (scan_list.fd >= 0) dos::Close(scan_list);
  scan_list = dos::File{};
}

}  // namespace fileareas
