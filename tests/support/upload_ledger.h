// What the soak's uploads into one area and downloads out of it promised,
// and what must hold of that area's files after any end of them, read from
// the host files alone: the list is its old text and whole lines, each of an
// upload that was made and none twice; every upload that reported success
// stands in the list and its file beside it byte for byte; no file under a
// real name is half written; every download target holds its old text or
// the whole file. The tree: drive C with the area's directory, the sources
// in SRC and the download targets in DL.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/drive_tree.h"

namespace test_support {

class UploadLedger {
 public:
  // The area's directory and list (relative to C:) and their old list text.
  UploadLedger(const DriveTree& tree, std::string area, std::string old_list)
      : tree_(tree), area_(std::move(area)), old_list_(std::move(old_list)) {
    tree_.WriteFile('C', area_ + "/FILES.BBS", old_list_);
    tree_.MakeDirectory('C', "SRC");
    tree_.MakeDirectory('C', "DL");
  }

  // A new source of that size and its description; its name is unique in
  // the run, so that no upload meets a file of another.
  std::string NewSource(size_t size) {
    std::string name = "U";
    name.append(std::to_string(1000000 + ++made_)).append(".DAT");
    std::string text;
    text.reserve(size + 40);
    for (size_t line = 0; text.size() < size; ++line)
      text += name + " Zeile " + std::to_string(line) + "\r\n";
    text.resize(size);
    tree_.WriteFile('C', "SRC/" + name, text);
    uploads_[name] = {"Upload " + std::to_string(made_), false};
    return name;
  }
  const std::string& Description(const std::string& name) const {
    return uploads_.at(name).description;
  }
  // The upload reported success (status 0, or the menu back at its prompt).
  void Reported(const std::string& name) {
    uploads_.at(name).reported = true;
    touched_.insert(name);
  }
  // An upload of the name ran this step, however it ended.
  void Touched(const std::string& name) { touched_.insert(name); }
  // A reported upload to download, picked by `index` among them; "" when
  // there is none yet.
  std::string Downloadable(size_t index) const {
    std::vector<std::string> names;
    for (const auto& [name, upload] : uploads_)
      if (upload.reported) names.push_back(name);
    return names.empty() ? "" : names[index % names.size()];
  }
  // The download's target holds its old text before the download starts.
  void PrepareDownload(const std::string& name) {
    tree_.WriteFile('C', "DL/" + name, OldTarget(name));
    downloads_.insert(name);
  }
  // The download of the name ended: its target holds the whole file.
  bool Downloaded(const std::string& name) const {
    return tree_.ReadFile('C', "DL/" + name) == Source(name);
  }
  std::string Source(const std::string& name) const {
    return tree_.ReadFile('C', "SRC/" + name);
  }

  // Bytes in the area's files: the soak empties the area when they grow.
  uintmax_t AreaBytes() const {
    uintmax_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Host(area_)))
      if (entry.is_regular_file()) bytes += entry.file_size();
    return bytes;
  }
  // The sysop's clearing out, between steps: the area, its list, the
  // sources and the targets as at the start.
  void Empty() {
    namespace fs = std::filesystem;
    for (const char* directory : {"SRC", "DL"}) {
      fs::remove_all(Host(directory));
      tree_.MakeDirectory('C', directory);
    }
    fs::remove_all(Host(area_));
    tree_.WriteFile('C', area_ + "/FILES.BBS", old_list_);
    uploads_.clear();
    downloads_.clear();
    touched_.clear();
  }

  // "" when everything holds, else what does not, one line each. Files of
  // uploads touched since the last call are compared byte for byte, the
  // others (compared before, written by nobody since) by size.
  std::string Faults() {
    namespace fs = std::filesystem;
    std::ostringstream faults;
    const std::string list = tree_.ReadFile('C', area_ + "/FILES.BBS");
    if (list.compare(0, old_list_.size(), old_list_) != 0)
      faults << "the area's list does not begin with its old text\n";
    std::set<std::string> listed;
    for (size_t at = old_list_.size(); at < list.size();) {
      const size_t end = list.find("\r\n", at);
      if (end == std::string::npos) {
        faults << "a partial line at the end of the list: " << list.substr(at) << "\n";
        break;
      }
      const std::string line = list.substr(at, end - at);
      at = end + 2;
      const std::string name = line.substr(0, line.find(' '));
      const auto upload = uploads_.find(name);
      if (upload == uploads_.end()) {
        faults << "a foreign line in the list: " << line << "\n";
        continue;
      }
      if (line != name + "   " + upload->second.description)
        faults << "a partial or glued line in the list: " << line << "\n";
      if (!listed.insert(name).second) faults << name << " listed twice\n";
    }
    for (const auto& [name, upload] : uploads_)
      if (upload.reported && (listed.count(name) == 0 || !tree_.Exists('C', In(name))))
        faults << name << " reported done but is not listed with its file\n";
    for (const auto& entry : fs::directory_iterator(Host(area_))) {
      const std::string name = entry.path().filename().string();
      if (name == "FILES.BBS" || name.find(".~") != std::string::npos) continue;
      const auto upload = uploads_.find(name);
      if (upload == uploads_.end()) {
        faults << "a foreign file in the area: " << name << "\n";
        continue;
      }
      const bool whole = touched_.count(name) != 0
                             ? tree_.ReadFile('C', In(name)) == Source(name)
                             : entry.file_size() == fs::file_size(Host("SRC/" + name));
      if (!whole) faults << "a half file under its real name: " << name << "\n";
    }
    // Targets of downloads since the last call; nobody writes the others.
    for (const std::string& name : downloads_) {
      const std::string target = tree_.ReadFile('C', "DL/" + name);
      if (target != OldTarget(name) && target != Source(name))
        faults << "the download target " << name << " is neither old nor new whole\n";
    }
    touched_.clear();
    downloads_.clear();
    return faults.str();
  }

  // What a download target holds before its download.
  static std::string OldTarget(const std::string& name) {
    return "Alte Fassung von " + name + "\r\n";
  }

 private:
  struct Upload {
    std::string description;
    bool reported = false;
  };
  std::string In(const std::string& name) const { return area_ + "/" + name; }
  std::string Host(const std::string& relative) const {
    return tree_.HostPath('C', relative);
  }

  const DriveTree& tree_;
  std::string area_;
  std::string old_list_;
  int made_ = 0;
  std::map<std::string, Upload> uploads_;
  std::set<std::string> downloads_;
  std::set<std::string> touched_;
};

}  // namespace test_support
