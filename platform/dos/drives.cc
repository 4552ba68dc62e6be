// The drive table: CALDERN_DRIVES, the current drive, a current directory
// per drive, the start in the host working directory and free space.
//
// Messages for a refused drive table or start directory are UTF-8, as they
// go to standard error before the screen starts.
#include <errno.h>

#include <array>
#include <climits>
#include <filesystem>
#include <optional>

#include "platform/dos/host.h"
#include "platform/dos/internal.h"
#include "platform/dos/listings.h"
#include "platform/process/environment.h"
#include "platform/text/cp437.h"

namespace platform::dos {
namespace {

using internal::Drive;

// The drive table and current drive of the process, as DOS keeps them;
// set once from CALDERN_DRIVES.
std::array<std::optional<Drive>, 26> drives;
// Zero until a table is configured. DriveOf finds no drive for 0, so a query about the current
// drive then fails like one for an unknown letter.
char current_drive = 0;

int IndexOf(char letter) {
  if (letter >= 'a' && letter <= 'z') return letter - 'a';
  if (letter >= 'A' && letter <= 'Z') return letter - 'A';
  return -1;
}

// Only for a letter IndexOf accepts: its -1 for anything else would turn into '@' here. Callers
// test the letter or look up its drive first.
char Upper(char letter) {
  return static_cast<char>('A' + IndexOf(letter));
}

std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  quoted += text;
  quoted += '"';
  return quoted;
}

// One entry "X=/host/dir" checked and turned into a drive.
bool ParseEntry(std::string_view entry, char* letter, Drive* drive, std::string* error) {
  std::string prefix = "CALDERN_DRIVES: Eintrag " + Quoted(entry) + ": ";
  // The length is tested first, so that entry[1] and entry[0] exist. "C=" passes here and is
  // refused below for its empty root.
  if (entry.size() < 2 || entry[1] != '=' || IndexOf(entry[0]) < 0) {
    *error =
        prefix + "erwartet wird Laufwerksbuchstabe, '=' und Verzeichnis (C=/srv/bbs)";
    return false;
  }
  std::string root(entry.substr(2));
  if (root.empty() || root[0] != '/') {
    *error = prefix + Quoted(root) + " ist kein absoluter Pfad";
    return false;
  }
  struct stat info;
  if (host::Stat(Operation::kStat, root, &info) != 0 || !S_ISDIR(info.st_mode)) {
    *error = prefix + "das Verzeichnis " + Quoted(root) + " gibt es nicht";
    return false;
  }
  // "/srv/./bbs/" becomes "/srv/bbs". Below needs a root without a trailing slash, as it looks for
  // the '/' right after the root's length; only "/" itself keeps its slash.
  root = std::filesystem::path(root).lexically_normal().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  drive->root = root;
  // The root is kept in two forms, as configured and as the host resolves it. If it cannot be
  // resolved, the configured form serves as both.
  if (!host::CanonicalPath(root, &drive->canonical)) drive->canonical = root;
  drive->current.clear();
  *letter = Upper(entry[0]);
  return true;
}

// Whether `ancestor` is `path` or one of the directories above it; the
// names below it go to *below.
bool Below(const std::string& ancestor, const std::string& path, std::string* below) {
  // "/" already ends in the separator, so the test further down would look one character too far
  // and refuse "/srv".
  if (ancestor == "/") {
    *below = path.substr(1);
    return true;
  }
  if (path.compare(0, ancestor.size(), ancestor) != 0) return false;
  if (path.size() == ancestor.size()) {
    below->clear();
    return true;
  }
  // The match must end at a whole name: "/srv/bbs" is above "/srv/bbs/files" but not above
  // "/srv/bbs2".
  if (path[ancestor.size()] != '/') return false;
  *below = path.substr(ancestor.size() + 1);
  return true;
}

// Host names below a root as CP437 names; false when one cannot be named.
bool NamesOf(std::string_view below, std::vector<std::string>* names) {
  names->clear();
  size_t start = 0;
  while (start < below.size()) {
    size_t end = below.find('/', start);
    if (end == std::string_view::npos) end = below.size();
    std::string_view name = below.substr(start, end - start);
    if (!name.empty()) {
      std::string cp;
      // The name must also survive the way back to UTF-8 unchanged, otherwise the CP437 name would
      // no longer lead to the same host directory.
      if (!cp437::FromUtf8(name, &cp) || cp437::ToUtf8(cp) != name) return false;
      names->push_back(cp);
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

namespace internal {

// The pointer leads into the table itself, so writing through it changes the drive. Do not hold it
// across ConfigureDrives or Reset, which replace or empty the entries.
Drive* DriveOf(char letter) {
  int index = IndexOf(letter);
  if (index < 0 || !drives[index]) return nullptr;
  return &*drives[index];
}

bool OnDrive(const Drive& drive, const std::string& canonical_path) {
  std::string below;
  return Below(drive.canonical, canonical_path, &below);
}

// The deepest drive root above a host path and the names below it.
bool DriveOfHostPath(const std::string& path, char* letter,
                     std::vector<std::string>* names) {
  size_t best_length = 0;
  std::string best_below;
  *letter = 0;
  for (int i = 0; i < 26; ++i) {
    if (!drives[i]) continue;
    for (const std::string* root : {&drives[i]->root, &drives[i]->canonical}) {
      std::string below;
      // With C=/ and D=/srv/bbs, the path /srv/bbs/files matches both; D wins with 8 characters
      // against 1 and leaves "files". On equal lengths the earlier letter stays.
      if (Below(*root, path, &below) && (*letter == 0 || root->size() > best_length)) {
        *letter = static_cast<char>('A' + i);
        best_length = root->size();
        best_below = below;
      }
    }
  }
  // *letter stays set when only the names fail, which lets the caller tell "on no drive" from "not
  // writable in CP437".
  return *letter != 0 && NamesOf(best_below, names);
}

}  // namespace internal

bool ConfigureDrives(std::string_view table_text, std::string* error) {
  // Filled apart from the live table, so a refused text leaves the drives and the current drive as
  // they were.
  std::array<std::optional<Drive>, 26> table;
  char first = 0;
  if (table_text.empty()) table_text = "C=/";
  size_t start = 0;
  // At start == size the entry is empty and skipped, and start then moves past the end, which ends
  // the loop.
  while (start <= table_text.size()) {
    size_t end = table_text.find(';', start);
    if (end == std::string_view::npos) end = table_text.size();
    std::string_view entry = table_text.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;  // "C=/a;" and ";;" carry no drive
    char letter;
    Drive drive;
    if (!ParseEntry(entry, &letter, &drive, error)) return false;
    // ParseEntry has made the letter upper case, so "c=/a;C=/b" counts as a duplicate too.
    if (table[letter - 'A']) {
      *error = "CALDERN_DRIVES: Eintrag " + Quoted(entry) + ": Laufwerk " +
               std::string(1, letter) + " ist schon vergeben";
      return false;
    }
    table[letter - 'A'] = drive;
    // The order of the text decides, not the alphabet: "D=/a;C=/b" starts on D.
    if (first == 0) first = letter;
  }
  // Reached by a text of separators alone, such as ";"; an empty text has already become "C=/".
  if (first == 0) {
    *error = "CALDERN_DRIVES: " + Quoted(table_text) + " nennt kein Laufwerk";
    return false;
  }
  drives = table;
  current_drive = first;
  return true;
}

bool ConfigureDrivesFromEnvironment(std::string* error) {
  return ConfigureDrives(GetEnvironment("CALDERN_DRIVES").value_or(""), error);
}

bool StartInHostDirectory(std::string* error) {
  std::string cwd;
  if (!host::WorkingDirectory(&cwd)) {
    *error = "Das Arbeitsverzeichnis ist nicht zu ermitteln";
    return false;
  }
  char letter;
  std::vector<std::string> names;
  if (!internal::DriveOfHostPath(cwd, &letter, &names)) {
    *error = "Das Arbeitsverzeichnis " + Quoted(cwd) +
             (letter == 0 ? " liegt auf keinem Laufwerk aus CALDERN_DRIVES"
                          : " ist in Codepage 437 nicht zu schreiben");
    return false;
  }
  // Both the directory and the current drive change only after the lookup succeeded, so a failed
  // start leaves them alone.
  internal::DriveOf(letter)->current = names;
  current_drive = letter;
  return true;
}

void Reset() {
  for (auto& drive : drives) drive.reset();
  current_drive = 0;
  host::ForgetJustMade();
  listings::Reset();
}

OperationScope::OperationScope() {
  listings::Begin();
}

OperationScope::~OperationScope() {
  listings::End();
}

// At most one drive is trusted afterwards; a letter without a drive leaves none.
void TrustDrive(char letter) {
  for (auto& drive : drives)
    if (drive) drive->trusted = false;
  if (Drive* drive = internal::DriveOf(letter)) drive->trusted = true;
}

bool DriveExists(char letter) {
  return internal::DriveOf(letter) != nullptr;
}

char CurrentDrive() {
  return current_drive;
}

int SelectDrive(char letter) {
  if (!DriveExists(letter)) return kInvalidDrive;
  current_drive = Upper(letter);
  return kOk;
}

std::string CurrentDirectory(char drive) {
  char letter = drive == 0 ? current_drive : drive;
  Drive* entry = internal::DriveOf(letter);
  if (entry == nullptr) return "";
  return internal::JoinPath({Upper(letter), entry->current});
}

std::string HostCurrentDirectory(char drive) {
  Drive* entry = internal::DriveOf(drive == 0 ? current_drive : drive);
  if (entry == nullptr) return "";
  return internal::HostPathOf(*entry, entry->current);
}

// A bare "D:" only selects the drive and keeps its directory. Any other path must resolve to a
// directory before anything is changed.
int ChangeDirectory(std::string_view path) {
  if (path.size() == 2 && path[1] == ':') return SelectDrive(path[0]);
  if (path.empty()) return kPathNotFound;
  internal::DosPath parsed, spelled;
  bool drive_given;
  if (!internal::ParsePath(path, &parsed, &drive_given)) return kInvalidDrive;
  std::string host;
  struct stat info;
  int error =
      internal::ResolvePath(parsed, Operation::kChangeDirectory, &host, &spelled, &info);
  // DOS answers "path not found" for any change into something missing.
  if (error == kFileNotFound) return kPathNotFound;
  if (error != kOk) return error;
  if (!S_ISDIR(info.st_mode)) return kPathNotFound;
  // The names as resolved are stored, not those parsed from the caller's text. The current drive
  // follows only if the path named one.
  internal::DriveOf(parsed.drive)->current = spelled.names;
  if (drive_given) current_drive = parsed.drive;
  return kOk;
}

int64_t FreeBytes(char drive) {
  Drive* entry = internal::DriveOf(drive == 0 ? current_drive : drive);
  if (entry == nullptr) return -1;
  struct statvfs info;
  if (host::StatFileSystem(entry->root, &info) != 0) return -1;
  // Widened before multiplying, so the product does not overflow where the host's types are 32
  // bits wide. 1,000,000 blocks of 4096 bytes give 4,096,000,000, which is reported as
  // 2,147,483,647.
  unsigned long long bytes =
      static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  return bytes > INT32_MAX ? INT32_MAX : static_cast<int64_t>(bytes);
}

}  // namespace platform::dos
