// Whether a file exists, the current directory, free space, and the change
// into a directory that guards the start of the Maximus programs.
#include "settings/file_checks.h"

#include <vector>

#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "toolkit/text_utilities.h"

namespace settings {
namespace {

namespace dos = platform::dos;

constexpr size_t kNameLimit = 79;

bool IsDriveLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Puts a directory back after a change that is given up. The old runtime
// stopped with its report when even that failed.
void ChangeBack(const std::string& directory) {
  if (int error = dos::ChangeDirectory(directory); error != dos::kOk)
    platform::RuntimeError(error, dos::PlaceOf("ChDir", directory));
}

}  // namespace

bool FileExists(std::string_view name) {
  name = name.substr(0, kNameLimit);
  // An empty name stood for a blank on DOS, which names no file.
  if (name.empty()) return false;
  dos::File file;
  if (dos::OpenForReading(name, &file) != dos::kOk) return false;
  if (int error = dos::Close(file); error != dos::kOk)
    platform::RuntimeError(error, dos::PlaceOf("Close", name));
  return true;
}

bool DirectoryExists(std::string_view path) {
  // One that is there but cannot be read is there all the same.
  std::vector<dos::DirectoryEntry> entries;
  const int error =
      dos::FindEntries(std::string(path) + "\\*.*", dos::kDirectory, &entries);
  return error != dos::kPathNotFound && error != dos::kFileNotFound &&
         error != dos::kInvalidDrive;
}

std::string CurrentDirectory() {
  std::string directory = dos::CurrentDirectory().substr(0, 255);
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  return directory;
}

bool ChangeToDirectory(std::string_view path) {
  // DOS's own form ("C:\" at the root), so that changing back to it also
  // reaches the root; the short form "C:" would only select the drive.
  const std::string previous = dos::CurrentDirectory();
  const std::string stripped = toolkit::StripBlanks(path);
  if (stripped.empty()) return false;
  // A change on another drive moves that drive's own current directory too;
  // giving the change up puts it back as well.
  const bool other_drive =
      stripped.size() >= 2 && stripped[1] == ':' && dos::DriveExists(stripped[0]);
  const std::string previous_there =
      other_drive ? dos::CurrentDirectory(stripped[0]) : std::string();
  if (dos::ChangeDirectory(stripped) != dos::kOk) return false;
  // The first character read as a drive character: a path without a drive
  // letter in front ("\MAX") names no drive and is given up.
  if (DriveHasFreeKb(stripped[0], 1)) return true;
  if (other_drive) ChangeBack(previous_there);
  ChangeBack(previous);
  return false;
}

int32_t DriveFreeKb(char drive) {
  if (drive != '0' && !IsDriveLetter(drive)) return 0;
  int64_t bytes = dos::FreeBytes(drive == '0' ? 0 : drive);
  if (bytes < 0) return 0;
  return static_cast<int32_t>(bytes / 1024);
}

bool DriveHasFreeKb(char drive, int32_t minimum) {
  return DriveFreeKb(drive) >= minimum;
}

}  // namespace settings
