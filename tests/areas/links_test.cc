// caldern-areas on a BBS whose tree links to other storage: MaxDir's drive
// is the sysop's own, and its links are followed wherever they lead; a
// link loop there is a finding, not a failure of the program.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/areas/areas_scene.h"

namespace areas_test {
namespace {
namespace fs = std::filesystem;

const std::string kAreas =
    "% Dateibereiche, eines auf dem Archiv-Laufwerk\n"
    "FileArea 1\n"
    "\tACS\tNormal\n"
    "\tDesc\tArchiv\n"
    "\tDownload\tFile\\Archiv\\\n"
    "End FileArea\n";

class AreasLinksTest : public AreasScene {
 protected:
  void Link(const std::string& to, const char* name) {
    ASSERT_EQ(symlink(to.c_str(), drives_.HostPath('C', name).c_str()), 0) << name;
  }
};

TEST_F(AreasLinksTest, AnAreaOnOtherStorageIsCheckedThroughItsLink) {
  const std::string storage = drives_.Top() + "/archiv";
  fs::create_directory(storage);
  std::ofstream(storage + "/files.bbs") << "ALT.ZIP  Ein altes Archiv\r\n";
  std::ofstream(storage + "/alt.zip") << "PK";
  drives_.MakeDirectory('C', "MAX/FILE");
  Link(storage, "MAX/FILE/Archiv");
  WriteControlFile(kAreas);
  const RunResult run = Areas({"check"});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
}

TEST_F(AreasLinksTest, ALinkLoopIsAFinding) {
  drives_.MakeDirectory('C', "MAX/FILE");
  Link("Archiv", "MAX/FILE/Archiv");
  WriteControlFile(kAreas);
  const RunResult run = Areas({"check"});
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.out.find("File\\Archiv"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace areas_test
