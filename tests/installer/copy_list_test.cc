// The copy list per platform, and where each listed file is found in the
// delivery directory.
#include <string>
#include <vector>

#include "installer/copy_list.h"
#include "tests/installer/installer_scene.h"

namespace installer_test {
namespace {

using Names = std::vector<std::string_view>;

TEST(CopyList, GivesTheFilesOfAPlatformInTheirOrder) {
  struct Row {
    std::string_view platform;
    Names files;
  };
  const Row rows[] = {
      // RUN.EXE first: the starter and its document before the program.
      {"OS2", {"RUN.EXE", "RUN160.DOC", "CALDERN.EXE", "CALDERN.PAR"}},
      {"DOS", {"CALDERN.EXE", "CALDERN.PAR"}},
      // The Unix port: both programs into MaxDir's bin, the settings beside it.
      {"UNX", {"bin\\caldern", "bin\\caldern-comspec", "CALDERN.PAR"}},
      {"unx", {}},
      // Compared exactly: a platform loaded in small letters copies nothing.
      {"os2", {}},
      {"Dos", {}},
      // The typed answer OS/2 is stored as OS/.
      {"OS/", {}},
      {"", {}},
      {"DO", {}},
  };
  for (const Row& row : rows) {
    const auto files = installer::CopyListFor(row.platform);
    EXPECT_EQ(Names(files.begin(), files.end()), row.files)
        << "platform \"" << row.platform << "\"";
  }
}

class DeliveredNameTest : public InstallerScene {};

TEST_F(DeliveredNameTest, FindsTheListedNameOrTheProgramWithoutExtension) {
  struct Row {
    Names present;  // in C:\DELIVERY; a name ending in '/' is a directory
    std::string_view listed;
    std::string_view expected;
  };
  const Row rows[] = {
      // The Linux delivery: the program without extension, as the host spells it.
      {{"caldern"}, "CALDERN.EXE", "caldern"},
      {{"Caldern"}, "CALDERN.EXE", "Caldern"},
      // The listed name itself comes first, in whatever case it stands.
      {{"CALDERN.EXE", "caldern"}, "CALDERN.EXE", "CALDERN.EXE"},
      {{"caldern.exe"}, "CALDERN.EXE", "caldern.exe"},
      {{"run"}, "RUN.EXE", "run"},
      // Of two case variants, the one the sorted directory search gives first.
      {{"caldern", "CALDERN"}, "CALDERN.EXE", "CALDERN"},
      // Only programs are found without their extension.
      {{"RUN160"}, "RUN160.DOC", "RUN160.DOC"},
      {{"caldern"}, "CALDERN.PAR", "CALDERN.PAR"},
      // Nothing that fits: the listed name, which the copy then finds missing.
      {{}, "CALDERN.EXE", "CALDERN.EXE"},
      {{"caldern.sh", "caldernx"}, "CALDERN.EXE", "CALDERN.EXE"},
      {{"caldern/"}, "CALDERN.EXE", "CALDERN.EXE"},
  };
  int case_number = 0;
  for (const Row& row : rows) {
    // Each row in a directory of its own, made current.
    const std::string directory = std::string("D") + std::to_string(++case_number);
    drives_.MakeDirectory('C', directory);
    for (std::string_view name : row.present) {
      if (name.ends_with('/'))
        drives_.MakeDirectory('C', directory + "/" + std::string(name));
      else
        Put(directory + "/" + std::string(name), "x");
    }
    ASSERT_EQ(platform::dos::ChangeDirectory("C:\\" + directory), platform::dos::kOk);
    EXPECT_EQ(installer::DeliveredName(row.listed), row.expected)
        << "listed " << row.listed << " in " << directory;
  }
}

}  // namespace
}  // namespace installer_test
