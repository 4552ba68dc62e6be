// What add and adopt write, judged by the BBS's own silt and fb (built from
// its public source): every file indexed online, with the whole of its
// archive's description joined from the continuation lines. Drive C is
// the host's root, as the Unix port of FB reads a DOS path by dropping
// its drive letter.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "areas/run.h"
#include "fileareas/maximus_commands.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"
#include "tests/areas/archive_fixtures.h"
#include "tests/docs/child_process.h"
#include "tests/fileareas/maximus_tools.h"
#include "tests/support/module_resets.h"

namespace areas_test {
namespace {
namespace fs = std::filesystem;

std::string Dos(const std::string& host) {
  std::string dos = "C:" + host;
  for (char& c : dos)
    if (c == '/') c = '\\';
  return dos;
}

TEST(FbJudge, AddedAndAdoptedFilesAreIndexedWithTheirWholeDescription) {
  std::string why;
  const std::string bin = fileareas::BuildMaximusTools(&why);
  if (bin.empty()) GTEST_SKIP() << why;
  docs_test::ScratchDirectory scratch;
  const std::string top = scratch.path().string(), max = top + "/MAX";
  fileareas::WriteSampleBbs(max);
  fs::create_directories(top + "/IN");
  WriteBytes(top + "/CALDERN.PAR",
             "DOS\r\nVI\r\n" + Dos(max) + "\r\n" + Dos(top) + "\r\n");
  // Uploads whose art a sysop would want shown whole: blank lines inside,
  // a line that begins with blanks, CP437 box characters.
  WriteArchive(
      top + "/IN/PKZ204G.ZIP", Kind::kZip,
      {{"PKZIP.EXE", "MZ"},
       {"FILE_ID.DIZ",
        "\xC9\xCD PKZIP 2.04g \xCD\xBB\r\n   Der Packer\r\n\r\nfuer DOS\r\n\x1A"}});
  WriteArchive(max + "/File/NewUp/GAME.7Z", Kind::kSevenZip,
               {{"FILE_ID.DIZ", "Ein Spiel\nmit Grafik\n"}});
  // A description as long as FB's line takes.
  WriteArchive(max + "/File/NewUp/LONG.ZIP", Kind::kZip,
               {{"FILE_ID.DIZ", std::string(70, 'L') + "\r\n", false, 70 * 40}});

  std::string error;
  platform::dos::Reset();
  ASSERT_TRUE(platform::dos::ConfigureDrives("C=/", &error)) << error;
  platform::ThrowOnEnd();
  test_support::ResetAllModules();
  areas::Output output;
  const std::string par = Dos(top + "/CALDERN.PAR");
  EXPECT_EQ(areas::RunOnDrives({"add", "1", Dos(top + "/IN/PKZ204G.ZIP"), "--par", par},
                               &output),
            0)
      << output.err;
  EXPECT_EQ(areas::RunOnDrives({"adopt", "--par", par}, &output), 0) << output.err;

  EXPECT_EQ(docs_test::RunChild({bin + "/silt", "max", "-x", "-u"}, max).status, 0);
  // FB as the menu starts it after an upload, with the arguments it gives.
  for (const fileareas::MaximusCommand& command : fileareas::FbCommands({})) {
    std::vector<std::string> argv = {bin + "/fb"};
    argv.insert(argv.end(), command.arguments.begin(), command.arguments.end());
    docs_test::RunChild(argv, max, {"MAXIMUS=" + max + "/max.prm"});
  }
  const std::string dat = max + "/File/NewUp/files.dat";
  EXPECT_EQ(fileareas::IndexedFiles(dat),
            (std::map<std::string, uint16_t>{
                {"ALT.ZIP", 1}, {"PKZ204G.ZIP", 1}, {"GAME.7Z", 1}, {"LONG.ZIP", 1}}));
  const std::map<std::string, std::string> descriptions =
      fileareas::IndexedDescriptions(dat);
  EXPECT_EQ(descriptions.at("PKZ204G.ZIP"),
            "\xC9\xCD PKZIP 2.04g \xCD\xBB    Der Packer  fuer DOS");
  EXPECT_EQ(descriptions.at("GAME.7Z"), "Ein Spiel mit Grafik");
  // FB keeps every line written: the entry fills its buffer of 1,024 bytes.
  EXPECT_EQ(descriptions.at("LONG.ZIP").size(),
            1022u - std::string("LONG.ZIP   ").size());
  platform::SetEndHook(nullptr);
  test_support::ResetAllModules();
  platform::dos::Reset();
}

}  // namespace
}  // namespace areas_test
