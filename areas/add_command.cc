// caldern-areas add: the menu's upload from the shell. Each FILE is copied
// into the area under the name the upload gives it (the copy that leaves
// the old file whole until the new one is), and its line goes to the list
// the BBS reads, under the list's lock; the description is --description,
// else the one its archive carries.
#include <set>

#include "areas/adopt_command.h"
#include "areas/adopt_plan.h"
#include "areas/area_entries.h"
#include "areas/area_target.h"
#include "areas/control_file_load.h"
#include "areas/file_diff.h"
#include "areas/list_change.h"
#include "areas/settings.h"
#include "fileareas/archive_names.h"
#include "fileareas/copy_file.h"
#include "fileareas/list_entry.h"
#include "fileareas/text_fields.h"
#include "fileareas/upload_name.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace areas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

// The menu keeps 79 characters of the typed path; a longer name could not
// have been typed there at all.
constexpr size_t kNameLimit = 79;

struct Upload {
  std::string argument;  // as typed, for the messages
  std::string source;    // its DOS path
  std::string name;      // the name in the area
  std::string entry;     // its lines in the list
  std::string notice;    // where the description came from
};

std::string NameOf(const std::string& dos_path) {
  const size_t at = dos_path.find_last_of("\\:");
  return at == std::string::npos ? dos_path : dos_path.substr(at + 1);
}

bool HasControl(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return true;
  return false;
}

// The upload of one FILE, or the reason and status that refuse it.
bool Prepare(const std::string& argument, const AreaTarget& target,
             const std::optional<std::string>& description, EntryMaker* entries,
             Upload* upload, std::string* reason, int* status) {
  upload->argument = argument;
  *status = 2;
  std::string typed;
  if (!platform::cp437::FromUtf8(argument, &typed)) typed = argument;
  if (HasControl(typed)) {
    *reason = "der Name " + typed + " enthält Steuerzeichen."_cp;
    return false;
  }
  if (!DosPathOfArgument(argument, &upload->source)) {
    *reason = typed + " liegt auf keinem Laufwerk von CALDERN_DRIVES.";
    return false;
  }
  // Named in messages as DOS names it.
  const std::string shown = dos::PlaceOf("", upload->source).substr(1);
  const std::string name = NameOf(upload->source);
  if (name.size() > kNameLimit) {
    *reason = "der Name von " + shown + " ist länger als 79 Zeichen."_cp;
    return false;
  }
  dos::File file;
  if (int code = dos::OpenForReading(upload->source, &file); code != dos::kOk) {
    *reason =
        shown +
        (code == dos::kAccessDenied
             ? " ist keine gewöhnliche Datei, die gelesen werden darf (DOS-Fehler 5)."_cp
             : " kann nicht gelesen werden (DOS-Fehler " + std::to_string(code) + ").");
    return false;
  }
  dos::Close(file);
  upload->name = fileareas::UploadFileName(platform::cp437::UpperAscii(name));
  *status = 1;
  std::string there;
  if (dos::Resolve(target.directory + upload->name, &there) == dos::kOk) {
    *reason = upload->name + " liegt schon in Area " + target.name + " (" +
              target.directory + upload->name + ").";
    return false;
  }
  if (description) {
    upload->entry = fileareas::ListEntryText(upload->name, {*description});
    return true;
  }
  const ArchiveDescription& read = entries->Described(upload->source);
  if (read.found == DescriptionFound::kDamaged ||
      (read.found == DescriptionFound::kNotArchive && fileareas::ArchiveLikeName(name))) {
    *reason = shown + (read.found == DescriptionFound::kDamaged
                           ? " ist ein beschädigtes Archiv."_cp
                           : " ist kein Archiv, das gelesen werden kann.");
    return false;
  }
  upload->entry = entries->Entry(upload->source, upload->name);
  if (read.found == DescriptionFound::kText)
    upload->notice = "Beschreibung aus " + read.member;
  return true;
}

// The description given on the command line as the menu keeps a typed one.
bool GivenDescription(const Invocation& invocation,
                      std::optional<std::string>* description, std::string* reason) {
  if (!invocation.description) return true;
  std::string text;
  if (!platform::cp437::FromUtf8(*invocation.description, &text)) {
    *reason = "--description enthält Zeichen, die es in Codepage 437 nicht gibt."_cp;
    return false;
  }
  if (HasControl(text)) {
    *reason = "--description enthält Steuerzeichen."_cp;
    return false;
  }
  *description = fileareas::Cut(text, 255);
  return true;
}

// Whether the area takes files: its directory is there and may be written.
bool TakesFiles(const AreaTarget& target, std::string* reason, int* status) {
  if (target.cd_area) {
    *reason = "Area " + target.name + " ist eine CD-Area: sie nimmt keine Dateien.";
    *status = 1;
    return false;
  }
  bool writable = false;
  if (dos::IsWritableDirectory(target.directory, &writable) != dos::kOk) {
    *reason = "das Verzeichnis " + target.directory + " der Area " + target.name +
              " gibt es nicht.";
    *status = 2;
    return false;
  }
  if (!writable) {
    *reason = "in das Verzeichnis " + target.directory + " der Area " + target.name +
              " kann nicht geschrieben werden.";
    *status = 1;
    return false;
  }
  // The list must take the line, or its directory a new list: else a copy
  // would stand in the area that no line names.
  dos::File list;
  int code = dos::OpenReadWrite(target.list_path, &list);
  if (code == dos::kOk) return dos::Close(list), true;
  if (code == dos::kFileNotFound) {
    const std::string directory =
        target.list_path.substr(0, target.list_path.rfind('\\') + 1);
    code = dos::IsWritableDirectory(directory, &writable);
    if (code == dos::kOk && writable) return true;
  }
  *reason = "in die Liste " + target.list_path + " der Area " + target.name +
            " kann nicht geschrieben werden" +
            (code == dos::kOk ? std::string(".")
                              : " (DOS-Fehler " + std::to_string(code) + ").");
  *status = code == dos::kOk || code == dos::kAccessDenied ? 1 : 2;
  return false;
}

// The entry, unless a line of the list names the file already.
std::string EntryUnlessListed(const std::string& list_bytes, const Upload& upload) {
  for (const ListedName& listed : ListedNames(list_bytes))
    if (!listed.elsewhere && platform::cp437::UpperAscii(listed.name) == upload.name)
      return "";
  return upload.entry;
}

}  // namespace

int RunAdd(const Invocation& invocation, Output* output) {
  auto refuse = [output](const std::string& reason, int status) {
    output->err += "caldern-areas: " + reason + "\n";
    return status;
  };
  std::vector<AreaOfBbs> areas;
  if (!ReadAreas(output, &areas)) return 2;
  const std::string& area_name = invocation.words[0];
  // The first area of the name, as the BBS takes it.
  const AreaOfBbs* area = nullptr;
  for (const AreaOfBbs& candidate : areas)
    if (area == nullptr && SameAreaName(candidate.name, area_name)) area = &candidate;
  if (area == nullptr)
    return refuse("Area " + area_name + " steht nicht in " + ControlFilePath() + ".", 2);
  if (!area->usable) return refuse(area->reason, 2);
  const AreaTarget& target = area->target;
  std::string reason;
  int status = 2;
  if (!TakesFiles(target, &reason, &status)) return refuse(reason, status);
  std::optional<std::string> description;
  if (!GivenDescription(invocation, &description, &reason)) return refuse(reason, 2);

  // Every FILE is looked at before anything is copied or written.
  EntryMaker entries;
  std::vector<Upload> uploads;
  std::set<std::string> names;
  for (size_t i = 1; i < invocation.words.size(); ++i) {
    Upload upload;
    if (!Prepare(invocation.words[i], target, description, &entries, &upload, &reason,
                 &status))
      return refuse(reason, status);
    if (!names.insert(upload.name).second)
      return refuse("zwei Dateien hießen in der Area " + upload.name + ".", 1);
    uploads.push_back(std::move(upload));
  }

  if (invocation.dry_run) {
    std::string before, after;
    const BlockMaker all = [&uploads](const std::string& bytes) {
      std::string block;
      for (const Upload& upload : uploads) block += EntryUnlessListed(bytes, upload);
      return block;
    };
    if (int code = PlanListAppend(target.list_path, all, &before, &after);
        code != dos::kOk)
      return refuse(target.list_path + " kann nicht gelesen werden (DOS-Fehler " +
                        std::to_string(code) + ").",
                    2);
    output->diff += UnifiedDiff(target.list_path, before, after);
    for (const Upload& upload : uploads)
      output->out += "Kopieren: " + dos::PlaceOf("", upload.source).substr(1) + " -> " +
                     target.directory + upload.name + "\n";
    return 0;
  }

  for (const Upload& upload : uploads) {
    const std::string copy = target.directory + upload.name;
    switch (fileareas::CopyWhole(upload.source, copy).result) {
      case fileareas::CopyResult::kCopied:
      case fileareas::CopyResult::kLeft:  // no dialogue here to leave
        break;
      case fileareas::CopyResult::kSourceUnreadable:
        return refuse(dos::PlaceOf("", upload.source).substr(1) +
                          " kann nicht gelesen werden; nicht kopiert.",
                      2);
      case fileareas::CopyResult::kTargetFull:
        return refuse("Ziellaufwerk voll: " + copy + " nicht kopiert."_cp, 2);
    }
    std::string place;
    const BlockMaker one = [&upload](const std::string& bytes) {
      return EntryUnlessListed(bytes, upload);
    };
    if (int code = AppendUnderListLock(target.list_path, one, &place); code != dos::kOk)
      return refuse(place + ": DOS-Fehler " + std::to_string(code) + "; " + upload.name +
                        " liegt in der Area, steht aber nicht in der Liste.",
                    2);
    output->out += upload.name + " -> " + copy +
                   (upload.notice.empty() ? "" : " (" + upload.notice + ")") + "\n";
  }
  return 0;
}

}  // namespace areas
