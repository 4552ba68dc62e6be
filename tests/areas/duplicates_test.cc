// caldern-areas check --duplicates: a name that the lists of two areas
// hold, compared as FB keeps names (upper-cased, 12 characters), found at
// each later place with the first one named.
#include <gtest/gtest.h>

#include <string>

#include "tests/areas/areas_scene.h"

namespace areas_test {
namespace {

class DuplicatesTest : public AreasScene {
 protected:
  DuplicatesTest() {
    WriteControlFile(
        "Area 1\n  Download File\\Eins\\\nEnd Area\n"
        "Area 2\n  Download File\\Zwei\\\nEnd Area\n"
        "Area 3\n  Download File\\Eins\\\n  FileList File\\Eins\\FILES.BBS\nEnd Area\n");
    for (const char* directory : {"EINS", "ZWEI"})
      drives_.MakeDirectory('C', "MAX/FILE/" + std::string(directory));
    drives_.WriteFile('C', "MAX/FILE/EINS/FILES.BBS",
                      "PKZ204G.EXE  Packer\r\n"
                      "            | zweite Zeile nennt PKZ204G.EXE nicht\r\n"
                      "DOOMSDAY.ZIPX  Spiel\r\n"
                      "README.TXT   Liesmich\r\n");
    drives_.WriteFile('C', "MAX/FILE/ZWEI/FILES.BBS",
                      "pkz204g.exe  derselbe Packer\r\n"
                      "DOOMSDAY.ZIP  dasselbe Spiel, wie FB den Namen kuerzt\r\n"
                      "UNIQUE.ZIP   nur hier\r\n"
                      "UNIQUE.ZIP   doppelt in einer Liste\r\n");
    for (const char* name : {"PKZ204G.EXE", "DOOMSDAY.ZIPX", "README.TXT"})
      drives_.WriteFile('C', "MAX/FILE/EINS/" + std::string(name), "x");
    for (const char* name : {"pkz204g.exe", "DOOMSDAY.ZIP", "UNIQUE.ZIP"})
      drives_.WriteFile('C', "MAX/FILE/ZWEI/" + std::string(name), "x");
  }
};

TEST_F(DuplicatesTest, EachLaterPlaceNamesTheFirst) {
  const RunResult run = Areas({"check", "--duplicates"});
  EXPECT_EQ(run.status, 1);
  // Area 3 shares area 1's list: the same lines, no duplicate.
  EXPECT_EQ(
      run.out,
      "C:\\MAX\\File\\Eins\\FILES.BBS:3: Dateiname \"DOOMSDAY.ZIPX\" ist länger als 12 "
      "Zeichen: FB kürzt ihn auf \"DOOMSDAY.ZIP\"\n"
      "C:\\MAX\\File\\Zwei\\FILES.BBS:1: \"pkz204g.exe\" steht auch in Area 1 "
      "(C:\\MAX\\File\\Eins\\FILES.BBS:1)\n"
      "C:\\MAX\\File\\Zwei\\FILES.BBS:2: \"DOOMSDAY.ZIP\" steht auch in Area 1 "
      "(C:\\MAX\\File\\Eins\\FILES.BBS:3)\n");
  // Without the option the same BBS has only the long name to report.
  EXPECT_EQ(Areas({"check"}).out.find("steht auch"), std::string::npos);
}

}  // namespace
}  // namespace areas_test
