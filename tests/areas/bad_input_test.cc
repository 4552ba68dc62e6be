// Hostile files under check and list: lines of 10,000 characters, NUL
// bytes, a block that never ends, a list that is a FIFO or a link leaving
// the drive. Findings or a clear message, never a crash, never a write.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/areas/areas_scene.h"

namespace areas_test {
namespace {
namespace fs = std::filesystem;

// Every file of the tree with its bytes (FIFOs by name only).
std::map<std::string, std::string> Snapshot(const test_support::DriveTree& drives) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(drives.Top())) {
    const std::string path = entry.path().string();
    if (entry.is_symlink() || entry.is_fifo()) {
      files[path] = "(special)";
    } else if (entry.is_regular_file()) {
      files[path] = drives.ReadFile('C', fs::relative(path, drives.Root('C')).string());
    } else {
      files[path] = "(directory)";
    }
  }
  return files;
}

class BadInputTest : public AreasScene {
 protected:
  BadInputTest() : AreasScene("CE") {}
};

TEST_F(BadInputTest, ReportsHostileFilesAndWritesNothing) {
  const std::string long_value(10000, 'x');
  drives_.MakeDirectory('C', "MAX/FILE/FIFO");
  // A list on drive E (not MaxDir's, so not trusted) that is a link to a
  // host file off the drive.
  drives_.MakeDirectory('E', "LINK");
  std::ofstream(drives_.Top() + "/secret.bbs") << "SECRET.TXT\n";
  ASSERT_EQ(mkfifo(drives_.HostPath('C', "MAX/FILE/FIFO/FILES.BBS").c_str(), 0600), 0);
  fs::create_symlink(drives_.Top() + "/secret.bbs",
                     drives_.HostPath('E', "LINK/FILES.BBS"));
  const std::string nul(1, '\0');
  WriteControlFile("FileArea " + long_value + "\n" + "\tDesc\t" + long_value +
                   "\n"
                   "\tDownload\tFile\\Fifo\\\n"
                   "End FileArea\n" +
                   nul + nul + "FileArea 2" + nul +
                   "\n"
                   "FileArea 3\n"
                   "\tDownload\tE:\\Link\\\n"
                   "End FileArea\n"
                   "FileArea 4\n"
                   "\tDownload\tFile\\Fifo\\\n");
  const auto before = Snapshot(drives_);

  const RunResult check = Areas({"check"});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.err, "");
  EXPECT_NE(check.out.find("filearea.ctl:1: Zeile länger als 254 Zeichen"),
            std::string::npos);
  EXPECT_NE(check.out.find("filearea.ctl:2: Zeile länger als 119 Zeichen"),
            std::string::npos);
  EXPECT_NE(check.out.find("filearea.ctl:5: NUL-Byte in der Zeile"), std::string::npos);
  EXPECT_NE(check.out.find("filearea.ctl:9: Block \"4\" ohne End"), std::string::npos);
  // A FIFO is no file to DOS: read, it would wait for a writer for ever.
  EXPECT_NE(
      check.out.find("filearea.ctl:3: Liste \"C:\\MAX\\File\\Fifo\\FILES.BBS\" kann "
                     "nicht gelesen werden (DOS-Fehler 5)"),
      std::string::npos)
      << check.out;
  EXPECT_EQ(check.out.find("SECRET"), std::string::npos) << check.out;
  EXPECT_NE(check.out.find("filearea.ctl:7: Liste \"E:\\Link\\FILES.BBS\""),
            std::string::npos)
      << check.out;

  const RunResult list = Areas({"list", "--tsv"});
  EXPECT_EQ(list.status, 0);
  EXPECT_EQ(Snapshot(drives_), before);
}

// Files no editor should leave, on both platforms: check and list read
// them to the end, with findings or none, and write nothing.
TEST_F(BadInputTest, ReadsBytesNoEditorLeaves) {
  std::string long_block = "FileArea 1\n";
  for (int i = 0; i < 100000; ++i)
    long_block += "\tDesc\tZeile " + std::to_string(i) + "\n";
  const std::string files[] = {
      "FileArea 1\n\tDesc\t" + std::string(1 << 20, 'M') + "\nEnd FileArea\n",
      std::string(10000, '\r'),
      long_block,
      "FileArea "
      "\xC3\x28\n\tDesc\t\xE2\x82\xFF\xB0\xB1\xB2\xDB\n\tDownload\t\xFF\xFE\\\nEnd\n",
  };
  for (const char* platform : {"DOS", "UNX"}) {
    SetPlatform(platform);
    for (const std::string& text : files) {
      SCOPED_TRACE(std::string(platform) + " " + std::to_string(text.size()) + " bytes");
      WriteControlFile(text);
      const auto before = Snapshot(drives_);
      const RunResult check = Areas({"check"});
      EXPECT_LE(check.status, 1) << check.err;
      EXPECT_EQ(check.err, "");
      EXPECT_EQ(Areas({"list"}).status, 0);
      EXPECT_EQ(Snapshot(drives_), before);
    }
  }
}

}  // namespace
}  // namespace areas_test
