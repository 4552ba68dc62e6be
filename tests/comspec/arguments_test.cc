#include "comspec/arguments.h"

#include <gtest/gtest.h>

#include "platform/text/cp437.h"
#include "tests/support/drive_tree.h"

namespace comspec {
namespace {

TEST(HostArgument, TurnsDosPathsOnDrivesIntoHostPaths) {
  test_support::DriveTree tree("CF");
  tree.WriteFile('C', "max/menus.ctl", "");
  tree.MakeDirectory('F', "Files");
  const std::string c = tree.Root('C'), f = tree.Root('F');
  struct Case {
    const char* word;
    std::string host;
  } cases[] = {
      {"C:\\MAX\\MENUS.CTL", c + "/max/menus.ctl"},     // the host's spelling
      {"C:\\MAX\\\\menus.ctl", c + "/max/menus.ctl"},   // a MaxDir ending in '\'
      {"c:/max/menus.ctl", c + "/max/menus.ctl"},       // slashes, small drive letter
      {"C:\\MAX\\NEW.CTL", c + "/max/NEW.CTL"},         // a file still to be made
      {"C:\\NOPE\\SUB\\A.CTL", c + "/NOPE/SUB/A.CTL"},  // missing directories as typed
      {"F:\\FILES", f + "/Files"},
      {"C:\\..\\..", c},       // no path leaves its drive
      {"Q:\\MAX", "Q:\\MAX"},  // no such drive: as typed
      {"MAX", "MAX"},          // not a DOS path
      {"/D=C:\\MAX", "/D=C:\\MAX"},
      {"C:MAX", "C:MAX"},  // drive-relative: as typed
  };
  for (const Case& k : cases) EXPECT_EQ(HostArgument(k.word), k.host) << k.word;
}

TEST(HostArgument, WritesCp437AsUtf8) {
  test_support::DriveTree tree("C");
  using namespace platform::literals;
  EXPECT_EQ(HostArgument("größe"_cp), "größe");
  EXPECT_EQ(HostArgument("C:\\ä"_cp), tree.Root('C') + "/ä");
}

}  // namespace
}  // namespace comspec
