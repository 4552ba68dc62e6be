// What the disk holds for each area of filearea.ctl: its Download
// directory, its list and the files the list names, held against each
// other as the BBS and its file-base builder FB see them. Shared by the
// check (which reports what is wrong) and the listing (which counts).
#pragma once

#include <string>
#include <vector>

#include "areas/control_file.h"
#include "areas/findings.h"
#include "areas/host_kind.h"

namespace areas {

struct ListCounts {
  size_t listed = 0;   // file lines of the list
  size_t present = 0;  // of them, in the directory
  size_t missing = 0;  // of them, not there (offline)
};

struct AreaSurvey {
  const Area* area = nullptr;
  std::string download_value;  // as written, empty when the block has none
  std::string download_path;   // its DOS path
  std::string download_host;   // its host path, empty when it does not exist
  std::string list_path;       // DOS path of the list FB reads, empty for none
  bool list_read = false;
  ListCounts counts;
  // Findings in filearea.ctl (Download, Upload, FileList lines) and in the
  // list, each in line order.
  std::vector<Finding> control_findings;
  std::vector<Finding> list_findings;
};

// The DOS path of a Download, Upload or FileList value, read as the BBS
// reads it: a path with a drive letter stands as it is, one with a leading
// backslash is on MaxDir's drive, a relative one is below MaxDir; on the
// Unix port a path beginning with '/' is a host path on one of the drives.
// False when it names no place on a drive.
bool PathOfValue(const std::string& value, HostKind host, const std::string& max_dir,
                 std::string* dos_path);

// The file names of a list's entries as FB reads them, with their lines:
// the first word of each entry line, the part after its last '\' or '/'
// (`elsewhere` when it had a directory of its own). Continuation lines and
// the lines FB passes over name nothing.
struct ListedName {
  size_t line;
  std::string name;
  bool elsewhere;
};
std::vector<ListedName> ListedNames(const std::string& list_bytes);

// Forgets what earlier surveys learnt of the directories: a command begins
// with it, so that one run looks at each directory once.
void BeginSurvey();
// Surveys one area; reads the disk, writes nothing.
AreaSurvey SurveyArea(const Area& area, HostKind host, const std::string& max_dir);

// The findings of one list against the names of its directory (nullptr
// when the directory cannot be read, so that nothing is called unlisted or
// offline). `own_names` are the names in the directory that belong to the
// list and its builder (the list itself, FILES.BBS, their .dat, .dmp and
// .idx), compared without regard to case.
void CheckListLines(const std::string& list_bytes,
                    const std::vector<std::string>* directory,
                    const std::vector<std::string>& own_names, HostKind host,
                    std::vector<Finding>* findings, ListCounts* counts);

}  // namespace areas
