// The import while another CALDERN holds cdfiles.dat: the waiting line, ESC
// that leaves with nothing written, and the import once the lock is free.
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "fileareas/bbs_layout.h"
#include "fileareas/cd_areas.h"
#include "fileareas/cd_scan.h"
#include "platform/console/backend.h"
#include "platform/text/cp437.h"
#include "tests/fileareas/area_scenario.h"
#include "tests/support/lock_waits.h"

namespace fileareas {
namespace {
namespace dos = platform::dos;
namespace headless = platform::headless;
using namespace platform::literals;

class ImportLockTest : public AreaScenario {
 protected:
  ImportLockTest() {
    drives_.WriteFile('C', "MAX/filearea.ctl", "Area 1\r\nEnd Area\r\n");
    drives_.WriteFile('C', "MAX/cdfiles.dat", "F:\\OTHER\\\r\n");  // the other's scan
    drives_.WriteFile('F', "GAMES/FILES.BBS", "DOOM.ZIP  Spiel\r\n");
  }
};

TEST_F(ImportLockTest, ASecondImportWaitsAndEscapeLeaves) {
  dos::File other;  // the other CALDERN's import
  ASSERT_EQ(dos::OpenReadWrite(BbsControlFile("cdfiles.dat"), &other), dos::kOk);
  ASSERT_EQ(dos::LockFile(other, false), dos::kOk);

  headless::Line("f");
  headless::Keys("x\x1b");  // a key typed while waiting is passed over
  EXPECT_FALSE(ImportCdRom().made);
  EXPECT_TRUE(headless::ScriptUsedUp());
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\OTHER\\\r\n") << "the other's list untouched";
  EXPECT_EQ(C("MAX/filearea.ctl"), "Area 1\r\nEnd Area\r\n");
  const std::string line =
      "cdfiles.dat schreibt gerade ein anderes CALDERN. Ich warte... ESC = zurück"_cp;
  EXPECT_EQ(PromptRow(line.size()), line);

  // Once the other import is done, this one scans and makes its area.
  dos::Close(other);
  headless::Line("f");
  headless::Line("20");
  headless::Line("cd1");
  headless::Line("");
  headless::Line("C:\\MAX\\UPLOAD\\");
  headless::Line("");
  EXPECT_TRUE(ImportCdRom().made);
  EXPECT_EQ(C("MAX/cdfiles.dat"), "F:\\GAMES\\\r\n");
  EXPECT_NE(C("MAX/filearea.ctl").find("Area 20\r\n"), std::string::npos);
}

// caldern-areas at a shell has no screen to say it waits on: the scan waits
// for the other import in silence and goes on once it is done.
TEST_F(ImportLockTest, WithoutAConsoleTheScanWaitsInSilence) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t waiting = getpid();
  const pid_t other = fork();
  if (other == 0) {  // the other import, done once the scan waits for it
    dos::File held;
    if (dos::OpenReadWrite(BbsControlFile("cdfiles.dat"), &held) != dos::kOk ||
        dos::LockFile(held, false) != dos::kOk)
      _exit(1);
    if (write(ready[1], "x", 1) != 1) _exit(1);
    _exit(test_support::AwaitLockWait(waiting) ? 0 : 1);
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  platform::console::InstallBackend(nullptr);
  EXPECT_TRUE(StartScanList());
  EndScanList();
  StartConsole();
  int status = 0;
  waitpid(other, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(C("MAX/cdfiles.dat"), "") << "emptied once the other was done";
  close(ready[0]);
  close(ready[1]);
}

// filearea.ctl held by another writer of ours (an undo, caldern-areas's
// import) once the answers are given: the same line and the same way out,
// with nothing of the import written.
TEST_F(ImportLockTest, AHeldFileAreaCtlIsWaitedForOnScreenAndEscapeLeaves) {
  dos::File other;
  ASSERT_EQ(dos::OpenReadWrite(BbsControlFile("filearea.ctl"), &other), dos::kOk);
  ASSERT_EQ(dos::LockFile(other, false), dos::kOk);
  for (const char* line : {"f", "20", "cd1", "", "C:\\MAX\\UPLOAD\\"})
    headless::Line(line);
  headless::Keys("\x1b");
  const ImportReport report = ImportCdRom();
  EXPECT_FALSE(report.made);
  EXPECT_TRUE(report.refusal.empty());
  EXPECT_TRUE(headless::ScriptUsedUp());
  const std::string line =
      "filearea.ctl schreibt gerade ein anderes CALDERN. Ich warte... ESC = zurück"_cp;
  EXPECT_EQ(PromptRow(line.size()), line);
  EXPECT_EQ(C("MAX/filearea.ctl"), "Area 1\r\nEnd Area\r\n");
  EXPECT_FALSE(drives_.Exists('C', "!MAXFILE/20"));
  EXPECT_FALSE(drives_.Exists('C', "!MAXFILE/IMPORT.JNL"));
}

}  // namespace
}  // namespace fileareas
