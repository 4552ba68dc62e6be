#include "fileareas/path_answers.h"

#include "fileareas/text_fields.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "settings/file_checks.h"

namespace fileareas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

// Long answers are shown by their start, so that the whole message with its
// wait for ENTER stays on the row.
constexpr size_t kShownPath = 25;

// The drive message when the path's drive names no drive, else empty.
std::string DriveProblem(std::string_view path) {
  std::string absolute;
  if (dos::Normalise(path, &absolute)) return "";
  const std::string drive = path.size() >= 2 && path[1] == ':'
                                ? platform::cp437::UpperAscii(path.substr(0, 2))
                                : std::string(Cut(path, 2));
  return "Laufwerk " + drive + " gibt es nicht! <ENTER> für weiter..."_cp;
}

// The message for a path refused because a link in it leads off a drive that
// is not trusted (a CD's or a floppy's), else empty: such a path is there,
// but not on the drive.
std::string LinkProblem(std::string_view path, std::string_view shown) {
  if (!dos::LeadsOffDrive(path)) return "";
  std::string message(1, '"');
  message += Cut(shown, 20);
  message += "\" führt aus dem Laufwerk hinaus! <ENTER> für weiter..."_cp;
  return message;
}

}  // namespace

std::string DirectoryProblem(std::string_view directory) {
  if (std::string problem = DriveProblem(directory); !problem.empty()) return problem;
  if (std::string problem = LinkProblem(directory, directory); !problem.empty())
    return problem;
  if (settings::DirectoryExists(directory)) return "";
  return "Directory \"" + Cut(directory, kShownPath) +
         "\" gibt es nicht! <ENTER> für weiter..."_cp;
}

std::string TargetDirectoryProblem(std::string_view directory) {
  if (std::string problem = DirectoryProblem(directory); !problem.empty()) return problem;
  // The tools join a file name with a backslash of their own, so "A:" is
  // the root of drive A.
  std::string joined(directory);
  joined += '\\';
  bool writable = true;
  bool cd_drive = false;
  if (dos::IsWritableDirectory(joined, &writable, &cd_drive) != dos::kOk || writable)
    return "";
  return "Directory \"" + Cut(directory, kShownPath) + "\" ist schreibgeschützt"_cp +
         (cd_drive ? " (CD-ROM)" : "") + "! <ENTER> für weiter..."_cp;
}

std::string FileProblem(std::string_view path, std::string_view shown) {
  if (std::string problem = DriveProblem(path); !problem.empty()) return problem;
  if (settings::FileExists(path)) return "";
  if (std::string problem = LinkProblem(path, shown); !problem.empty()) return problem;
  return "Die Datei \"" + Cut(shown, kShownPath) +
         "\" gibt es nicht! <ENTER> für weiter..."_cp;
}

}  // namespace fileareas
