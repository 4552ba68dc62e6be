// The tree walk below the depth where its levels keep their descriptors
// open: the levels further down are opened by their whole path and walked
// alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/tree.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;

TEST(DosWalkTree, ADeepTreeIsWalkedToItsBottom) {
  test_support::DriveTree tree("F");
  std::string host, dos_path = "F:\\";
  std::vector<std::string> expected;
  for (int level = 1; level <= 80; ++level) {
    std::string name = level % 2 == 0 ? "d" : "D";
    name += std::to_string(level);
    host += name;
    host += '/';
    dos_path += name;
    dos_path += '\\';
    // Matches lie at levels 20, 40, 60, 63, 64, 65 and 80, so seven directories are expected,
    // three of them next to one another around level 64.
    if (level % 20 == 0 || level == 63 || level == 64 || level == 65) {
      tree.WriteFile('F', host + "files.bbs", "");
      tree.WriteFile('F', host + "FILES.BBS", "");
      // Both spellings belong to one visit, in byte order, capitals first. Lines are added from
      // the top down, so the final comparison also checks that a directory is reported before
      // those below it.
      expected.push_back(dos_path + " FILES.BBS files.bbs");
    }
    // A level with only this file must not be reported.
    tree.WriteFile('F', host + "other.txt", "");
  }
  std::vector<std::string> listed;
  const dos::TreeVisitor visitor{
      [&](const dos::TreeDirectory& directory) {
        std::string line = directory.path;
        for (const std::string& name : directory.matches) line += " " + name;
        listed.push_back(line);
      },
      [&](const std::string& path, dos::NameTrouble, dos::TreeSkip) {
        ADD_FAILURE() << "skipped " << path;
      }};
  ASSERT_EQ(dos::WalkTree("F:\\", "FILES.BBS", visitor), dos::kOk);
  EXPECT_EQ(listed, expected);
}

}  // namespace
