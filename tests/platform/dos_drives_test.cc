// The drive table: CALDERN_DRIVES, the start directory and free space.
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/dos/dos.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;
using test_support::DriveTree;

TEST(DosDriveTable, RefusesMalformedEntriesByName) {
  DriveTree tree("C");
  std::string c = tree.Root('C');
  struct Row {
    std::string table_text;
    std::string named;  // what the message must quote; "" when accepted
  } rows[] = {
      {"C=" + c, ""},                        // one drive
      {"c=" + c + ";;F=" + c + ";", ""},     // small letter, empty entries ignored
      {"C" + c, "C" + c},                    // no '='
      {"CC=" + c, "CC=" + c},                // not one letter
      {"1=" + c, "1=" + c},                  // not a letter
      {"C=relative/dir", "C=relative/dir"},  // not absolute
      {"C=" + c + "/missing", "C=" + c + "/missing"},  // no such directory
      {"C=" + c + ";c=/", "c=/"},                      // a letter twice
      {";", ";"},                                      // no drive at all
  };
  for (const Row& row : rows) {
    std::string error;
    dos::Reset();
    bool ok = dos::ConfigureDrives(row.table_text, &error);
    EXPECT_EQ(ok, row.named.empty()) << row.table_text;
    if (!ok) {
      EXPECT_NE(error.find("\"" + row.named + "\""), std::string::npos)
          << row.table_text << " -> " << error;
      EXPECT_FALSE(dos::DriveExists('C'))
          << "a refused table is not taken: " << row.table_text;
    }
  }
}

TEST(DosDriveTable, EmptyValueIsTheHostRootAsC) {
  DriveTree tree;
  std::string error;
  ASSERT_TRUE(dos::ConfigureDrives("", &error));
  EXPECT_TRUE(dos::DriveExists('c'));
  EXPECT_FALSE(dos::DriveExists('D'));
  EXPECT_EQ(dos::CurrentDrive(), 'C');
  std::string host;
  EXPECT_EQ(dos::Resolve("C:\\", &host), dos::kOk);
  EXPECT_EQ(host, "/");
}

// The start directory comes from the host working directory, the deepest
// drive root above it deciding the drive.
TEST(DosDriveTable, StartsInTheHostWorkingDirectory) {
  DriveTree tree("CF");
  tree.MakeDirectory('C', "Max/Sub");
  // F inside C: F is the deeper root for what lies below it.
  tree.MakeDirectory('C', "Max/Sub/cd");
  std::string error;
  ASSERT_TRUE(dos::ConfigureDrives(
      "C=" + tree.Root('C') + ";F=" + tree.HostPath('C', "Max/Sub/cd"), &error))
      << error;
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);

  ASSERT_EQ(chdir(tree.HostPath('C', "Max/Sub").c_str()), 0);
  EXPECT_TRUE(dos::StartInHostDirectory(&error)) << error;
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\Max\\Sub");

  ASSERT_EQ(chdir(tree.HostPath('C', "Max/Sub/cd").c_str()), 0);
  EXPECT_TRUE(dos::StartInHostDirectory(&error)) << error;
  EXPECT_EQ(dos::CurrentDirectory(), "F:\\");

  ASSERT_EQ(chdir(tree.Top().c_str()), 0);
  EXPECT_FALSE(dos::StartInHostDirectory(&error));
  EXPECT_NE(error.find(tree.Top()), std::string::npos) << error;
  ASSERT_EQ(chdir(saved), 0);
}

TEST(DosDriveTable, DosPathOfHostNamesTheDeepestDrive) {
  DriveTree tree("CF");
  std::string dos_path;
  EXPECT_TRUE(dos::DosPathOfHost(tree.HostPath('F', "a/./b/../c"), &dos_path));
  EXPECT_EQ(dos_path, "F:\\a\\c");
  EXPECT_TRUE(dos::DosPathOfHost(tree.Root('C') + "/", &dos_path));
  EXPECT_EQ(dos_path, "C:\\");
  EXPECT_FALSE(dos::DosPathOfHost(tree.Top(), &dos_path));
  EXPECT_FALSE(dos::DosPathOfHost(tree.HostPath('C', "bad\xFF"), &dos_path));
}

TEST(DosDriveTable, FreeBytesPerDrive) {
  DriveTree tree("CF");
  int64_t free_bytes = dos::FreeBytes('C');
  EXPECT_GE(free_bytes, 0);
  EXPECT_LE(free_bytes, 2147483647);
  EXPECT_EQ(dos::FreeBytes(0), free_bytes);  // the current drive is C
  EXPECT_EQ(dos::FreeBytes('Q'), -1);
  dos::InjectFault(dos::Operation::kStat, EIO);
  EXPECT_EQ(dos::FreeBytes('F'), -1);
}

}  // namespace
