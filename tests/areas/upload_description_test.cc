// The menu's upload with its description left empty: an archive's
// FILE_ID.DIZ becomes the entry, told on row 21 before the copy, read by
// the built caldern-areas (found on PATH here, as beside the installed
// menu); a typed description and a file that carries none stay as before.
#include <stdlib.h>

#include <string>

#include "fileareas/copy_file.h"
#include "fileareas/local_upload.h"
#include "tests/areas/archive_fixtures.h"
#include "tests/fileareas/area_scenario.h"

namespace fileareas {
namespace {
namespace headless = platform::headless;

class UploadDescriptionTest : public AreaScenario {
 protected:
  UploadDescriptionTest() {
    drives_.WriteFile(
        'C', "MAX/filearea.ctl",
        "FileArea 5\n\tACS\tNormal\n\tDownload\tFile\\Tools\\\nEnd FileArea\n");
    drives_.MakeDirectory('C', "MAX/FILE/TOOLS");
    drives_.WriteFile('C', "MAX/FILE/TOOLS/FILES.BBS", "ARJ.EXE   Packer\n");
    areas_test::WriteArchive(
        drives_.HostPath('F', "PKZ204G.ZIP"), areas_test::Kind::kZip,
        {{"FILE_ID.DIZ", "PKZIP 2.04g\r\n  Packer f\x81r DOS\r\n\x1A"}});
    drives_.WriteFile('F', "NOTES.TXT", "Notizen");
    const char* path = getenv("PATH");
    path_ = path != nullptr ? path : "";
    setenv("PATH", (std::string(CALDERN_BIN_DIR) + ":" + path_).c_str(), 1);
  }
  ~UploadDescriptionTest() override { setenv("PATH", path_.c_str(), 1); }

  void Upload(const char* source, const char* description) {
    headless::Line(source);
    headless::Line(description);
    headless::Line("5");
    EXPECT_EQ(LocalUpload(), CopyResult::kCopied);
    EXPECT_TRUE(headless::ScriptUsedUp());
  }
  std::string List() const { return C("MAX/FILE/TOOLS/FILES.BBS"); }

  std::string path_;
};

TEST_F(UploadDescriptionTest, AnEmptyAnswerTakesTheArchivesDescription) {
  Upload("F:\\PKZ204G.ZIP", "");
  EXPECT_EQ(PromptRow(28), "Beschreibung aus FILE_ID.DIZ");
  // In the list's own LF line end, the second line as FB joins it.
  EXPECT_EQ(List(),
            "ARJ.EXE   Packer\n"
            "PKZ204G.ZIP   PKZIP 2.04g\n"
            "            |   Packer f\x81r DOS\n");
  EXPECT_EQ(C("MAX/FILE/TOOLS/PKZ204G.ZIP"), drives_.ReadFile('F', "PKZ204G.ZIP"));
}

TEST_F(UploadDescriptionTest, ATypedDescriptionOrAFileWithoutOneStaysAsBefore) {
  Upload("F:\\PKZ204G.ZIP", "Mein Packer");
  Upload("F:\\NOTES.TXT", "");
  EXPECT_EQ(List(),
            "ARJ.EXE   Packer\n"
            "PKZ204G.ZIP   Mein Packer\n"
            "NOTES.TXT   \n");
}

}  // namespace
}  // namespace fileareas
