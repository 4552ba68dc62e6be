// CopyInstallFile on real files: what is copied, what is not copied in
// silence, what ends the program, and what an earlier file keeps.
#include <cerrno>
#include <filesystem>
#include <string>

#include "installer/copy_install_file.h"
#include "tests/installer/installer_scene.h"

namespace installer_test {
namespace {

namespace dos = platform::dos;
using installer::CopyInstallFile;
using installer::InstallCopy;

class CopyInstallFileTest : public InstallerScene {
 protected:
  ino_t Inode(std::string_view relative) const {
    struct stat info {};
    ::stat(drives_.HostPath('C', relative).c_str(), &info);
    return info.st_ino;
  }
};

TEST_F(CopyInstallFileTest, CopiesEveryByteAndCarriesTheRunBit) {
  // Several buffers' worth, with a partial last block.
  std::string big;
  for (int i = 0; big.size() < 3 * installer::kCopyBufferBytes + 17; ++i)
    big += std::string(kProgram) + std::to_string(i);
  Put("DELIVERY/caldern", big, true);
  Put("DELIVERY/RUN160.DOC", kRunDoc);

  CopyInstallFile("caldern", "C:\\MAX\\caldern");
  CopyInstallFile("RUN160.DOC", "C:\\MAX\\RUN160.DOC");

  EXPECT_EQ(C("MAX/caldern"), big);
  EXPECT_TRUE(Executable("MAX/caldern"));
  EXPECT_EQ(C("MAX/RUN160.DOC"), kRunDoc);
  EXPECT_FALSE(Executable("MAX/RUN160.DOC"));
  EXPECT_TRUE(Executable("DELIVERY/caldern")) << "the source keeps its bit";
}

TEST_F(CopyInstallFileTest, ReplacesAnEarlierFileWholeWithTheSourcesRunBit) {
  Put("MAX/caldern", "an older and much longer program than the new one", true);
  Put("MAX/RUN.EXE", "old run", true);
  Put("DELIVERY/caldern", kProgram, true);
  Put("DELIVERY/RUN.EXE", kRun, false);
  // A destination spelled in another case reuses the existing name.
  CopyInstallFile("caldern", "C:\\MAX\\CALDERN");
  CopyInstallFile("RUN.EXE", "C:\\MAX\\run.exe");
  EXPECT_EQ(C("MAX/caldern"), kProgram);
  EXPECT_FALSE(Exists("MAX/CALDERN"));
  EXPECT_EQ(C("MAX/RUN.EXE"), kRun);
  EXPECT_FALSE(Executable("MAX/RUN.EXE")) << "the run bit follows the source";
}

// Not copied, and said by the result only: the installer names the file.
TEST_F(CopyInstallFileTest, ASourceThatCannotBeOpenedIsNotCopied) {
  Put("DELIVERY/RUN.EXE", kRun);
  Put("MAX/RUN.EXE", "earlier");
  // Missing: nothing is created.
  EXPECT_EQ(CopyInstallFile("CALDERN.EXE", "C:\\MAX\\CALDERN.EXE"),
            InstallCopy::kMissing);
  EXPECT_FALSE(Exists("MAX/CALDERN.EXE"));
  // Read-only (root ignores permission bits, so the open is refused through
  // the seam): the earlier destination is not touched.
  dos::InjectFault(dos::Operation::kOpen, EACCES);
  EXPECT_EQ(CopyInstallFile("RUN.EXE", "C:\\MAX\\RUN.EXE"), InstallCopy::kNotOpened);
  EXPECT_EQ(C("MAX/RUN.EXE"), "earlier");
  // Carrying the read-only attribute (no owner write bit), refused for
  // root too: the earlier destination is not touched.
  std::filesystem::permissions(drives_.HostPath('C', "DELIVERY/RUN.EXE"),
                               std::filesystem::perms::owner_read);
  EXPECT_EQ(CopyInstallFile("RUN.EXE", "C:\\MAX\\RUN.EXE"), InstallCopy::kNotOpened);
  EXPECT_EQ(C("MAX/RUN.EXE"), "earlier");
  // On a read-only medium.
  dos::InjectFault(dos::Operation::kOpen, EROFS);
  EXPECT_EQ(CopyInstallFile("RUN.EXE", "C:\\MAX\\NEW.EXE"), InstallCopy::kNotOpened);
  EXPECT_FALSE(Exists("MAX/NEW.EXE"));
  EXPECT_EQ(headless::Presentations(), 0) << "nothing is shown";
}

TEST_F(CopyInstallFileTest, ACopyOntoItselfLeavesTheFileUnchanged) {
  std::string error;
  // Drive D is the host directory of C:\MAX under another name.
  ASSERT_TRUE(dos::ConfigureDrives(
      drives_.DrivesSpec() + ";D=" + drives_.HostPath('C', "MAX"), &error))
      << error;
  ASSERT_EQ(dos::ChangeDirectory("C:\\MAX"), dos::kOk);
  Put("MAX/caldern", kProgram, true);
  Put("MAX/CALDERN.PAR", "DOS\r\nC:\\EDIT\r\nC:\\MAX\r\nC:\\CD\r\n");
  struct Row {
    std::string_view source, destination;
    std::string_view file;  // on drive C
  };
  const Row rows[] = {
      {"caldern", "C:\\MAX\\caldern", "MAX/caldern"},  // relative and absolute
      {"CALDERN", "c:\\max\\Caldern", "MAX/caldern"},  // other case
      {"CALDERN.PAR", "C:\\MAX\\\\CALDERN.PAR",
       "MAX/CALDERN.PAR"},  // MaxDir ending in '\'
      {"C:\\MAX\\..\\MAX\\caldern", "D:\\caldern", "MAX/caldern"},  // another drive
  };
  for (const Row& row : rows) {
    const std::string before = C(row.file);
    const ino_t inode = Inode(row.file);
    CopyInstallFile(row.source, row.destination);
    EXPECT_EQ(C(row.file), before) << row.source << " onto " << row.destination;
    EXPECT_EQ(Inode(row.file), inode) << "not even rewritten: " << row.source;
  }
  EXPECT_TRUE(Executable("MAX/caldern"));
}

TEST_F(CopyInstallFileTest, FailuresEndTheProgramAndKeepTheEarlierFile) {
  struct Row {
    const char* what;
    dos::Operation operation;
    int host_errno;
    int status;
    std::string_view destination;
    std::string_view place;
  };
  const Row rows[] = {
      {"a disk that fills up", dos::Operation::kWrite, ENOSPC, 101, "C:\\MAX\\caldern",
       "C:\\MAX\\caldern"},
      {"a read error", dos::Operation::kRead, EIO, 100, "C:\\MAX\\caldern",
       "C:\\DELIVERY\\caldern"},
      {"a destination that cannot be created", dos::Operation::kCreate, EACCES, 5,
       "C:\\MAX\\caldern", "C:\\MAX\\caldern"},
      {"a missing destination directory", dos::Operation::kStat, 0, 3,
       "C:\\NOMAX\\caldern", "C:\\NOMAX\\caldern"},
  };
  for (const Row& row : rows) {
    Put("DELIVERY/caldern", kProgram, true);
    Put("MAX/caldern", "earlier", false);
    if (row.host_errno != 0) dos::InjectFault(row.operation, row.host_errno);
    const platform::ProgramEnded ended =
        EndOf([&] { CopyInstallFile("caldern", row.destination); });
    dos::ClearFaults();
    EXPECT_EQ(ended.status, row.status) << row.what;
    EXPECT_NE(ended.report.find(row.place), std::string::npos)
        << row.what << ": " << ended.report;
    EXPECT_EQ(C("MAX/caldern"), "earlier") << row.what;
    EXPECT_FALSE(Executable("MAX/caldern")) << row.what;
    EXPECT_EQ(C("DELIVERY/caldern"), kProgram) << row.what;
    // No temporary copy is left beside it.
    const auto entries =
        std::filesystem::directory_iterator(drives_.HostPath('C', "MAX"));
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1) << row.what;
  }
  EXPECT_FALSE(Exists("NOMAX"));
}

}  // namespace
}  // namespace installer_test
