// The local upload of menu choice C: a file copied into a file area chosen
// by its number and recorded in the list the BBS reads for that area (its
// FileList, else FILES.BBS in its directory).
#include "fileareas/local_upload.h"

#include <optional>
#include <string>

#include "fileareas/archive_entry.h"
#include "fileareas/area_lookup.h"
#include "fileareas/bbs_layout.h"
#include "fileareas/copy_file.h"
#include "fileareas/file_list.h"
#include "fileareas/path_answers.h"
#include "fileareas/prompt_row.h"
#include "fileareas/text_fields.h"
#include "fileareas/upload_name.h"
#include "platform/console/console.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "toolkit/number_question.h"

namespace fileareas {
namespace console = platform::console;
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

// The source asked until it names a file that can be read.
std::optional<std::string> AskSource() {
  for (bool again = false;; again = true) {
    if (again) ClearPromptRow();
    WriteOnPromptRow("Welches File kopieren (z.B.: A:\\MAXIMUS.ZIP) : ");
    const std::optional<std::string> answer = console::ReadAnswer();
    if (!answer) return std::nullopt;
    std::string source = platform::cp437::UpperAscii(Cut(*answer, 79));
    const std::string problem = FileProblem(source, source);
    if (problem.empty()) return source;
    if (!TellAndWait(problem)) return std::nullopt;
  }
}

// The directory that holds a file path: everything up to its last backslash.
std::string DirectoryOf(std::string_view path) {
  const size_t separator = path.find_last_of("\\/");
  return std::string(
      path.substr(0, separator == std::string_view::npos ? 0 : separator + 1));
}

std::string Missing(std::string_view directory) {
  std::string message = "Directory \"";
  message += directory;
  message += "\" gibt es nicht!";
  return message;
}

// Why an upload into the area cannot be made, as the sysop is told it on
// row 21; empty when the area takes the file. A layout of filearea.ctl the
// upload cannot use, a disc and a directory that is not there are told, not
// run into: the copy would end the program at the first of them.
std::string UploadProblem(int16_t area, AreaPlace* place) {
  std::string name = "Filearea ";
  name += std::to_string(area);
  switch (FindAreaDirectory(area, place)) {
    case AreaLookup::kFound:
      break;
    case AreaLookup::kNoArea:
      return name + " gibt es nicht!";
    case AreaLookup::kNoDownload:
      return name + " hat keinen Download-Pfad!";
    case AreaLookup::kBadPath:
      return name + ": Pfad zu lang oder ungültig!"_cp;
    case AreaLookup::kControlByte:
      return name + ": Pfad mit Steuerzeichen!";
    case AreaLookup::kCutValue:
      return name + ": Maximus liest den Pfad abgeschnitten!";
    case AreaLookup::kTrailingBlank:
      return name + ": Liste mit Leerzeichen am Ende!";
    case AreaLookup::kOtherCase:
      return name + ": Pfad nur in anderer Schreibweise da!";
  }
  // "(CD-ROM)" only where it is one: a Type CD area or a drive mounted
  // read-only; a hard disk's directory without write access is read-only.
  const std::string on_cd = name + " ist schreibgeschützt (CD-ROM)!"_cp;
  if (place->cd_area) return on_cd;
  bool writable = false;
  bool cd_drive = false;
  if (dos::IsWritableDirectory(place->directory, &writable, &cd_drive) != dos::kOk)
    return Missing(place->directory);
  const std::string read_only = cd_drive ? on_cd : name + " ist schreibgeschützt!"_cp;
  if (!writable) return read_only;
  // The list: one that is there must take the line, else its directory
  // must take a new list.
  dos::File list;
  const int code = dos::OpenReadWrite(place->list_path, &list);
  if (code == dos::kOk) {
    dos::Close(list);
    return "";
  }
  if (code == dos::kAccessDenied) return read_only;
  const std::string list_directory = DirectoryOf(place->list_path);
  if (dos::IsWritableDirectory(list_directory, &writable) != dos::kOk)
    return Missing(list_directory);
  return writable ? "" : read_only;
}

// The area asked until the look-up takes it. Whatever the look-up refuses
// is told on row 21 and, after ENTER, the number is asked again; the file
// and the description stay as answered. False when ESC leaves.
bool AskArea(AreaPlace* place) {
  // The first prompt is written over the row without clearing it: the end
  // of a long description stays visible behind it. Asked again after a
  // message, the row is cleared first.
  bool again = false;
  for (;;) {
    const std::optional<int> number = toolkit::AskWholeNumber({
        .ask =
            [&again] {
              if (again) ClearPromptRow();
              again = true;
              WriteOnPromptRow("In welche Filearea soll das File  (z.B.: 3 ) : ");
            },
        .tell = ShowOnClearedRow,
    });
    if (!number) return false;
    const std::string problem = UploadProblem(static_cast<int16_t>(*number), place);
    if (problem.empty()) return true;
    if (!TellAndWait(problem + " <ENTER> für weiter..."_cp)) return false;
  }
}

}  // namespace

CopyResult LocalUpload() {
  if (const std::string missing = MissingPrefixDirectory("etc"); !missing.empty()) {
    ShowAndWaitForEnter(missing + " <ENTER> f\x81r weiter...");
    return CopyResult::kLeft;
  }
  const std::optional<std::string> source = AskSource();
  if (!source) return CopyResult::kLeft;
  const std::string file_name = UploadFileName(*source);

  WriteOnPromptRow(std::string(67, ' '));
  WriteOnPromptRow("Beschreib.: ");
  const std::optional<std::string> described = console::ReadAnswer();
  if (!described) return CopyResult::kLeft;
  const std::string description = Cut(*described, 255);

  AreaPlace place;
  if (!AskArea(&place)) return CopyResult::kLeft;
  // An empty answer takes the description the archive carries, if any.
  const ArchiveEntry entry =
      description.empty() ? EntryFromArchive(*source, file_name) : ArchiveEntry{};
  if (!entry.notice.empty()) ShowOnClearedRow(entry.notice);
  const CopyResult copied = CopyFile(*source, place.directory + file_name).result;
  if (copied != CopyResult::kCopied) return copied;
  if (entry.lines.empty())
    AddFileListEntry(place.list_path, file_name, description);
  else
    AddFileListLines(place.list_path, entry.lines);
  return copied;
}

}  // namespace fileareas
