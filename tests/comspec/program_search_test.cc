#include "comspec/program_search.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/dos/dos.h"
#include "tests/support/drive_tree.h"

namespace comspec {
namespace {

TEST(CandidateNames, FollowDosAndLinuxNaming) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
  } cases[] = {
      // A DOS program also as the extension-less stand-in Linux has.
      {"C:\\MAX\\SILT.EXE", {"C:\\MAX\\SILT.EXE", "C:\\MAX\\SILT"}},
      {"fb.com", {"fb.com", "fb"}},
      {"go.Bat", {"go.Bat", "go"}},
      // No extension: the Linux name, then DOS's order.
      {"C:\\MAX\\RUN",
       {"C:\\MAX\\RUN", "C:\\MAX\\RUN.COM", "C:\\MAX\\RUN.EXE", "C:\\MAX\\RUN.BAT"}},
      // Any other extension is the name alone.
      {"script.sh", {"script.sh"}},
      // A dot in a directory is no extension.
      {"C:\\V1.2\\NANO",
       {"C:\\V1.2\\NANO", "C:\\V1.2\\NANO.COM", "C:\\V1.2\\NANO.EXE",
        "C:\\V1.2\\NANO.BAT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(CandidateNames(c.name), c.names) << c.name;
}

class FindProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = getenv("PATH");
    saved_path_ = path != nullptr ? path : "";
    tree_.WriteFile('C', "max/silt", "#!/bin/sh\n");
    tree_.WriteFile('C', "max/RUN.EXE", "MZ");
    tree_.WriteFile('C', "max/Go.Bat", "@echo off\r\n");
    tree_.MakeDirectory('C', "max/FB.EXE");  // a directory is no program
    tree_.WriteFile('C', "bin/nano", "#!/bin/sh\n");
    tree_.WriteFile('D', "tools/Editor", "#!/bin/sh\n");
    setenv("PATH", (tree_.Root('D') + "/tools:" + tree_.Root('C') + "/bin").c_str(), 1);
  }
  void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }

  test_support::DriveTree tree_{"CD"};
  std::string saved_path_;
};

TEST_F(FindProgramTest, FindsThroughDrivesCurrentDirectoryAndPath) {
  ASSERT_EQ(platform::dos::ChangeDirectory("C:\\MAX"), 0);
  struct Case {
    const char* name;
    const char* host;  // relative to the tree, "" when not found
    bool through_path;
  } cases[] = {
      {"C:\\MAX\\SILT.EXE", "drive-C/max/silt", false},  // extension dropped, any case
      {"c:/max/run", "drive-C/max/RUN.EXE", false},      // extension added
      {"SILT.EXE", "drive-C/max/silt", false},           // current directory
      {"go", "drive-C/max/Go.Bat", false},               // .BAT found without it
      {"..\\BIN\\NANO", "drive-C/bin/nano", false},      // relative DOS path
      {"EDITOR", "drive-D/tools/Editor", true},          // PATH, case-insensitive
      {"nano", "drive-C/bin/nano", true},                // second PATH entry
      {"C:\\MAX\\FB.EXE", "", false},                    // a directory
      {"C:\\MAX\\EDITOR", "", false},                    // a path never searches PATH
      {"Q:\\X.EXE", "", false},                          // no such drive
      {"missing", "", false},
  };
  for (const Case& c : cases) {
    FoundProgram found;
    bool ok = FindProgram(c.name, &found);
    EXPECT_EQ(ok, *c.host != '\0') << c.name;
    if (!ok || *c.host == '\0') continue;
    EXPECT_EQ(found.host_path, tree_.Top() + "/" + c.host) << c.name;
    EXPECT_EQ(found.through_search_path, c.through_path) << c.name;
  }
}

TEST_F(FindProgramTest, GivesTheDosPathOfWhatItFound) {
  FoundProgram found;
  ASSERT_TRUE(FindProgram("C:\\MAX\\RUN", &found));
  EXPECT_EQ(found.dos_path, "C:\\max\\RUN.EXE");
  ASSERT_TRUE(FindProgram("EDITOR", &found));
  EXPECT_EQ(found.dos_path, "D:\\tools\\Editor");
}

}  // namespace
}  // namespace comspec
