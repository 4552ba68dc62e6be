// The download, the upload and the import against hostile files: links
// that lead off a drive (refused, told as such, never written through),
// links in the BBS's own tree (followed wherever they lead), link loops, and
// a full disk over an older file.
#include <errno.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fileareas/cd_areas.h"
#include "fileareas/copy_file.h"
#include "fileareas/local_download.h"
#include "fileareas/local_upload.h"
#include "platform/text/cp437.h"
#include "tests/fileareas/area_scenario.h"

namespace fileareas {
namespace {
namespace dos = platform::dos;
namespace headless = platform::headless;
namespace fs = std::filesystem;
using namespace platform::literals;

const char kFileAreaCtl[] =
    "Area 5\r\n"
    "         FileInfo        Werkzeuge\r\n"
    "         Download        C:\\MAX\\FILE\\TOOLS\\\r\n"
    "End Area\r\n"
    "\r\n"
    "Area 7\r\n"
    "         FileInfo        Auf anderem Speicher\r\n"
    "         Download        C:\\MAX\\FILE\\EXTERN\\\r\n"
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
  std::string Storage(const char* name) const {
    std::ifstream file(drives_.Top() + "/storage/" + name);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // The download's answers up to the one that is refused, ESC at its
  // message: what the row said then.
  std::string Refused(std::initializer_list<const char*> answers) {
    for (const char* answer : answers) headless::Line(answer);
    headless::Keys("\x1b");
    LocalDownload();
    EXPECT_TRUE(headless::ScriptUsedUp());
    return PromptRow(75);
  }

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
  // A name there in another case than typed.
  std::ofstream(drives_.Top() + "/storage/readme.txt") << "read me";
  Download("C:\\MAX\\FILE\\EXTERN", "README.TXT", "F:");
  LocalDownload();
  EXPECT_EQ(drives_.ReadFile('F', "README.TXT"), "read me");
  // A file that is itself a link off the drive.
  Link(host_file_, 'C', "MAX/FILE/TOOLS/HOST.TXT");
  Download("C:\\MAX\\FILE\\TOOLS", "HOST.TXT", "F:");
  LocalDownload();
  EXPECT_EQ(drives_.ReadFile('F', "HOST.TXT"), "a host file");
  // The upload into the area whose directory is the link, its list there.
  headless::Line("F:\\NEU.ZIP");
  headless::Line("Neu");
  headless::Line("7");
  LocalUpload();
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(Storage("NEU.ZIP"), "a new upload");
  EXPECT_NE(Storage("FILES.BBS").find("NEU.ZIP"), std::string::npos);
}

TEST_F(HostileTransferTest, TheImportWritesItsListsThroughTheBbsTreesLink) {
  fs::remove(drives_.HostPath('C', "!MAXFILE"));
  Link(drives_.Top() + "/storage", 'C', "!MAXFILE");
  drives_.WriteFile('F', "GAMES/files.bbs", "DOOM.ZIP  Spiel\r\n");
  for (const char* answer : {"F", "20", "cd1", "", "C:\\MAX\\UPLOAD\\", ""})
    headless::Line(answer);
  ImportCdRom();
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(Storage("20/FILES.BBS"), "DOOM.ZIP  Spiel\r\n");
  EXPECT_NE(C("MAX/filearea.ctl").find("FileList        C:\\!MAXFILE\\20\\FILES.BBS"),
            std::string::npos);
}

// On the floppy (not trusted) a link off the drive is named as such: a
// directory, a file, and a target that leads into the BBS's tree, which
// nothing is written into.
TEST_F(HostileTransferTest, ALinkOffAnUntrustedDriveIsToldAsOne) {
  Link(drives_.Top() + "/storage", 'F', "AUSWEG");
  Link(host_file_, 'F', "PASSWD.ZIP");
  Link(drives_.HostPath('C', "MAX/FILE/TOOLS"), 'F', "INS");
  const std::string hinaus = "\" führt aus dem Laufwerk hinaus! <ENTER> für weiter..."_cp;
  struct Row {
    std::initializer_list<const char*> answers;
    std::string told;
  } rows[] = {
      {{"F:\\AUSWEG"}, "\"F:\\AUSWEG" + hinaus},
      {{"F:\\", "PASSWD.ZIP"}, "\"PASSWD.ZIP" + hinaus},
      {{"C:\\MAX\\FILE\\TOOLS", "TOOL.ZIP", "F:\\INS"}, "\"F:\\INS" + hinaus},
  };
  for (const Row& row : rows)
    EXPECT_EQ(Refused(row.answers).substr(0, row.told.size()), row.told);
  EXPECT_FALSE(drives_.Exists('F', "TOOL.ZIP"));
  EXPECT_EQ(std::distance(fs::directory_iterator(drives_.HostPath('C', "MAX/FILE/TOOLS")),
                          fs::directory_iterator()),
            1)
      << "nothing written into the BBS's tree through the floppy's link";
  // The upload's source on the floppy, too.
  headless::Line("F:\\PASSWD.ZIP");
  headless::Keys("\x1b");
  LocalUpload();
  EXPECT_EQ(PromptRow(75).substr(0, 14 + hinaus.size()), "\"F:\\PASSWD.ZIP" + hinaus);
}

// A link loop in the BBS's tree, as a directory and as a file, is a message
// at the question, never the program's end.
TEST_F(HostileTransferTest, ALinkLoopInTheBbsTreeIsAMessage) {
  Link("LOOP", 'C', "MAX/FILE/LOOP");
  Link("LOOP.ZIP", 'C', "MAX/FILE/TOOLS/LOOP.ZIP");
  EXPECT_NE(Refused({"C:\\MAX\\FILE\\LOOP"}).find("gibt es nicht!"), std::string::npos);
  EXPECT_NE(Refused({"C:\\MAX\\FILE\\TOOLS", "LOOP.ZIP"}).find("gibt es nicht!"),
            std::string::npos);
  headless::Line("F:\\NEU.ZIP");
  headless::Line("Neu");
  headless::Line("5");
  LocalUpload();
  EXPECT_EQ(C("MAX/FILE/TOOLS/NEU.ZIP"), "a new upload") << "the loop stands beside it";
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
