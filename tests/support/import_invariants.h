// What must hold of a BBS after any end of caldern-areas's imports and
// undos, read from the host files alone: filearea.ctl is its old text and
// whole blocks with no number twice, each block has its directory in
// CdListDir with the CD's list byte for byte and nothing else, no directory
// stands without its block, the journal names exactly the directories that
// stand, and no hidden temporary is left. The tree: drive C with
// MAX/filearea.ctl and the list directory CDL (C:\CDL), drive F the CD.
#pragma once

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/drive_tree.h"

namespace test_support {

// The BBS the imports and undos of these checks run on, as a sysop keeps it
// in CR LF: one area in filearea.ctl, CdListDir C:\CDL. The imported areas'
// upload path is the caller's.
inline const std::string kOneAreaCtl =
    "; Dateibereiche der Box\r\n"
    "Area 1\r\n"
    "    FileInfo  Uploads\r\n"
    "    Download  C:\\MAX\\FILE\\UP\\\r\n"
    "End Area\r\n";

inline void LayOneAreaBbs(const DriveTree& tree) {
  tree.WriteFile('C', "MAX/CALDERN.PAR", "DOS\r\nC:\\EDIT\r\nC:\\MAX\r\nC:\\CDL\r\n");
  tree.WriteFile('C', "MAX/filearea.ctl", kOneAreaCtl);
  tree.MakeDirectory('C', "CDL");
}

// A list of the disc on F of about `bytes` in D<index>\FILES.BBS, each
// entry described by `text` and the list's index.
inline void LayDiscList(const DriveTree& tree, int index, size_t bytes,
                        const std::string& text) {
  std::string list;
  for (int line = 0; list.size() < bytes; ++line)
    list +=
        "DATEI" + std::to_string(line) + ".ZIP  " + text + std::to_string(index) + "\r\n";
  tree.WriteFile('F', "D" + std::to_string(index) + "/FILES.BBS", list);
}

// "" when everything holds, else what does not, one line each. After a
// SIGKILL the journal may still hold the unfinished record the next run
// finishes, and a hidden temporary the next writer removes:
// `unfinished_allowed` lets them pass.
inline std::string ImportStateFaults(const DriveTree& tree, const std::string& old_ctl,
                                     bool unfinished_allowed = false) {
  namespace fs = std::filesystem;
  std::ostringstream faults;
  const std::string ctl = tree.ReadFile('C', "MAX/filearea.ctl");
  if (ctl.compare(0, old_ctl.size(), old_ctl) != 0)
    faults << "filearea.ctl does not begin with its old text\n";
  const std::string tail = ctl.size() > old_ctl.size() ? ctl.substr(old_ctl.size()) : "";
  std::set<std::string> blocks;
  for (size_t at = 0; at < tail.size();) {
    const size_t end = tail.find("End Area\r\n\r\n", at);
    if (tail.compare(at, 5, "Area ") != 0 || end == std::string::npos) {
      faults << "a partial or glued block at byte " << old_ctl.size() + at << "\n";
      break;
    }
    const std::string block = tail.substr(at, end + 12 - at);
    at = end + 12;
    const std::string number = block.substr(5, block.find('\r') - 5);
    if (!blocks.insert(number).second) faults << "area " << number << " twice\n";
    const size_t download = block.find("Download        F:\\");
    const size_t list =
        block.find("FileList        C:\\CDL\\" + number + "\\FILES.BBS\r\n");
    if (download == std::string::npos || list == std::string::npos) {
      faults << "area " << number << " is no block of the import\n";
      continue;
    }
    std::string cd =
        block.substr(download + 19, block.find('\r', download) - download - 19);
    for (char& c : cd)
      if (c == '\\') c = '/';
    const std::string copy = "CDL/" + number + "/FILES.BBS";
    if (!tree.Exists('C', copy) ||
        tree.ReadFile('C', copy) != tree.ReadFile('F', cd + "FILES.BBS"))
      faults << "area " << number << " has not its list byte for byte\n";
  }
  std::set<std::string> directories;
  for (const auto& entry : fs::directory_iterator(tree.HostPath('C', "CDL"))) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_directory()) continue;
    directories.insert(name);
    if (blocks.count(name) == 0 && !unfinished_allowed)
      faults << "directory CDL/" << name << " without its block\n";
    for (const auto& inside : fs::directory_iterator(entry.path()))
      if (inside.path().filename() != "FILES.BBS" && !unfinished_allowed)
        faults << "CDL/" << name << " holds " << inside.path().filename() << "\n";
  }
  std::set<std::string> journaled;
  bool unfinished = false;
  if (tree.Exists('C', "CDL/IMPORT.JNL")) {
    std::istringstream lines(tree.ReadFile('C', "CDL/IMPORT.JNL"));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("Verzeichnis C:\\CDL\\", 0) == 0) journaled.insert(line.substr(19));
      if (line == "Offen" || line == "Zurueck") unfinished = true;
    }
  }
  if (unfinished && !unfinished_allowed)
    faults << "the journal holds an unfinished record\n";
  if (!unfinished && journaled != blocks)
    faults << "the journal names " << journaled.size() << " areas, " << blocks.size()
           << " stand\n";
  if (!unfinished_allowed)
    for (const auto& entry : fs::recursive_directory_iterator(tree.Root('C')))
      if (entry.path().filename().string().find(".~") != std::string::npos)
        faults << "a temporary is left: " << entry.path() << "\n";
  return faults.str();
}

}  // namespace test_support
