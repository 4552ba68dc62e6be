// The menu's upload (choice C, CALDERN in a pseudo-terminal) of an archive
// with the description left empty: the menu has caldern-areas, installed
// beside it, read the FILE_ID.DIZ, and the list gets the whole entry, FB
// run after it as after every upload.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "tests/areas/archive_fixtures.h"
#include "tests/support/caldern_session.h"
#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace {

using test_support::Answer;

TEST(MenuUpload, AnEmptyDescriptionTakesTheArchivesFileIdDiz) {
  test_support::DriveTree tree{"CF"};
  tree.WriteFile('C', "MAX/CALDERN.PAR", "DOS\nC:\\TOOLS\\EDIT\nC:\\MAX\nC:\\CDL\n");
  tree.WriteFile('C', "MAX/filearea.ctl",
                 "FileArea 1\n    ACS         Normal\n    Download    File\\NewUp\\\n"
                 "End FileArea\n");
  tree.WriteFile('C', "MAX/File/NewUp/files.bbs", "ALT.ZIP   Alt\n");
  tree.MakeDirectory('C', "CDL");
  tree.WriteFile('C', "MAX/FB.EXE",
                 "#!/bin/sh\necho FB \"$@\" >> '" + tree.Top() + "/fb.log'\n");
  chmod(tree.HostPath('C', "MAX/FB.EXE").c_str(), 0755);
  areas_test::WriteArchive(
      tree.HostPath('F', "PKZ204G.ZIP"), areas_test::Kind::kZip,
      {{"PKZIP.EXE", "MZ"}, {"FILE_ID.DIZ", "PKZIP 2.04g\r\nPacker f\x81r DOS\r\n"}});

  test_support::PtySession session(test_support::CaldernInMaxDir(tree));
  ASSERT_TRUE(session.Started()) << session.StartError();
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe")) << session.ScreenText();
  session.SendKeys("c");
  Answer(session, "Welches File kopieren", "f:\\pkz204g.zip");
  Answer(session, "Beschreib.:", "");
  Answer(session, "In welche Filearea soll das File", "1");
  // FB runs after the upload, as after every one that copied its file.
  const std::string fb_log = tree.Top() + "/fb.log";
  ASSERT_TRUE(session.WaitUntil([&] { return access(fb_log.c_str(), F_OK) == 0; }))
      << session.ScreenText();
  ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();
  EXPECT_EQ(
      tree.ReadFile('C', "MAX/File/NewUp/files.bbs"),
      "ALT.ZIP   Alt\nPKZ204G.ZIP   PKZIP 2.04g\n            | Packer f\x81r DOS\n");
  EXPECT_EQ(tree.ReadFile('C', "MAX/File/NewUp/PKZ204G.ZIP"),
            tree.ReadFile('F', "PKZ204G.ZIP"));
  session.SendKeys("0");
  ASSERT_TRUE(session.WaitForExit()) << session.ScreenText();
}

}  // namespace
