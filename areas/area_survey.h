// What the disk holds for each area of filearea.ctl: its Download
// directory, its list and the files the list names, held against each
// other as the BBS and its file-base builder FB see them. Shared by the
// check (which reports what is wrong) and the listing (which counts).
#pragma once

#include <string>
#include <vector>

#include "areas/control_file.h"
#include "areas/findings.h"
#include "fileareas/compiled_areas.h"

namespace areas {

struct ListCounts {
  size_t listed = 0;   // file entries of the list
  size_t present = 0;  // of them, found by FB in the directory
  size_t missing = 0;  // of them, shown offline
};

struct AreaSurvey {
  const Area* area = nullptr;
  std::string download_value;  // as compiled, empty when the area has none
  std::string download_path;   // its DOS path
  std::string
      download_host;      // its host path, empty when the BBS finds no directory there
  std::string list_path;  // DOS path of the list FB reads, empty for none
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
bool PathOfValue(const std::string& value, const std::string& max_dir,
                 std::string* dos_path);

// Forgets what earlier surveys learnt of the directories: a command begins
// with it, so that one run looks at each directory once.
void BeginSurvey();
// Surveys one area; reads the disk, writes nothing.
AreaSurvey SurveyArea(const Area& area, fileareas::BbsPlatform platform,
                      const std::string& max_dir);

}  // namespace areas
