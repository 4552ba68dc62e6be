// FileExists, CurrentDirectory, ChangeToDirectory and the free-space checks
// against real drive trees.
#include "settings/file_checks.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;
using test_support::DriveTree;

TEST(FileChecks, FileExists) {
  DriveTree tree;
  tree.WriteFile('C', "Max/Caldern.Par", "x");
  tree.WriteFile('C', "RO.TXT", "x");
  ::chmod(tree.HostPath('C', "RO.TXT").c_str(), 0444);
  std::string deep = "C:\\" + std::string(70, 'D');
  tree.WriteFile('C', std::string(70, 'D') + "/F1234",
                 "x");  // 79 characters up to "F1234"
  struct Row {
    std::string name;
    bool exists;
  } rows[] = {
      {"C:\\MAX\\CALDERN.PAR", true},  // in another case
      {"C:\\RO.TXT", true},            // read-only
      {"C:\\MAX", false},              // a directory is no file
      {"C:\\MAX\\NONE", false},
      {"", false},       // an empty name names no file
      {"Q:\\X", false},  // no such drive
      {deep + "\\F1234", true},
      {deep + "\\F1234-and-more", true},  // only the first 79 characters count
  };
  for (const Row& row : rows)
    EXPECT_EQ(settings::FileExists(row.name), row.exists) << row.name;

  dos::InjectFault(dos::Operation::kOpen, EACCES);  // locked against reading
  EXPECT_FALSE(settings::FileExists("C:\\RO.TXT"));

  platform::ThrowOnEnd();
  dos::InjectFault(dos::Operation::kClose, EIO);
  try {
    settings::FileExists("C:\\RO.TXT");
    ADD_FAILURE() << "a failed close ends the program";
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.status, 101);
    EXPECT_EQ(ended.report, "Runtime error 101 at Close C:\\RO.TXT");
  }
  platform::SetEndHook(nullptr);
}

TEST(FileChecks, ChangeToDirectoryWithFreeSpace) {
  DriveTree tree("CF");
  tree.MakeDirectory('C', "MAX");
  tree.MakeDirectory('F', "CD");
  EXPECT_EQ(settings::CurrentDirectory(), "C:");  // the root without its backslash
  EXPECT_TRUE(settings::ChangeToDirectory(" C:\\ M A X "));  // blanks removed
  EXPECT_EQ(settings::CurrentDirectory(), "C:\\MAX");

  // Each refusal leaves the previous directory current.
  struct Row {
    const char* path;
    const char* why;
  } rows[] = {
      {"   ", "empty once the blanks are gone"},
      {"C:\\NONE", "no such directory"},
      {"Q:\\MAX", "no such drive"},
      {"\\", "no drive letter in front (the root is made current, then given up)"},
  };
  for (const Row& row : rows) {
    EXPECT_FALSE(settings::ChangeToDirectory(row.path)) << row.why;
    EXPECT_EQ(settings::CurrentDirectory(), "C:\\MAX") << row.why;
  }

  // A drive without a kilobyte free: the change is given up on both drives.
  dos::InjectFault(dos::Operation::kStat, EIO, 0);  // statvfs: no free space known
  EXPECT_FALSE(settings::ChangeToDirectory("F:\\CD"));
  EXPECT_EQ(settings::CurrentDirectory(), "C:\\MAX");
  EXPECT_EQ(dos::CurrentDirectory('F'), "F:\\");

  EXPECT_TRUE(settings::ChangeToDirectory("f:\\cd"));
  EXPECT_EQ(settings::CurrentDirectory(), "F:\\CD");
}

TEST(FileChecks, DriveFreeKb) {
  DriveTree tree("CF");
  int32_t free_kb = settings::DriveFreeKb('C');
  EXPECT_EQ(free_kb, dos::FreeBytes('C') / 1024);
  EXPECT_EQ(settings::DriveFreeKb('c'), free_kb);  // small letters too
  EXPECT_EQ(settings::DriveFreeKb('0'), free_kb);  // the current drive
  EXPECT_EQ(settings::DriveFreeKb('Q'), 0);        // no such drive
  EXPECT_EQ(settings::DriveFreeKb('#'), 0);        // names no drive
  EXPECT_TRUE(settings::DriveHasFreeKb('C', free_kb));
  EXPECT_FALSE(settings::DriveHasFreeKb('C', free_kb + 1));
  EXPECT_TRUE(settings::DriveHasFreeKb('Q', 0));  // 0 >= 0
}

}  // namespace
