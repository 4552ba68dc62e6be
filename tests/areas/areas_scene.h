// The scene of the caldern-areas tests: a BBS on drive C (MaxDir C:\MAX,
// CdListDir C:\CDFILES, CALDERN.PAR in C:\, the current directory) and the
// command run in-process on that drive table.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "areas/file_diff.h"
#include "areas/run.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"
#include "tests/support/drive_tree.h"
#include "tests/support/module_resets.h"

namespace areas_test {

struct RunResult {
  int status;
  std::string out;  // UTF-8, as the terminal shows it
  std::string err;
  std::string diff = "";  // import --dry-run's diff, as a file or pipe gets it
};

inline std::string Crlf(std::string_view lf_text) {
  std::string out;
  for (char c : lf_text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Every file under a directory with its bytes, and every other entry (a
// directory, a FIFO, a link) by its name alone, so that a test can tell
// that a refused command wrote nothing. A FIFO is never opened.
inline std::map<std::string, std::string> Snapshot(const std::string& top) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(top)) {
    std::string bytes = "(no file)";
    if (entry.symlink_status().type() == std::filesystem::file_type::regular) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      bytes = text.str();
    }
    files[entry.path().string()] = bytes;
  }
  return files;
}

class AreasScene : public ::testing::Test {
 protected:
  explicit AreasScene(std::string_view letters = "C") : drives_(letters) {
    platform::ThrowOnEnd();
    test_support::ResetAllModules();
    drives_.MakeDirectory('C', "MAX");
    drives_.MakeDirectory('C', "CDFILES");
    drives_.MakeDirectory('C', "MAX/UPLOAD");
    SetPlatform("DOS");
  }
  ~AreasScene() override {
    platform::SetEndHook(nullptr);
    test_support::ResetAllModules();
  }

  // The Unix port keeps its control files in MaxDir\etc: a filearea.ctl
  // written before moves there.
  void SetPlatform(std::string_view platform) {
    drives_.WriteFile('C', "CALDERN.PAR",
                      std::string(platform) + "\r\nVI\r\nC:\\MAX\r\nC:\\CDFILES\r\n");
    unix_port_ = platform == "UNX";
    if (written_) WriteControlFile(control_file_);
  }
  void WriteControlFile(std::string_view bytes) {
    control_file_ = bytes;
    written_ = true;
    std::remove(drives_.HostPath('C', "MAX/filearea.ctl").c_str());
    std::remove(drives_.HostPath('C', "MAX/etc/filearea.ctl").c_str());
    drives_.WriteFile('C', unix_port_ ? "MAX/etc/filearea.ctl" : "MAX/filearea.ctl",
                      bytes);
  }
  // The file as the findings name it.
  std::string ControlFileName() const {
    return unix_port_ ? "C:\\MAX\\etc\\filearea.ctl" : "C:\\MAX\\filearea.ctl";
  }

  RunResult Areas(const std::vector<std::string>& arguments) {
    areas::Output output;
    const int status = areas::RunOnDrives(arguments, &output);
    return {status, areas::TerminalText(areas::DiffForTerminal(output.diff) + output.out),
            areas::TerminalText(output.err), output.diff};
  }

  test_support::DriveTree drives_;
  bool unix_port_ = false;
  bool written_ = false;
  std::string control_file_;
};

}  // namespace areas_test
