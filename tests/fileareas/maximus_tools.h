// The BBS's own silt and fb for tests that judge our files by them: built
// from its public source beside the project, and what FB wrote read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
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

// A BBS for silt and fb in `max`: the system, an empty language file, and a
// Maximus 3 sample area as the sysop keeps it (LF lines, its list in lower
// case as the BBS names it) whose File\NewUp\ holds ALT.ZIP, listed.
inline void WriteSampleBbs(const std::string& max) {
  std::filesystem::create_directories(max + "/File/NewUp");
  auto write = [](const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
  };
  write(max + "/max.ctl", MinimalMaxCtl(max));
  write(max + "/english.ltf", std::string(256, '\0'));
  write(max + "/filearea.ctl",
        "% Dateibereiche\nFileArea 1\n    ACS         Normal\n"
        "    Desc        Uploads\n    Download    File\\NewUp\\\nEnd FileArea\n\n");
  write(max + "/File/NewUp/files.bbs", "ALT.ZIP   Alt\n");
  write(max + "/File/NewUp/ALT.ZIP", "alt");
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

// The descriptions FB wrote for an area, by name: each record of the .dat
// points (a dword at byte 42 of a packed record of 64 bytes, at byte 44 of
// the 68 that the Unix build's alignment makes) to a word of the length and
// the text, NUL included, in the .dmp beside it.
inline std::map<std::string, std::string> IndexedDescriptions(
    const std::string& dat_path) {
  const std::string dat = docs_test::ReadWhole(dat_path);
  const std::string dmp =
      docs_test::ReadWhole(dat_path.substr(0, dat_path.size() - 4) + ".dmp");
  std::map<std::string, std::string> descriptions;
  auto number = [](const std::string& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
      value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
  };
  for (size_t at = 0; at + 46 <= dat.size();) {
    const size_t length = static_cast<unsigned char>(dat[at + 13]);
    if (length < 46) break;
    const size_t offset = number(dat, at + (length == 64 ? 42 : 44), 4);
    if (offset + 2 <= dmp.size()) {
      const size_t size = number(dmp, offset, 2);
      descriptions[std::string(dat.c_str() + at)] =
          std::string(dmp.c_str() + offset + 2, std::min(size, dmp.size() - offset - 2))
              .c_str();
    }
    at += length;
  }
  return descriptions;
}

}  // namespace fileareas
