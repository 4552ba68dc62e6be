// Every file and directory operation of a tool's run made to fail in turn:
// the first call of its kind, then the second, and so on until the run no
// longer meets the fault. After each way out the run has ended in one of
// the program's own ways (normally, with a German message shown, or with a
// run-time error report naming a DOS error and its place) and every file is
// whole or untouched: filearea.ctl ends with whole blocks, FILES.BBS and
// cdfiles.dat with whole lines, copies and "CALDERN.PAR" old or new.
#include <errno.h>

#include <string>
#include <vector>

#include "fileareas/local_download.h"
#include "fileareas/local_upload.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "tests/reliability/reliability_scene.h"

namespace reliability {
namespace {
namespace dos = platform::dos;
namespace headless = platform::headless;

struct Fault {
  dos::Operation operation;
  int host_errno;
  long short_bytes;  // a write fault with ENOSPC: the bytes the disk still takes
  const char* what;
};

const Fault kFaults[] = {
    {dos::Operation::kWrite, ENOSPC, 0, "a full disk"},
    {dos::Operation::kWrite, ENOSPC, 7, "a disk that fills up inside a write"},
    {dos::Operation::kWrite, EIO, -1, "a write error"},
    {dos::Operation::kCreate, EROFS, -1, "a read-only disk"},
    {dos::Operation::kCreate, ENOSPC, -1, "no room for one more file"},
    {dos::Operation::kOpen, EACCES, -1, "a file locked against reading"},
    {dos::Operation::kRead, EIO, -1, "a read error"},
    {dos::Operation::kClose, EIO, -1, "a close that fails"},
    {dos::Operation::kMakeDirectory, EROFS, -1, "a directory on a read-only disk"},
    {dos::Operation::kChangeDirectory, ENOENT, -1, "a directory that vanished"},
    {dos::Operation::kSearch, EACCES, -1, "a directory that cannot be read"},
    {dos::Operation::kRename, EIO, -1, "a rename that fails"},
    {dos::Operation::kStat, EACCES, -1, "a name that cannot be looked at"},
    {dos::Operation::kTruncate, EIO, -1, "a file that cannot be cut back"},
};

class FaultSweep : public Scene {
 protected:
  // Runs the scripted run once without faults (it must end normally) and
  // then with each fault at every call of its kind in turn.
  void Sweep(const std::function<Outcome()>& run,
             const std::vector<std::string>& made_directories) {
    const Outcome sound = run();
    ASSERT_EQ(sound.kind, Outcome::kEnded) << "without faults: " << sound;
    ASSERT_EQ(sound.status, 0);
    TakeBaseline();
    Restore(made_directories);

    for (const Fault& fault : kFaults) {
      int call = 0;
      for (;; ++call) {
        ASSERT_LT(call, 500) << fault.what << ": the run never stops meeting the fault";
        arm_ = [&] {
          dos::InjectFault(fault.operation, fault.host_errno, call, fault.short_bytes);
        };
        const Outcome outcome = run();
        arm_ = nullptr;
        const bool met = !dos::FaultsPending();
        dos::ClearFaults();
        const std::string when =
            std::string(fault.what) + " at call " + std::to_string(call) + " of its kind";
        EXPECT_NE(outcome.kind, Outcome::kWaiting) << when << ": " << outcome;
        if (outcome.kind == Outcome::kEnded) {
          EXPECT_EQ(outcome.status, 0) << when;
        }
        ExpectSoundReport(outcome, when);
        ExpectFilesSound(when);
        Restore(made_directories);
        if (!met) break;
        if (::testing::Test::HasFailure()) return;  // one broken call is enough to show
      }
      calls_tried_ += call;
    }
    EXPECT_GT(calls_tried_, 0);
    RecordProperty("failing_calls_tried", calls_tried_);
  }

  int calls_tried_ = 0;
};

TEST_F(FaultSweep, CdRomImport) {
  LayBbs();
  LayCd();
  Track('C', "MAX/filearea.ctl", Shape::kBlocks);
  Track('C', "MAX/cdfiles.dat", Shape::kLines);
  const std::vector<std::string> lists = {drives_.ReadFile('F', "FILES.BBS"),
                                          drives_.ReadFile('F', "GAMES/FILES.BBS"),
                                          drives_.ReadFile('F', "GAMES/DOS/FILES.BBS")};
  for (const char* area : {"20", "21", "22"})
    Track('C', std::string("!MAXFILE/") + area + "/FILES.BBS", Shape::kWhole, lists);
  Track('C', "MAX/CALDERN.PAR", Shape::kParameters);
  Sweep(
      [this] {
        return RunCaldern([] {
          ImportAnswers();
          headless::Line("");  // ENTER after a copy's message, else no choice
          headless::Keys("0");
        });
      },
      {"!MAXFILE/20", "!MAXFILE/21", "!MAXFILE/22"});
}

TEST_F(FaultSweep, LocalUpload) {
  LayBbs();
  LayCd();
  Track('C', "MAX/FILE/TOOLS/FILES.BBS", Shape::kLines);
  Track('C', "MAX/FILE/TOOLS/UPLOAD.ZIP", Shape::kWhole);
  Track('C', "MAX/CALDERN.PAR", Shape::kParameters);
  Sweep(
      [this] {
        return RunCaldern([] {
          UploadAnswers();
          headless::Line("");      // ENTER after a message
          headless::Keys("\x1b");  // leaves a question asked again
          headless::Keys("0");
        });
      },
      {});
}

TEST_F(FaultSweep, LocalDownload) {
  LayBbs();
  Track('A', "TOOL.ZIP", Shape::kWhole);
  Track('C', "MAX/CALDERN.PAR", Shape::kParameters);
  Sweep(
      [this] {
        return RunCaldern([] {
          DownloadAnswers();
          headless::Line("");      // ENTER after a message
          headless::Keys("\x1b");  // leaves a question asked again
          headless::Keys("0");
        });
      },
      {});
}

TEST_F(FaultSweep, SetupWritesTheParameterFile) {
  LayBbs(/*with_parameter_file=*/false);
  std::filesystem::remove(drives_.HostPath('C', "!MAXFILE"));
  Track('C', "MAX/CALDERN.PAR", Shape::kParameters);
  Sweep(
      [this] {
        return RunCaldern([] {
          SetupAnswers();
          headless::Line("");  // after "gibt es bereits", else no choice
          headless::Keys("0");
        });
      },
      {"!MAXFILE"});
}

TEST_F(FaultSweep, InstallerReplacesAnEarlierInstallation) {
  LayBbs();
  drives_.WriteFile('C', "MAX/caldern", "the earlier program");
  drives_.WriteFile('C', "DELIVER/caldern", std::string(5000, 'P'));
  std::filesystem::remove(drives_.HostPath('C', "!MAXFILE"));
  Track('C', "MAX/CALDERN.PAR", Shape::kWhole);
  Track('C', "MAX/caldern", Shape::kWhole);
  Sweep(
      [this] {
        return RunCaldinst([] {
          SetupAnswers();
          headless::Line("");  // after "gibt es bereits", or the closing ENTER
          headless::Line("");
        });
      },
      {"!MAXFILE"});
}

}  // namespace
}  // namespace reliability
