// Two writers of filearea.ctl, end to end: a block the sysop adds while the
// import waits at a copy message, and two CALDERN importing at the same
// time. Every block of each stays, each whole.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace {

using test_support::PtyOptions;
using test_support::PtySession;

// One whole block in the form Blocks() cuts out: it ends with "End Area\r\n" and no blank line, so
// the first block found can be compared with it directly.
const char kCtl[] = "Area 1\r\n    FileInfo  Eigenes\r\nEnd Area\r\n";

class ImportWritersE2e : public ::testing::Test {
 protected:
  ImportWritersE2e() {
    tree_.WriteFile('C', "MAX/CALDERN.PAR",
                    "DOS\r\nC:\\EDIT\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n");
    tree_.MakeDirectory('C', "!MAXFILE");
    tree_.MakeDirectory('C', "MAX/UPLOAD");
    tree_.WriteFile('C', "MAX/filearea.ctl", kCtl);
  }
  std::unique_ptr<PtySession> Start() {
    PtyOptions options;
    options.program = CALDERN_BIN_DIR "/caldern";
    // SILT and FB after the import start and end at once.
    options.environment = {{"CALDERN_DRIVES", tree_.DrivesSpec()},
                           {"COMSPEC", "/bin/true"}};
    options.unset = {"NO_COLOR", "DISPLAY", "WAYLAND_DISPLAY", "CALDERN_DOSBOX"};
    options.directory = tree_.HostPath('C', "MAX");
    auto session = std::make_unique<PtySession>(options);
    EXPECT_TRUE(session->WaitForText("Ihre Eingabe")) << session->ScreenText();
    return session;
  }
  // The import's answers once it asks for the first number.
  static void Answer(PtySession& session, int first_area) {
    ASSERT_TRUE(session.WaitForText("Ab welcher AREA", 0, std::chrono::seconds(30)))
        << session.ScreenText();
    session.SendKeys(std::to_string(first_area) + "\r");
    ASSERT_TRUE(session.WaitForText("vorangestellt")) << session.ScreenText();
    session.SendKeys("cd\r");
    ASSERT_TRUE(session.WaitForText("Zugriff")) << session.ScreenText();
    session.SendKeys("\r");
    ASSERT_TRUE(session.WaitForText("Upload-Pfad")) << session.ScreenText();
    session.SendKeys("C:\\MAX\\UPLOAD\\\r");
  }
  // The summary's ENTER and the end at the menu.
  static void End(PtySession& session) {
    ASSERT_TRUE(session.WaitForText("Listen kopiert")) << session.ScreenText();
    session.SendKeys("\r");
    ASSERT_TRUE(session.WaitForText("Ihre Eingabe", 22)) << session.ScreenText();
    session.SendKeys("0");
    ASSERT_TRUE(session.WaitForExit()) << session.ScreenText();
  }
  // filearea.ctl cut into its blocks; a block that does not end is a fault.
  std::vector<std::string> Blocks() const {
    const std::string ctl = tree_.ReadFile('C', "MAX/filearea.ctl");
    std::vector<std::string> blocks;
    for (size_t at = 0; at < ctl.size();) {
      if (ctl.compare(at, 2, "\r\n") == 0) {  // the blank line between blocks
        at += 2;
        continue;
      }
      const size_t end = ctl.find("End Area\r\n", at);
      if (end == std::string::npos) {
        ADD_FAILURE() << "a block without its end: " << ctl.substr(at);
        break;
      }
      blocks.push_back(ctl.substr(at, end + 10 - at));
      at = end + 10;
    }
    return blocks;
  }
  static int Count(const std::vector<std::string>& blocks,
                   const std::string& first_line) {
    int count = 0;
    for (const std::string& block : blocks) count += block.rfind(first_line, 0) == 0;
    return count;
  }

  test_support::DriveTree tree_{"CF"};
};

TEST_F(ImportWritersE2e, ABlockAddedWhileTheImportWaitsStays) {
  tree_.MakeDirectory('F', "FILES.BBS");  // a list that cannot be copied
  tree_.WriteFile('F', "GAMES/FILES.BBS", "DOOM.ZIP  Spiel\r\n");
  tree_.WriteFile('F', "TOOLS/FILES.BBS", "ARJ.EXE  Packer\r\n");
  auto session = Start();
  session->SendKeys("a");
  ASSERT_TRUE(session->WaitForText("Auf welchem Laufwerk")) << session->ScreenText();
  session->SendKeys("f\r");
  Answer(*session, 20);
  ASSERT_TRUE(session->WaitForText("Kopieren unm")) << session->ScreenText();
  // The sysop adds an area meanwhile.
  std::ofstream(tree_.HostPath('C', "MAX/filearea.ctl"), std::ios::app)
      << "Area 7\r\n    FileInfo  Von Hand\r\nEnd Area\r\n";
  session->SendKeys("\r");
  End(*session);

  const std::vector<std::string> blocks = Blocks();
  // The list that could not be copied makes no area; the sysop's block
  // came while the import waited before its first block.
  ASSERT_EQ(blocks.size(), 4u) << tree_.ReadFile('C', "MAX/filearea.ctl");
  EXPECT_EQ(blocks[0], kCtl);
  EXPECT_EQ(blocks[1], "Area 7\r\n    FileInfo  Von Hand\r\nEnd Area\r\n");
  for (const char* area : {"Area 20\r\n", "Area 21\r\n"})
    EXPECT_EQ(Count(blocks, area), 1) << area;
}

// cdfiles.dat written over by another program (one that takes no lock)
// while the import waits: the areas are those of the import's own scan.
TEST_F(ImportWritersE2e, ACdfilesDatWrittenByAnotherProgramIsNotRead) {
  tree_.MakeDirectory('F', "FILES.BBS");  // a list that cannot be copied
  tree_.WriteFile('F', "GAMES/FILES.BBS", "DOOM.ZIP  Spiel\r\n");
  auto session = Start();
  session->SendKeys("a");
  ASSERT_TRUE(session->WaitForText("Auf welchem Laufwerk")) << session->ScreenText();
  session->SendKeys("f\r");
  Answer(*session, 20);
  ASSERT_TRUE(session->WaitForText("Kopieren unm")) << session->ScreenText();
  tree_.WriteFile('C', "MAX/cdfiles.dat", "C:\\MAX\\\r\nC:\\\r\n\x1a");
  session->SendKeys("\r");
  End(*session);
  const std::vector<std::string> blocks = Blocks();
  ASSERT_EQ(blocks.size(), 2u) << tree_.ReadFile('C', "MAX/filearea.ctl");
  EXPECT_NE(blocks[1].find("Download        F:\\GAMES\\\r\n"), std::string::npos)
      << blocks[1];
  EXPECT_EQ(tree_.ReadFile('C', "!MAXFILE/20/FILES.BBS"), "DOOM.ZIP  Spiel\r\n");
}

TEST_F(ImportWritersE2e, TwoImportsAtOnceKeepEveryBlock) {
  constexpr int kLists = 30;
  for (int list = 0; list < kLists; ++list)
    tree_.WriteFile('F', "CD/L" + std::to_string(list) + "/FILES.BBS", "A.ZIP\r\n");
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    tree_.WriteFile('C', "MAX/filearea.ctl", kCtl);
    std::filesystem::remove_all(tree_.HostPath('C', "!MAXFILE"));
    tree_.MakeDirectory('C', "!MAXFILE");
    tree_.MakeDirectory('C', "MAX/UPLOAD");
    auto first = Start();
    auto second = Start();
    for (PtySession* session : {first.get(), second.get()}) {
      session->SendKeys("a");
      ASSERT_TRUE(session->WaitForText("Auf welchem Laufwerk")) << session->ScreenText();
    }
    first->SendKeys("f\r");
    second->SendKeys("f\r");
    // One of them scans and asks; the other waits for it, then goes on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    auto asks = [](PtySession& session) {
      return session.ScreenContains("Ab welcher AREA");
    };
    while (!asks(*first) && !asks(*second) &&
           std::chrono::steady_clock::now() < deadline) {
      first->Pump(5);
      second->Pump(5);
    }
    ASSERT_TRUE(asks(*first) || asks(*second))
        << first->ScreenText() << second->ScreenText();
    const bool first_leads = first->ScreenContains("Ab welcher AREA");
    PtySession& leader = first_leads ? *first : *second;
    PtySession& follower = first_leads ? *second : *first;
    for (auto [session, first_area] : {std::pair{&leader, 100}, {&follower, 1000}}) {
      Answer(*session, first_area);
      End(*session);
    }
    const std::vector<std::string> blocks = Blocks();
    ASSERT_EQ(blocks.size(), 1u + 2 * kLists) << tree_.ReadFile('C', "MAX/filearea.ctl");
    for (int area = 0; area < kLists; ++area)
      for (int first_area : {100, 1000})
        EXPECT_EQ(Count(blocks, "Area " + std::to_string(first_area + area) + "\r\n"), 1);
  }
}

}  // namespace
