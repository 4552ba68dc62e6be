// What the import and the upload write for a DOS Maximus 3, judged by the
// BBS itself: the real silt and fb of its public source (built by its
// build.sh). Their Unix port reads a DOS path by dropping the drive letter,
// so drive C is the host's root here and every C: path names the same file
// for both; FB is started with exactly the arguments the menu gives it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fileareas/cd_areas.h"
#include "fileareas/copy_file.h"
#include "fileareas/local_upload.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"
#include "shell/launcher.h"
#include "tests/docs/child_process.h"
#include "tests/fileareas/maximus_tools.h"
#include "tests/support/module_resets.h"
#include "toolkit/windows.h"

namespace fileareas {
namespace {

namespace fs = std::filesystem;
namespace headless = platform::headless;

class MaximusJudge : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    bin_ = BuildMaximusTools(&why);
    if (bin_.empty()) GTEST_SKIP() << why;

    top_ = scratch_.path().string();
    max_ = top_ + "/MAX";
    fs::create_directories(top_ + "/CDLISTS");
    fs::create_directories(top_ + "/cd/GAMES");
    WriteSampleBbs(max_);
    Write(top_ + "/cd/FILES.BBS", "ROOT.ZIP  Alles\n");
    Write(top_ + "/cd/GAMES/FILES.BBS", "DOOM.ZIP  Spiel\n");
    Write(top_ + "/cd/flsearch.ctl", "F:\\ 0 Alles; auch Spiele\nF:\\GAMES\\ 0 Spiele\n");
    Write(top_ + "/TIPPS.TXT", "Tipps");

    std::string error;
    platform::dos::Reset();
    ASSERT_TRUE(platform::dos::ConfigureDrives("C=/;F=" + top_ + "/cd", &error)) << error;
    platform::dos::SelectDrive('C');
    headless::Start();
    platform::ThrowOnEnd();
    test_support::ResetAllModules();
    toolkit::SetWindow(2, 2, 79, 23);
    settings::ToolParameterSet& parameters = settings::ToolParameters();
    parameters.Platform = "DOS";
    parameters.MaxDir = Dos(max_);
    parameters.CdListDir = Dos(top_ + "/CDLISTS");
  }
  void TearDown() override {
    test_support::ResetAllModules();
    platform::SetEndHook(nullptr);
    platform::dos::Reset();
  }

  static void Write(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  // The DOS path of a host path on drive C, the host's root.
  static std::string Dos(const std::string& host) {
    std::string dos = "C:" + host;
    for (char& c : dos)
      if (c == '/') c = '\\';
    return dos;
  }

  docs_test::ChildResult Silt() const {
    return docs_test::RunChild({bin_ + "/silt", "max", "-x", "-u"}, max_);
  }
  // FB as the menu starts it: the words of each tail after FB.EXE.
  std::string Fb(const std::vector<int>& new_areas) const {
    std::string out;
    for (const std::string& tail : shell::FbTails(new_areas)) {
      const std::string program = "/C " + settings::ToolParameters().MaxDir + "\\FB.EXE ";
      EXPECT_EQ(tail.substr(0, program.size()), program);
      std::vector<std::string> argv = {bin_ + "/fb"};
      std::istringstream words(tail.substr(program.size()));
      for (std::string word; words >> word;) argv.push_back(word);
      out += docs_test::RunChild(argv, max_, {"MAXIMUS=" + max_ + "/max.prm"}).out;
    }
    return out;
  }

  docs_test::ScratchDirectory scratch_;
  std::string bin_, top_, max_;
};

TEST_F(MaximusJudge, ImportCompilesAndIsBuiltUploadIsIndexedOnline) {
  for (const std::string& answer :
       {std::string("f"), std::string("20"), std::string("cd1"), std::string(),
        Dos(max_ + "/File/NewUp") + "\\", std::string()})
    headless::Line(answer);
  const ImportReport report = ImportCdRom();
  EXPECT_TRUE(headless::ScriptUsedUp());
  ASSERT_EQ(report.areas, (std::vector<int>{20, 21}));

  // The compiler takes every statement and knows the new areas with the
  // Desc and ACS the import gave them (the ; taken out of the first).
  const docs_test::ChildResult compiled = Silt();
  EXPECT_EQ(compiled.status, 0);
  EXPECT_EQ(compiled.out.find("Unknown statement"), std::string::npos) << compiled.out;
  const size_t listed = compiled.out.find("Compiling Area:");
  ASSERT_NE(listed, std::string::npos) << compiled.out;
  // silt steps back over each name with backspaces before the next.
  std::string line =
      compiled.out.substr(listed + 15, compiled.out.find('\n', listed) - listed - 15);
  std::replace(line.begin(), line.end(), '\b', ' ');
  std::istringstream names(line);
  EXPECT_EQ(std::vector<std::string>(std::istream_iterator<std::string>(names), {}),
            (std::vector<std::string>{"1", "20", "21"}))
      << compiled.out;
  const std::string areas = docs_test::ReadWhole(max_ + "/farea.dat");
  for (const char* value :
       {"20", "NORMAL", "CD1\\>Alles auch Spiele", "21", "CD1\\GAMES\\>Spiele"})
    EXPECT_NE(areas.find(std::string(value) + '\0'), std::string::npos) << value;

  // FB after the import: the new areas by name, their lists indexed.
  const std::string built = Fb(report.areas);
  EXPECT_EQ(built.find("no file list"), std::string::npos) << built;
  EXPECT_EQ(IndexedFiles(top_ + "/CDLISTS/21/FILES.dat").count("DOOM.ZIP"), 1u) << built;

  // The upload into the Maximus 3 area: its file where the BBS looks, its
  // line in the list the BBS reads, and FB (-s) finds it online.
  for (const std::string& answer :
       {Dos(top_ + "/TIPPS.TXT"), std::string("Tipps"), std::string("1")})
    headless::Line(answer);
  ASSERT_EQ(LocalUpload(), CopyResult::kCopied);
  EXPECT_EQ(docs_test::ReadWhole(max_ + "/File/NewUp/files.bbs"),
            "ALT.ZIP   Alt\nTIPPS.TXT   Tipps\n");
  EXPECT_EQ(Silt().out.find("Unknown statement"), std::string::npos);
  const std::string indexed = Fb({});
  EXPECT_EQ(IndexedFiles(max_ + "/File/NewUp/files.dat"),
            (std::map<std::string, uint16_t>{{"ALT.ZIP", 1}, {"TIPPS.TXT", 1}}))
      << indexed;
}

}  // namespace
}  // namespace fileareas
