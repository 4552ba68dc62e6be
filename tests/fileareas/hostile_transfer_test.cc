// The download and the upload against hostile files: links that lead off a
// drive, a link in the BBS's own tree, and a full disk over an older file.
#include <errno.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fileareas/copy_file.h"
#include "fileareas/local_download.h"
#include "fileareas/local_upload.h"
#include "tests/fileareas/area_scenario.h"

namespace fileareas {
namespace {
namespace dos = platform::dos;
namespace headless = platform::headless;
namespace fs = std::filesystem;

const char kFileAreaCtl[] =
    "Area 5\r\n"
    "         FileInfo        Werkzeuge\r\n"
    "         Download        C:\\MAX\\FILE\\TOOLS\\\r\n"
    "End Area\r\n";

class HostileTransferTest : public AreaScenario {
 protected:
  HostileTransferTest() {
    host_file_ = drives_.Top() + "/host-file";
    std::ofstream(host_file_) << "a host file";
    fs::create_directory(drives_.Top() + "/storage");
    std::ofstream(drives_.Top() + "/storage/EXTERN.ZIP") << "kept on other storage";
    drives_.WriteFile('C', "MAX/filearea.ctl", kFileAreaCtl);
    drives_.WriteFile('C', "MAX/FILE/TOOLS/TOOL.ZIP", "tool");
    drives_.WriteFile('F', "NEU.ZIP", "a new upload");
    // The BBS's own drive follows its links; the floppy's are not trusted.
    dos::TrustDrive('C');
  }
  void Link(const std::string& to, char drive, const char* name) {
    ASSERT_EQ(symlink(to.c_str(), drives_.HostPath(drive, name).c_str()), 0) << name;
  }
  static void Download(const char* area, const char* name, const char* target) {
    headless::Line(area);
    headless::Line(name);
    headless::Line(target);
  }
  std::string HostFile() const { return drives_.ReadFile('F', "../host-file"); }

  std::string host_file_;
};

TEST_F(HostileTransferTest, ALinkOffTheDriveIsNeverWrittenThroughNorCopied) {
  // The floppy's file of the download's name leads to a host file: told,
  // and the target asked again.
  Link(host_file_, 'F', "TOOL.ZIP");
  Download("C:\\MAX\\FILE\\TOOLS", "TOOL.ZIP", "F:");
  headless::Keys("\x1b");
  EXPECT_EQ(LocalDownload(), CopyResult::kLeft);
  EXPECT_EQ(PromptRow(23), "\"F:\\TOOL.ZIP\" ist keine");
  EXPECT_EQ(HostFile(), "a host file");
  StartConsole();

  // An area's file that is a link, as the upload's target.
  Link(host_file_, 'C', "MAX/FILE/TOOLS/NEU.ZIP");
  headless::Line("F:\\NEU.ZIP");
  headless::Line("Neu");
  headless::Line("5");
  EXPECT_EQ(EndOf([] { LocalUpload(); }).report,
            "Runtime error 5 at Create C:\\MAX\\FILE\\TOOLS\\NEU.ZIP");
  EXPECT_EQ(HostFile(), "a host file");
  EXPECT_FALSE(drives_.Exists('C', "MAX/FILE/TOOLS/FILES.BBS")) << "nothing listed";
  StartConsole();

  // A floppy file that leads to a host file is no file to copy from: the
  // question comes again, and ESC leaves with nothing copied.
  fs::remove(drives_.HostPath('C', "MAX/FILE/TOOLS/NEU.ZIP"));
  Link(host_file_, 'F', "PASSWD.ZIP");
  Download("F:\\", "PASSWD.ZIP", "");
  headless::Keys("\x1b");
  LocalDownload();
  EXPECT_FALSE(drives_.Exists('C', "MAX/FILE/TOOLS/PASSWD.ZIP"));
}

TEST_F(HostileTransferTest, TheBbsTreesLinkToOtherStorageIsFollowed) {
  Link(drives_.Top() + "/storage", 'C', "MAX/FILE/EXTERN");
  Download("C:\\MAX\\FILE\\EXTERN", "EXTERN.ZIP", "F:");
  LocalDownload();
  EXPECT_EQ(drives_.ReadFile('F', "EXTERN.ZIP"), "kept on other storage");
}

TEST_F(HostileTransferTest, AFullDiskKeepsTheOlderFileOfTheName) {
  drives_.WriteFile('F', "TOOL.ZIP", "the floppy's older TOOL.ZIP");
  drives_.WriteFile('C', "MAX/FILE/TOOLS/TOOL.ZIP", std::string(5000, 't'));
  dos::InjectFault(dos::Operation::kWrite, ENOSPC, /*skip=*/0, /*short_bytes=*/10);
  Download("C:\\MAX\\FILE\\TOOLS", "TOOL.ZIP", "F:");
  headless::Keys("J");  // the older file may be replaced
  headless::Line("");   // ENTER after the full disk's message
  LocalDownload();
  EXPECT_TRUE(headless::ScriptUsedUp()) << "the full disk's message waited for ENTER";
  EXPECT_EQ(drives_.ReadFile('F', "TOOL.ZIP"), "the floppy's older TOOL.ZIP");

  drives_.WriteFile('C', "MAX/FILE/TOOLS/NEU.ZIP", "the area's older NEU.ZIP");
  drives_.WriteFile('C', "MAX/FILE/TOOLS/FILES.BBS", "NEU.ZIP     Alt\r\n");
  drives_.WriteFile('F', "NEU.ZIP", std::string(5000, 'n'));
  dos::InjectFault(dos::Operation::kWrite, ENOSPC, /*skip=*/0, /*short_bytes=*/10);
  headless::Line("F:\\NEU.ZIP");
  headless::Line("Neu");
  headless::Line("5");
  headless::Line("");
  EXPECT_EQ(LocalUpload(), CopyResult::kTargetFull);
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/TOOLS/NEU.ZIP"), "the area's older NEU.ZIP");
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/TOOLS/FILES.BBS"), "NEU.ZIP     Alt\r\n");
}

}  // namespace
}  // namespace fileareas
