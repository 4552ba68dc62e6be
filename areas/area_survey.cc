#include "areas/area_survey.h"

#include <algorithm>
#include <map>
#include <set>

#include "areas/text_lines.h"
#include "fileareas/area_lookup.h"
#include "fileareas/bbs_layout.h"
#include "platform/dos/directories.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"

namespace areas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

// FB keeps a file name in 12 characters, the DOS 8.3 form.
constexpr size_t kNameLimit = 12;

std::string Quoted(std::string_view text) {
  std::string quoted(1, '"');
  quoted += text;
  quoted += '"';
  return quoted;
}

std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded)
    c = static_cast<char>(platform::cp437::FoldCase(static_cast<uint8_t>(c)));
  return folded;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// FB reads a list line as a file entry when it begins with a byte above
// the blank that is neither '-' nor 127 or higher; every other line it
// passes over.
bool IsEntry(std::string_view line) {
  if (line.empty()) return false;
  const unsigned char first = static_cast<unsigned char>(line[0]);
  return first > ' ' && first != '-' && first < 127;
}

// A line that FB adds to the entry before it: it begins with white space
// or '+', and after blanks and tabs comes '|' or '+'.
bool IsContinuation(std::string_view line) {
  if (line.empty() || !(IsBlank(line[0]) || line[0] == '+')) return false;
  const size_t at = line.find_first_not_of(" \t");
  return at != std::string_view::npos && (line[at] == '|' || line[at] == '+');
}

std::string FirstWord(std::string_view line) {
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return std::string(line.substr(0, end));
}

bool HasLowerCase(std::string_view name) {
  for (char c : name)
    if (c >= 'a' && c <= 'z') return true;
  return false;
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

void Add(std::vector<Finding>* findings, size_t line, std::string text) {
  findings->push_back({line, std::move(text)});
}

// The Download, Upload and FileList statements against the disk.
void CheckPaths(const Area& area, HostKind host, const std::string& max_dir,
                AreaSurvey* out) {
  std::vector<Finding>* findings = &out->control_findings;
  if (const Statement* download = area.Find("download")) {
    out->download_value = download->value;
    if (download->value.empty()) {
      Add(findings, download->line, "Download ohne Verzeichnis");
    } else if (!PathOfValue(download->value, host, max_dir, &out->download_path)) {
      Add(findings, download->line,
          "Download "_cp + Quoted(download->value) + " liegt auf keinem Laufwerk");
    } else if (const DirectoryFacts& facts = Look(out->download_path); !facts.exists) {
      Add(findings, download->line,
          "Download "_cp + Quoted(download->value) + ": Verzeichnis " +
              Quoted(out->download_path) + " gibt es nicht");
    } else {
      out->download_host = facts.host;
    }
  }
  if (const Statement* upload = area.Find("upload")) {
    std::string path;
    if (upload->value.empty()) {
      Add(findings, upload->line, "Upload ohne Verzeichnis");
    } else if (!PathOfValue(upload->value, host, max_dir, &path)) {
      Add(findings, upload->line,
          "Upload "_cp + Quoted(upload->value) + " liegt auf keinem Laufwerk");
    } else if (!Look(path).exists) {
      Add(findings, upload->line,
          "Upload "_cp + Quoted(upload->value) + ": Verzeichnis " + Quoted(path) +
              " gibt es nicht");
    } else if (!Writable(Look(path))) {
      Add(findings, upload->line,
          "Upload "_cp + Quoted(upload->value) + ": in das Verzeichnis " + Quoted(path) +
              " kann nicht geschrieben werden");
    }
  }

  // The Download directory's names: for the list FB reads there, and to
  // hold the list against.
  std::vector<std::string> names;
  std::vector<std::string>* directory = nullptr;
  std::string spelled_list;  // the default list as the host spells it
  if (!out->download_host.empty()) {
    const std::string spelled = Look(out->download_path).spelled;
    std::vector<dos::DirectoryEntry> entries;
    if (dos::FindEntries(spelled + (spelled.back() == '\\' ? "" : "\\") + "*.*", 0,
                         &entries) == dos::kOk) {
      for (const dos::DirectoryEntry& entry : entries) {
        names.push_back(entry.name);
        // DOS finds the list in any case; the Unix port's FB opens
        // files.bbs by that name.
        if (spelled_list.empty() &&
            (host == HostKind::kUnix ? entry.name == fileareas::NewListName()
                                     : Folded(entry.name) == "FILES.BBS"))
          spelled_list = spelled + (spelled.back() == '\\' ? "" : "\\") + entry.name;
      }
      directory = &names;
    }
  }

  const Statement* list = area.Find("filelist");
  size_t list_line = list != nullptr ? list->line : 0;
  std::string read_path;
  if (list != nullptr && !list->value.empty()) {
    if (!PathOfValue(list->value, host, max_dir, &out->list_path)) {
      Add(findings, list->line,
          "FileList "_cp + Quoted(list->value) + " liegt auf keinem Laufwerk");
      return;
    }
    read_path = out->list_path;
  } else if (!out->download_host.empty()) {
    // Without a FileList FB reads FILES.BBS of the Download directory; a
    // missing directory is reported once, at its Download line.
    std::string path = out->download_path;
    if (path.back() != '\\') path += '\\';
    out->list_path = path + std::string(fileareas::NewListName());
    read_path = spelled_list.empty() ? out->list_path : spelled_list;
    if (spelled_list.empty() && host == HostKind::kUnix) {
      Add(findings, area.Find("download")->line,
          "Liste "_cp + Quoted(out->list_path) +
              " gibt es nicht: FB baut das Verzeichnis nicht auf");
      return;
    }
    list_line = area.Find("download")->line;
  }
  if (out->list_path.empty()) return;

  std::string bytes;
  const int error = ReadWholeFile(read_path, &bytes);
  const std::string keyword = list != nullptr ? "FileList " : "Liste ";
  if (error == dos::kFileNotFound || error == dos::kPathNotFound) {
    // An area without a list is a directory FB builds nothing for.
    Add(findings, list_line,
        keyword + Quoted(out->list_path) +
            " gibt es nicht: FB baut das Verzeichnis nicht auf");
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
  CheckListLines(bytes, directory, own, host, &out->list_findings, &out->counts);
}

}  // namespace

bool PathOfValue(const std::string& value, HostKind, const std::string& max_dir,
                 std::string* dos_path) {
  std::string path;
  if (!fileareas::BlockValueAsDosPath(value, &path)) return false;
  return dos::Normalise(fileareas::ResolveAreaPath(path, max_dir), dos_path);
}

void CheckListLines(const std::string& list_bytes,
                    const std::vector<std::string>* directory,
                    const std::vector<std::string>& own_names, HostKind host,
                    std::vector<Finding>* findings, ListCounts* counts) {
  const std::vector<TextLine> lines = SplitLines(list_bytes);
  AddLineEndFindings(lines, false, findings);
  // DOS finds a name in any case; the Unix port's FB looks for the name
  // upper-cased, as it stands in the directory.
  std::set<std::string> present;
  if (directory != nullptr)
    for (const std::string& name : *directory)
      present.insert(host == HostKind::kUnix ? name : Folded(name));
  std::set<std::string> listed;
  bool after_entry = false;
  for (const TextLine& line : lines) {
    if (!IsEntry(line.text)) {
      if (after_entry && IsContinuation(line.text)) continue;
      after_entry = false;
      if (line.text.empty()) continue;
      Add(findings, line.number,
          "FB übergeht die Zeile: sie beginnt mit "_cp +
              (line.text[0] == '-' ? std::string("\"-\"")
               : static_cast<unsigned char>(line.text[0]) >= 127
                   ? std::string("einem Zeichen ab 127")
                   : std::string("einem Leerzeichen oder Steuerzeichen")) +
              " und setzt keine Beschreibung fort");
      continue;
    }
    after_entry = true;
    const std::string word = FirstWord(line.text);
    const size_t slash = word.find_last_of("\\/");
    const std::string name = slash == std::string::npos ? word : word.substr(slash + 1);
    ++counts->listed;
    if (name.size() > kNameLimit)
      Add(findings, line.number,
          "Dateiname "_cp + Quoted(name) +
              " ist länger als 12 Zeichen: FB kürzt ihn auf "_cp +
              Quoted(name.substr(0, kNameLimit)));
    if (host == HostKind::kUnix && HasLowerCase(name))
      Add(findings, line.number,
          "Dateiname "_cp + Quoted(name) +
              " mit Kleinbuchstaben: die Unix-Version von FB sucht ihn in Großbuchstaben"_cp);
    // A name with a directory of its own lies elsewhere; the directory
    // holds nothing of it.
    if (slash != std::string::npos || directory == nullptr) {
      if (directory == nullptr)
        ++counts->missing;
      else
        ++counts->present;
      continue;
    }
    listed.insert(Folded(name));
    if (present.count(host == HostKind::kUnix ? platform::cp437::UpperAscii(name)
                                              : Folded(name)) != 0) {
      ++counts->present;
    } else {
      ++counts->missing;
      Add(findings, line.number, Quoted(name) + " fehlt im Verzeichnis (offline)");
    }
  }
  if (directory == nullptr) return;
  std::set<std::string> own;
  for (const std::string& name : own_names) own.insert(Folded(name));
  for (const std::string& name : *directory) {
    const std::string folded = Folded(name);
    if (listed.count(folded) != 0 || own.count(folded) != 0) continue;
    Add(findings, lines.size() + 1,
        Quoted(name) + " liegt im Verzeichnis, aber keine Zeile der Liste nennt es");
  }
}

void BeginSurvey() {
  directories.clear();
}

AreaSurvey SurveyArea(const Area& area, HostKind host, const std::string& max_dir) {
  AreaSurvey survey;
  survey.area = &area;
  CheckPaths(area, host, max_dir, &survey);
  SortByLine(&survey.control_findings);
  SortByLine(&survey.list_findings);
  return survey;
}

}  // namespace areas
