// The BBS's own silt and fb for tests that judge our files by them: built
// from its public source beside the project, and what FB wrote read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "tests/docs/child_process.h"

namespace fileareas {

// Builds silt and fb (once per build directory) from the source that the
// CMake option CALDERN_MAXIMUS_SOURCE names and gives their directory;
// empty, with the reason in *why, where they cannot be had. The caller
// decides the skip.
inline std::string BuildMaximusTools(std::string* why) {
  const std::string build_script = std::string(CALDERN_MAXIMUS_SOURCE) + "/build.sh";
  if (!std::filesystem::exists(build_script)) {
    *why = "no Maximus source: looked for " + build_script +
           " (set it with cmake -DCALDERN_MAXIMUS_SOURCE=DIR)";
    return "";
  }
  const docs_test::ChildResult built = docs_test::RunChild(
      {"sh", build_script, std::string(CALDERN_BIN_DIR) + "/../maximus"});
  if (built.status != 0) {
    *why = "the real silt and fb do not build: " + built.err;
    return "";
  }
  return built.out.substr(0, built.out.find('\n'));
}

// A minimal system: the sections silt needs for a max.prm, then the areas.
inline std::string MinimalMaxCtl(const std::string& d) {
  std::string text = "System Section\n  Name Test\n  SysOp Test\n";
  for (const char* path : {"System", "Misc", "Language", "Temp", "IPC"})
    text += std::string("  Path ") + path + " " + d + "/\n";
  text += "  File Password " + d + "/user\n  File Access " + d + "/access\n";
  text += "  Log File " + d + "/max.log\nEnd System Section\n";
  text += "Equipment Section\n  Output Local\nEnd Equipment Section\n";
  text += "Session Section\n  MessageData " + d + "/marea\n  FileData " + d + "/farea\n";
  text += "End Session Section\nColours Section\nEnd Colours Section\n";
  text += "Language Section\n  Language english\nEnd Language Section\n";
  text += "Include filearea.ctl\n";
  return text;
}

// The flags of the records FB wrote into an area's files.dat, by name. A
// record is struct_len bytes (the byte after the 13 of the name), its flag
// word follows; 1 is a file that is there, 2 marks it offline.
inline std::map<std::string, uint16_t> IndexedFiles(const std::string& dat_path) {
  const std::string dat = docs_test::ReadWhole(dat_path);
  std::map<std::string, uint16_t> flags;
  for (size_t at = 0; at + 16 <= dat.size();) {
    const size_t length = static_cast<unsigned char>(dat[at + 13]);
    if (length < 16) break;
    const std::string name(dat.c_str() + at);
    flags[name] = static_cast<uint16_t>(static_cast<unsigned char>(dat[at + 14]) |
                                        static_cast<unsigned char>(dat[at + 15]) << 8);
    at += length;
  }
  return flags;
}

}  // namespace fileareas
