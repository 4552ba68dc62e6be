// FB's command lines for each syntax of filearea.ctl: after an import, after
// an upload and at choice E, on DOS and OS/2; each shown as COMSPEC gets it.
#include "fileareas/maximus_commands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "settings/tool_parameters.h"
#include "tests/support/drive_tree.h"
#include "tests/support/module_resets.h"

namespace {

using Tails = std::vector<std::string>;

Tails FbTails(const std::vector<int>& new_areas) {
  Tails tails;
  for (const fileareas::MaximusCommand& command : fileareas::FbCommands(new_areas))
    tails.push_back("/C " + command.Line());
  return tails;
}

const char kOldSyntax[] = "Area 1\r\n   Download  FILE\\EINS\\\r\nEnd Area\r\n";
const char kMaximus3[] = "FileArea 1\n   Download  File\\NewUp\\\nEnd FileArea\n";

class FbCommand : public ::testing::Test {
 protected:
  FbCommand() {
    test_support::ResetAllModules();
    tree_.MakeDirectory('C', "MAX");
    Use("DOS", "C:\\MAX");
  }
  static void Use(const char* platform, const char* max_dir) {
    settings::ResetToolParameters();
    settings::ToolParameters().Platform = platform;
    settings::ToolParameters().MaxDir = max_dir;
  }
  void Ctl(std::string_view text) const {
    tree_.WriteFile('C', "MAX/filearea.ctl", text);
  }
  test_support::DriveTree tree_;
};

TEST_F(FbCommand, TailsFollowTheSyntaxOfTheFile) {
  struct Row {
    const char* comment;
    const char* ctl;  // nullptr: no filearea.ctl
    const char* platform;
    std::vector<int> new_areas;
    Tails tails;
  } rows[] = {
      {"older syntax, E or upload", kOldSyntax, "DOS", {}, {"/C C:\\MAX\\FB.EXE "}},
      {"older syntax after an import: as described",
       kOldSyntax,
       "DOS",
       {20, 21},
       {"/C C:\\MAX\\FB.EXE "}},
      {"older syntax on OS/2",
       kOldSyntax,
       "OS2",
       {20},
       {"/C C:\\MAX\\RUN FBP.EXE /D=C:\\MAX"}},
      {"no filearea.ctl", nullptr, "DOS", {20}, {"/C C:\\MAX\\FB.EXE "}},
      {"a FileArea header makes a file of both syntaxes Maximus 3's",
       "FileArea 1\nEnd\nArea 2\nEnd\n",
       "DOS",
       {},
       {"/C C:\\MAX\\FB.EXE -s "}},
      {"Maximus 3, E or upload: every area but the CD ones",
       kMaximus3,
       "DOS",
       {},
       {"/C C:\\MAX\\FB.EXE -s "}},
      {"Maximus 3 on OS/2, E or upload",
       kMaximus3,
       "OS2",
       {},
       {"/C C:\\MAX\\RUN FBP.EXE -s /D=C:\\MAX"}},
      {"Maximus 3 after an import: the new areas by name",
       kMaximus3,
       "DOS",
       {20, 21, 22},
       {"/C C:\\MAX\\FB.EXE 20 21 22 "}},
      {"Maximus 3 on OS/2 after an import",
       kMaximus3,
       "OS2",
       {20, 21},
       {"/C C:\\MAX\\RUN FBP.EXE 20 21 /D=C:\\MAX"}},
      {"the Unix port keeps its own command line",
       kMaximus3,
       "UNX",
       {},
       {"/C C:\\MAX\\bin\\fb -petc/max.prm -s"}},
      {"a platform that starts nothing", kMaximus3, "dos", {20}, {}},
  };
  for (const Row& row : rows) {
    std::filesystem::remove(tree_.HostPath('C', "MAX/filearea.ctl"));
    if (row.ctl != nullptr) Ctl(row.ctl);
    Use(row.platform, "C:\\MAX");
    EXPECT_EQ(FbTails(row.new_areas), row.tails) << row.comment;
  }
}

// 60 new areas do not fit one command line: as many runs as keep each
// within the 126 characters DOS hands over, every name once, in order, and
// each run as full as it can be.
TEST_F(FbCommand, SixtyAreasInRunsWithin126Characters) {
  tree_.WriteFile('C', "MAXIMUS/SYSTEM/filearea.ctl", kMaximus3);
  std::vector<int> areas;
  for (int n = 1000; n < 1060; ++n) areas.push_back(n);
  for (const char* platform : {"DOS", "OS2"}) {
    Use(platform, "C:\\MAXIMUS\\SYSTEM");
    const Tails tails = FbTails(areas);
    const std::string head = std::string(platform) == "DOS"
                                 ? "/C C:\\MAXIMUS\\SYSTEM\\FB.EXE "
                                 : "/C C:\\MAXIMUS\\SYSTEM\\RUN FBP.EXE ";
    const std::string end =
        std::string(platform) == "DOS" ? "" : "/D=C:\\MAXIMUS\\SYSTEM";
    ASSERT_GT(tails.size(), 1u) << platform;
    std::string names;
    for (size_t i = 0; i < tails.size(); ++i) {
      const std::string& tail = tails[i];
      EXPECT_LE(tail.size(), 126u) << tail;
      ASSERT_EQ(tail.substr(0, head.size()), head);
      ASSERT_EQ(tail.substr(tail.size() - end.size()), end);
      const std::string run =
          tail.substr(head.size(), tail.size() - head.size() - end.size());
      names += run;
      // The next name ("1xxx ", five characters) would not have fitted.
      if (i + 1 < tails.size()) {
        EXPECT_GT(tail.size() + 5, 126u) << tail;
      }
    }
    std::string expected;
    for (int n : areas) expected += std::to_string(n) + " ";
    EXPECT_EQ(names, expected) << platform;
  }
  // A MaxDir so long that not one name fits: the run over all but the CD
  // areas, not a name cut to another area's.
  const std::string long_dir = "C:\\" + std::string(111, 'M');
  Use("DOS", long_dir.c_str());
  tree_.MakeDirectory('C', std::string(111, 'M'));
  tree_.WriteFile('C', std::string(111, 'M') + "/filearea.ctl", kMaximus3);
  EXPECT_EQ(FbTails({20}), Tails{"/C " + long_dir + "\\FB.EXE -s "});
}

}  // namespace
