// Normalising and resolving DOS paths against real drive trees.
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;
using test_support::DriveTree;

TEST(DosNormalise, FoldsPathsOnTheirDrive) {
  DriveTree tree("CF");
  tree.MakeDirectory('C', "MAX/FILE");
  tree.MakeDirectory('F', "CD/SUB");
  ASSERT_EQ(dos::ChangeDirectory("C:\\MAX\\FILE"), dos::kOk);
  ASSERT_EQ(dos::ChangeDirectory("F:\\CD"), dos::kOk);
  ASSERT_EQ(dos::SelectDrive('C'), dos::kOk);
  struct Row {
    const char* path;
    const char* expected;  // "" when the drive names no drive
  } rows[] = {
      {"C:\\MAX", "C:\\MAX"},                   // absolute, as given
      {"c:\\max\\", "C:\\max"},                 // drive letter up, names keep case
      {"C:/MAX/FILE", "C:\\MAX\\FILE"},         // '/' taken as '\'
      {"C:\\MAX\\\\FILE\\.", "C:\\MAX\\FILE"},  // a doubled '\' and '.' folded
      {"C:\\MAX\\..\\X", "C:\\X"},              // '..' folded
      {"C:\\..\\..\\X", "C:\\X"},               // '..' at the root stays there
      {"..\\..\\..\\..", "C:\\"},               // and never leaves the drive
      {"NEU", "C:\\MAX\\FILE\\NEU"},            // relative to the current directory
      {"\\NEU", "C:\\NEU"},                     // rooted on the current drive
      {"F:SUB", "F:\\CD\\SUB"},                 // another drive's current directory
      {"F:..", "F:\\"},                         //   and '..' from it
      {"F:", "F:\\CD"},                         // a drive letter alone
      {"", "C:\\MAX\\FILE"},                    // nothing: the current directory
      {"G:\\X", ""},                            // a letter that names no drive
      {"1:\\X", ""},                            // no letter at all
  };
  for (const Row& row : rows) {
    std::string absolute;
    bool ok = dos::Normalise(row.path, &absolute);
    if (*row.expected == '\0') {
      EXPECT_FALSE(ok) << row.path;
    } else {
      EXPECT_TRUE(ok) << row.path;
      EXPECT_EQ(absolute, row.expected) << row.path;
    }
  }
}

TEST(DosResolve, FindsNamesWhateverTheirCase) {
  DriveTree tree;
  tree.WriteFile('C', "MAX/FileArea.Ctl", "x");
  tree.WriteFile('C', "MAX/files.bbs", "x");
  tree.WriteFile('C', "Dup/ABC", "1");
  tree.WriteFile('C', "Dup/abc", "2");
  tree.WriteFile('C', "Dup/Abc", "3");
  tree.WriteFile('C', "um/\xC3\xA4rger.txt", "x");  // "ärger.txt"
  tree.WriteFile('C', "MAX/plain", "x");
  struct Row {
    const char* path;
    int error;
    const char* host;  // below the drive root
  } rows[] = {
      {"C:\\MAX\\FileArea.Ctl", 0, "MAX/FileArea.Ctl"},  // exact
      {"C:\\max\\FILEAREA.CTL", 0, "MAX/FileArea.Ctl"},  // every level in another case
      {"C:\\MAX\\FILES.BBS", 0, "MAX/files.bbs"},
      {"C:\\DUP\\abc", 0, "Dup/abc"},  // the exact name wins among variants
      {"C:\\DUP\\aBC", 0, "Dup/ABC"},  // else the byte-wise smallest
      {"C:\\UM\\\x8ERGER.TXT", 0, "um/\xC3\xA4rger.txt"},  // CP437 letters fold too
      {"C:\\MAX\\NOFILE", 2, ""},                          // a missing last name
      {"C:\\NODIR\\FILE", 3, ""},            // a missing directory on the way
      {"C:\\MAX\\PLAIN\\X", 3, ""},          // a file on the way
      {"C:\\MAX\\plain\\", 0, "MAX/plain"},  // a closing '\' folds away
      {"C:\\", 0, ""},                       // the root
      {"Q:\\MAX", 15, ""},                   // no such drive
  };
  for (const Row& row : rows) {
    std::string host;
    EXPECT_EQ(dos::Resolve(row.path, &host), row.error) << row.path;
    if (row.error == 0) {
      std::string expected = *row.host ? tree.HostPath('C', row.host) : tree.Root('C');
      EXPECT_EQ(host, expected) << row.path;
    }
  }
}

TEST(DosResolve, CreationReusesACaseVariant) {
  DriveTree tree;
  tree.WriteFile('C', "Max/files.bbs", "old");
  std::string host;
  EXPECT_EQ(dos::ResolveForCreate("C:\\MAX\\FILES.BBS", &host), dos::kOk);
  EXPECT_EQ(host, tree.HostPath('C', "Max/files.bbs"));
  EXPECT_EQ(dos::ResolveForCreate("C:\\MAX\\NEW.TXT", &host), dos::kOk);
  EXPECT_EQ(host, tree.HostPath('C', "Max/NEW.TXT"));
  EXPECT_EQ(dos::ResolveForCreate("C:\\NONE\\NEW.TXT", &host), dos::kPathNotFound);
  EXPECT_EQ(dos::ResolveForCreate("C:\\MAX\\A*.TXT", &host), dos::kPathNotFound);
}

TEST(DosDrives, ChangeDirectoryKeepsOnePerDrive) {
  DriveTree tree("CD");
  tree.MakeDirectory('C', "Max/File");
  tree.MakeDirectory('D', "cd");
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\");
  EXPECT_EQ(dos::ChangeDirectory("c:\\max\\file"), dos::kOk);
  // The host's spelling is what DOS reports back.
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\Max\\File");
  EXPECT_EQ(dos::HostCurrentDirectory(), tree.HostPath('C', "Max/File"));
  EXPECT_EQ(dos::ChangeDirectory("D:\\CD"), dos::kOk);
  EXPECT_EQ(dos::CurrentDrive(), 'D');
  EXPECT_EQ(dos::CurrentDirectory('C'), "C:\\Max\\File");
  EXPECT_EQ(dos::ChangeDirectory("C:"), dos::kOk);  // a drive alone only selects it
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\Max\\File");
  EXPECT_EQ(dos::ChangeDirectory(".."), dos::kOk);
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\Max");

  tree.WriteFile('C', "Max/plain", "x");
  EXPECT_EQ(dos::ChangeDirectory("C:\\NOWHERE"), dos::kPathNotFound);
  EXPECT_EQ(dos::ChangeDirectory("C:\\MAX\\PLAIN"), dos::kPathNotFound);
  EXPECT_EQ(dos::ChangeDirectory("X:\\"), dos::kInvalidDrive);
  EXPECT_EQ(dos::ChangeDirectory("X:"), dos::kInvalidDrive);
  EXPECT_EQ(dos::ChangeDirectory(""), dos::kPathNotFound);
  EXPECT_EQ(dos::CurrentDirectory(), "C:\\Max");  // failures change nothing
}

}  // namespace
