#include "areas/area_survey.h"

#include <algorithm>
#include <map>
#include <set>

#include "fileareas/area_lookup.h"
#include "fileareas/bbs_layout.h"
#include "fileareas/fb_list.h"
#include "fileareas/whole_file.h"
#include "platform/dos/directories.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace areas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

using fileareas::kFbNameLength;

std::string Folded(std::string_view name) {
  return platform::cp437::FoldCase(name);
}

std::string DirectoryOf(const std::string& path) {
  const size_t at = path.rfind('\\');
  return at == std::string::npos ? path : path.substr(0, at + 1);
}

std::string NameOf(const std::string& path) {
  const size_t at = path.rfind('\\');
  return at == std::string::npos ? path : path.substr(at + 1);
}

std::string StemOf(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// What the survey learnt of a directory, kept for the run: many areas
// share their Upload directory, and an area's list lies in its Download
// directory, so each is looked at once. Later looks go through the name as
// the host spells it, which the DOS layer finds without reading the
// directory above for a match in another case.
struct DirectoryFacts {
  bool exists = false;
  std::string host;     // its host path
  std::string spelled;  // its DOS path as the host spells it
  bool writable = false;
};
std::map<std::string, DirectoryFacts> directories;

DirectoryFacts& Look(const std::string& path) {
  std::string key = Folded(path);
  while (key.size() > 3 && key.back() == '\\') key.pop_back();
  auto [at, fresh] = directories.try_emplace(key);
  DirectoryFacts& facts = at->second;
  if (!fresh) return facts;
  // One resolution through the sysop's spelling, then the look at the
  // directory itself through the host's: whether it is one, and whether it
  // takes files (the Upload and list directories need that, and an area's
  // list mostly lies in its Download directory).
  if (dos::Resolve(path, &facts.host) != dos::kOk) return facts;
  if (!dos::DosPathOfHost(facts.host, &facts.spelled)) facts.spelled = path;
  bool writable = false;
  facts.exists = dos::IsWritableDirectory(facts.spelled, &writable) == dos::kOk;
  facts.writable = writable;
  if (!facts.exists) facts.host.clear();
  return facts;
}

bool Writable(const DirectoryFacts& facts) {
  return facts.writable;
}

void Add(std::vector<Finding>* findings, int line, std::string text) {
  findings->push_back({static_cast<size_t>(line), std::move(text)});
}

using fileareas::BbsPlatform;

// Where a value names a directory the Unix port would not find as written:
// the finding, and true.
bool OtherCaseOnPort(std::string_view keyword, const std::string& value,
                     const std::string& path, const DirectoryFacts& facts, int line,
                     std::vector<Finding>* findings) {
  if (fileareas::SameCaseOnUnixPort(path, value)) return false;
  Add(findings, line,
      std::string(keyword) + " " + Quoted(value) + ": da ist nur " +
          Quoted(facts.spelled) +
          ", Maximus für Unix sucht den Namen so, wie er geschrieben ist"_cp);
  return true;
}

// A control byte in a path as compiled: the BBS looks for another name.
void NoteControlBytes(std::string_view keyword, const std::string& value, int line,
                      std::vector<Finding>* findings) {
  for (char c : value) {
    if (static_cast<unsigned char>(c) >= 0x20) continue;
    Add(findings, line,
        std::string(keyword) + " mit Steuerzeichen: Maximus liest " + Quoted(value) +
            " (ein Tab am Ende bleibt, ein CR ebenso)");
    return;
  }
}

void CheckDownload(const Area& area, BbsPlatform platform, const std::string& max_dir,
                   AreaSurvey* out) {
  std::vector<Finding>* findings = &out->control_findings;
  const fileareas::CompiledStatement* download = area.Find("download");
  if (download == nullptr) return;
  out->download_value = area.PathValue("download", platform);
  const int line = download->line;
  if (download->value.find_first_not_of(' ') == std::string::npos)
    Add(findings, line,
        "Download ohne Verzeichnis: Maximus nimmt das Wurzelverzeichnis " +
            Quoted(out->download_value));
  NoteControlBytes("Download", out->download_value, line, findings);
  if (!PathOfValue(out->download_value, max_dir, &out->download_path)) {
    Add(findings, line,
        "Download "_cp + Quoted(out->download_value) + " liegt auf keinem Laufwerk");
    return;
  }
  const DirectoryFacts& facts = Look(out->download_path);
  if (!facts.exists && dos::LeadsOffDrive(out->download_path)) {
    Add(findings, line,
        "Download "_cp + Quoted(out->download_value) + ": Verzeichnis " +
            Quoted(out->download_path) + " führt aus dem Laufwerk hinaus"_cp);
    return;
  }
  if (!facts.exists) {
    Add(findings, line,
        "Download "_cp + Quoted(out->download_value) + ": Verzeichnis " +
            Quoted(out->download_path) + " gibt es nicht" +
            (area.Slow() ? "" : ", der Compiler legt es an"));
    return;
  }
  if (OtherCaseOnPort("Download", out->download_value, out->download_path, facts, line,
                      findings))
    return;
  out->download_host = facts.host;
}

// The compiler never looks at Upload; a missing one stops uploads later.
void CheckUpload(const Area& area, BbsPlatform platform, const std::string& max_dir,
                 std::vector<Finding>* findings) {
  const fileareas::CompiledStatement* upload = area.Find("upload");
  if (upload == nullptr) return;
  const std::string value = area.PathValue("upload", platform);
  std::string path;
  if (upload->value.find_first_not_of(' ') == std::string::npos) {
    Add(findings, upload->line, "Upload ohne Verzeichnis");
  } else if (NoteControlBytes("Upload", value, upload->line, findings);
             !PathOfValue(value, max_dir, &path)) {
    Add(findings, upload->line,
        "Upload "_cp + Quoted(value) + " liegt auf keinem Laufwerk");
  } else if (const DirectoryFacts& facts = Look(path); !facts.exists) {
    // The compiler would not create it either way; a link off a drive that is
    // not the sysop's own is refused, not missing.
    Add(findings, upload->line,
        "Upload "_cp + Quoted(value) + ": Verzeichnis " + Quoted(path) +
            (dos::LeadsOffDrive(path) ? " führt aus dem Laufwerk hinaus"_cp
                                      : std::string(" gibt es nicht")));
  } else if (!OtherCaseOnPort("Upload", value, path, facts, upload->line, findings) &&
             !Writable(facts)) {
    Add(findings, upload->line,
        "Upload "_cp + Quoted(value) + ": in das Verzeichnis " + Quoted(path) +
            " kann nicht geschrieben werden");
  }
}

// The Download directory's names, and the default list among them as the
// host spells it (empty when FB finds none there).
bool DirectoryNames(const AreaSurvey& survey, BbsPlatform platform,
                    std::vector<std::string>* names, std::string* spelled_list) {
  if (survey.download_host.empty()) return false;
  std::string spelled = Look(survey.download_path).spelled;
  if (spelled.back() != '\\') spelled += '\\';
  if (dos::FindFileNames(spelled + "*.*", names) != dos::kOk) return false;
  for (const std::string& name : *names) {
    // DOS finds the list in any case; the Unix port's FB opens files.bbs
    // by that name.
    if (spelled_list->empty() &&
        (platform == BbsPlatform::kUnix ? name == fileareas::NewListName()
                                        : Folded(name) == "FILES.BBS")) {
      *spelled_list = spelled + name;
      break;
    }
  }
  return true;
}

// The list FB reads for the area: its DOS path in out->list_path and the
// path to read it by in *read_path, with the line to report it at; false
// (with the finding made) when FB has none to read.
bool LocateList(const Area& area, BbsPlatform platform, const std::string& max_dir,
                const std::string& spelled_list, AreaSurvey* out, std::string* read_path,
                int* list_line) {
  std::vector<Finding>* findings = &out->control_findings;
  const fileareas::CompiledStatement* list = area.Find("filelist");
  if (list != nullptr && !list->value.empty()) {
    *list_line = list->line;
    std::string value = list->value;
    // DOS drops the blanks at the end of a name; the Unix port keeps them.
    if (platform != BbsPlatform::kUnix)
      while (!value.empty() && value.back() == ' ') value.pop_back();
    NoteControlBytes("FileList", value, list->line, findings);
    if (platform == BbsPlatform::kUnix && value.back() == ' ')
      Add(findings, list->line,
          "FileList endet mit Leerzeichen: Maximus für Unix sucht "_cp + Quoted(value));
    if (!PathOfValue(value, max_dir, &out->list_path)) {
      Add(findings, list->line,
          "FileList "_cp + Quoted(value) + " liegt auf keinem Laufwerk");
      return false;
    }
    *read_path = out->list_path;
    std::string host;
    if (dos::Resolve(out->list_path, &host) == dos::kOk &&
        !fileareas::SameCaseOnUnixPort(out->list_path, value)) {
      Add(findings, list->line,
          "FileList "_cp + Quoted(value) +
              " gibt es nur in anderer Schreibweise: FB für Unix sagt \"(no file list)\""_cp);
      return false;
    }
    return true;
  }
  if (out->download_host.empty()) return false;
  // Without a FileList FB reads files.bbs of the Download directory; a
  // missing directory is reported once, at its Download line.
  std::string path = out->download_path;
  if (path.back() != '\\') path += '\\';
  out->list_path = path + std::string(fileareas::NewListName());
  *read_path = spelled_list.empty() ? out->list_path : spelled_list;
  *list_line = area.Find("download")->line;
  if (spelled_list.empty() && platform == BbsPlatform::kUnix) {
    Add(findings, *list_line,
        "Liste "_cp + Quoted(out->list_path) +
            " gibt es nicht: FB baut das Verzeichnis nicht auf");
    return false;
  }
  return true;
}

const char* PassedReason(char first) {
  if (first == '-') return "\"-\"";
  if (static_cast<unsigned char>(first) >= 127) return "einem Zeichen ab 127";
  return "einem Leerzeichen oder Steuerzeichen";
}

// The findings of one list against the names of its directory (nullptr
// when the directory cannot be read, so that nothing is called unlisted or
// offline). `own_names` are the names in the directory that belong to the
// list and its builder, compared without regard to case.
void CheckListContent(const std::string& bytes, const std::vector<std::string>* directory,
                      const std::vector<std::string>& own_names, BbsPlatform platform,
                      bool dated_list, std::vector<Finding>* findings,
                      ListCounts* counts) {
  const fileareas::FileListReading reading = fileareas::ReadFileList(bytes);
  for (const fileareas::PassedRecord& passed : reading.passed)
    Add(findings, passed.line,
        "FB übergeht die Zeile: sie beginnt mit "_cp + PassedReason(passed.first) +
            " und setzt keine Beschreibung fort");
  for (const fileareas::ListRecordNote& note : reading.long_lines)
    Add(findings, note.line,
        "Zeile länger als 1024 Zeichen: FB liest den Rest als eine Zeile für sich"_cp);
  std::set<std::string> listed;
  for (const fileareas::ListEntry& entry : reading.entries) {
    ++counts->listed;
    const std::string name = entry.name.substr(entry.name.find_last_of("\\/") + 1);
    if (name.size() > kFbNameLength)
      Add(findings, entry.line,
          "Dateiname "_cp + Quoted(name) +
              " ist länger als 12 Zeichen: FB kürzt ihn auf "_cp +
              Quoted(name.substr(0, kFbNameLength)));
    // A name with a directory of its own lies elsewhere; the directory
    // holds nothing of it.
    if (entry.has_path || directory == nullptr) {
      if (directory == nullptr)
        ++counts->missing;
      else
        ++counts->present;
      continue;
    }
    listed.insert(Folded(entry.lookup_name));
    if (fileareas::FbFindsInDirectory(entry, *directory, platform, dated_list)) {
      ++counts->present;
      continue;
    }
    ++counts->missing;
    std::string text = Quoted(name) + " fehlt im Verzeichnis (offline)";
    if (platform == BbsPlatform::kUnix &&
        entry.lookup_name != name.substr(0, kFbNameLength))
      text += ": FB für Unix sucht "_cp + Quoted(entry.lookup_name);
    Add(findings, entry.line, text);
  }
  if (directory == nullptr) return;
  std::set<std::string> own;
  for (const std::string& name : own_names) own.insert(Folded(name));
  const int after_last = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')) +
                         (bytes.empty() || bytes.back() == '\n' ? 1 : 2);
  for (const std::string& name : *directory) {
    const std::string folded = Folded(name);
    if (listed.count(Folded(name.substr(0, kFbNameLength))) != 0 ||
        own.count(folded) != 0)
      continue;
    Add(findings, after_last,
        Quoted(name) + " liegt im Verzeichnis, aber keine Zeile der Liste nennt es");
  }
}

void CheckList(const Area& area, BbsPlatform platform, const std::string& max_dir,
               AreaSurvey* out) {
  std::vector<std::string> names;
  std::string spelled_list;
  const bool directory_read = DirectoryNames(*out, platform, &names, &spelled_list);
  std::string read_path;
  int list_line = 0;
  if (!LocateList(area, platform, max_dir, spelled_list, out, &read_path, &list_line))
    return;
  std::vector<Finding>* findings = &out->control_findings;
  std::string bytes;
  const int error = fileareas::ReadWholeFile(read_path, &bytes);
  const std::string keyword = area.Find("filelist") != nullptr ? "FileList " : "Liste ";
  if (error == dos::kFileNotFound || error == dos::kPathNotFound) {
    Add(findings, list_line,
        keyword + Quoted(out->list_path) +
            " gibt es nicht: FB baut das Verzeichnis nicht auf");
    return;
  }
  // Refused (5) because a link in the path leads off a drive that is not
  // trusted: told as the download and the upload tell it.
  if (error == dos::kAccessDenied && dos::LeadsOffDrive(read_path)) {
    Add(findings, list_line,
        keyword + Quoted(out->list_path) + " führt aus dem Laufwerk hinaus"_cp);
    return;
  }
  if (error != dos::kOk) {
    Add(findings, list_line,
        keyword + Quoted(out->list_path) + " kann nicht gelesen werden (DOS-Fehler " +
            std::to_string(error) + ")");
    return;
  }
  out->list_read = true;
  const std::string list_directory = DirectoryOf(out->list_path);
  if (DirectoryFacts& facts = Look(list_directory); facts.exists && !Writable(facts))
    Add(findings, list_line,
        "In das Verzeichnis der Liste "_cp + Quoted(list_directory) +
            " kann nicht geschrieben werden: FB legt dort .dat, .dmp und .idx an");

  std::vector<std::string> own;
  for (const std::string& stem : {StemOf(NameOf(out->list_path)), std::string("FILES")}) {
    for (const char* extension : {".dat", ".dmp", ".idx"})
      own.push_back(stem + extension);
  }
  own.push_back(NameOf(out->list_path));
  own.push_back("FILES.BBS");
  CheckListContent(bytes, directory_read ? &names : nullptr, own, platform,
                   area.HasType("DateList"), &out->list_findings, &out->counts);
}

}  // namespace

bool PathOfValue(const std::string& value, const std::string& max_dir,
                 std::string* dos_path) {
  std::string path;
  if (!fileareas::BlockValueAsDosPath(value, &path)) return false;
  return dos::Normalise(fileareas::ResolveAreaPath(path, max_dir), dos_path);
}

void BeginSurvey() {
  directories.clear();
}

AreaSurvey SurveyArea(const Area& area, BbsPlatform platform,
                      const std::string& max_dir) {
  AreaSurvey survey;
  survey.area = &area;
  CheckDownload(area, platform, max_dir, &survey);
  CheckUpload(area, platform, max_dir, &survey.control_findings);
  CheckList(area, platform, max_dir, &survey);
  SortByLine(&survey.control_findings);
  SortByLine(&survey.list_findings);
  return survey;
}

}  // namespace areas
