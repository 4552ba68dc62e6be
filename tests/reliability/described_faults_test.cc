// The faults the sysop meets, each aimed at one operation of one action and
// each ending as the program ends it: a German message on the tools' row,
// or the run-time error report naming the error and its DOS place, with
// every file whole or untouched.
#include <errno.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "tests/reliability/reliability_scene.h"

namespace reliability {
namespace {
namespace dos = platform::dos;
namespace headless = platform::headless;
using namespace platform::literals;

// The tools' row 21 inside the menu's window, from its column 3.
std::string ToolsRow(size_t length) {
  return headless::RowText(22, 4, 3 + static_cast<int>(length));
}

// An area block as the import writes it for the scene's CD.
std::string Block(int number, const std::string& info, const std::string& download) {
  return "Area " + std::to_string(number) +
         "\r\n         FileAccess      NORMAL\r\n\r\n         FileInfo        " + info +
         "\r\n         FileList        C:\\!MAXFILE\\" + std::to_string(number) +
         "\\FILES.BBS\r\n         Download        " + download +
         "\r\n         Upload          C:\\MAX\\UPLOAD\\\r\nEnd Area\r\n\r\n";
}

class DescribedFaults : public Scene {
 protected:
  DescribedFaults() {
    LayBbs();
    LayCd();
  }
  // Aims a fault at the n-th call of its kind once the menu waits.
  void AimAtMenu(dos::Operation operation, int host_errno, int skip,
                 long short_bytes = -1) {
    arm_at_menu_ = [=] { dos::InjectFault(operation, host_errno, skip, short_bytes); };
  }
  std::string C(const std::string& path) const { return drives_.ReadFile('C', path); }
  bool Exists(char drive, const std::string& path) const {
    return drives_.Exists(drive, path);
  }

  const std::string files_bbs_ = "TOOL.ZIP   Ein Werkzeug\r\n";
};

// ---- A disk that fills up ------------------------------------------------

// The copy meets a full disk in its first block: the sysop is told,
// the short copy goes, no line is added and FB is not run.
TEST_F(DescribedFaults, FullDiskDuringTheUploadsCopy) {
  // While the upload waits for ENTER after its message.
  AimAtMenu(dos::Operation::kWrite, ENOSPC, /*skip=*/0, /*short_bytes=*/100);
  Outcome outcome = RunCaldern(UploadAnswers);
  ASSERT_EQ(outcome.kind, Outcome::kWaiting) << outcome;
  const std::string message =
      "Ziellaufwerk voll! Unvollständige Kopie gelöscht! <ENTER> für weiter..."_cp;
  EXPECT_EQ(ToolsRow(message.size()), message);
  EXPECT_FALSE(Exists('C', "MAX/FILE/TOOLS/UPLOAD.ZIP")) << "the short copy stays";

  // And after it: no line added, FB not run, the menu back.
  AimAtMenu(dos::Operation::kWrite, ENOSPC, /*skip=*/0, /*short_bytes=*/100);
  outcome = RunCaldern([] {
    UploadAnswers();
    headless::Line("");
    headless::Keys("0");
  });
  EXPECT_EQ(outcome.kind, Outcome::kEnded) << outcome;
  EXPECT_FALSE(Exists('C', "MAX/FILE/TOOLS/UPLOAD.ZIP"));
  EXPECT_EQ(C("MAX/FILE/TOOLS/FILES.BBS"), files_bbs_);
  EXPECT_EQ(headless::Suspensions(), 0) << "FB ran after a failed copy";
}

TEST_F(DescribedFaults, FullDiskDuringAnAreaBlock) {
  struct Row {
    int skip;  // writes before: cdfiles.dat's lines (one write), the journal's
               // hint and plan, then copy, block, copy, block ...
    std::string kept;
    const char* what;
  };
  const Row rows[] = {
      {4, "", "the first block"},
      {6, Block(20, "CD1\\", "F:\\"), "the second block, after the second area's copy"},
  };
  for (const Row& row : rows) {
    drives_.WriteFile('C', "MAX/filearea.ctl", std::string(kFileAreaCtl));
    std::filesystem::remove_all(drives_.HostPath('C', "!MAXFILE"));
    drives_.MakeDirectory('C', "!MAXFILE");
    AimAtMenu(dos::Operation::kWrite, ENOSPC, row.skip, /*short_bytes=*/40);
    const Outcome outcome = RunCaldern(ImportAnswers);
    EXPECT_EQ(outcome.report, "Runtime error 101 at Write C:\\MAX\\filearea.ctl")
        << row.what;
    EXPECT_EQ(C("MAX/filearea.ctl"), std::string(kFileAreaCtl) + row.kept)
        << row.what << ": filearea.ctl ends with whole blocks";
  }
}

TEST_F(DescribedFaults, FullDiskDuringAFileListLine) {
  // The upload's copy takes one write; the second is the FILES.BBS line.
  AimAtMenu(dos::Operation::kWrite, ENOSPC, /*skip=*/1, /*short_bytes=*/10);
  const Outcome outcome = RunCaldern(UploadAnswers);
  EXPECT_EQ(outcome.report, "Runtime error 101 at Write C:\\MAX\\FILE\\TOOLS\\FILES.BBS");
  EXPECT_EQ(C("MAX/FILE/TOOLS/FILES.BBS"), files_bbs_) << "no half line";
  EXPECT_EQ(C("MAX/FILE/TOOLS/UPLOAD.ZIP"), std::string(2500, 'u'));
}

TEST_F(DescribedFaults, FullDiskDuringTheParameterFile) {
  std::filesystem::remove(drives_.HostPath('C', "MAX/CALDERN.PAR"));
  arm_ = [] { dos::InjectFault(dos::Operation::kWrite, ENOSPC, 0, 12); };
  const Outcome outcome = RunCaldern(SetupAnswers);
  EXPECT_EQ(outcome.report, "Runtime error 101 at Write C:\\MAX\\CALDERN.PAR");
  EXPECT_FALSE(Exists('C', "MAX/CALDERN.PAR")) << "no half parameter file";
  ExpectFilesSound("a full disk under CALDERN.PAR");  // no temporary file either
}

// ---- A read-only target, a vanished directory, a locked file ------------

TEST_F(DescribedFaults, ReadOnlyFloppyEndsTheDownload) {
  AimAtMenu(dos::Operation::kCreate, EROFS, 0);
  const Outcome outcome = RunCaldern(DownloadAnswers);
  EXPECT_EQ(outcome.report, "Runtime error 5 at Create A:\\TOOL.ZIP");
  EXPECT_FALSE(Exists('A', "TOOL.ZIP"));
}

// The sysop's SILT (here a stand-in) removes a directory while CALDERN
// waits at its menu; the next action meets it gone.
class VanishedDirectory : public DescribedFaults {
 protected:
  void VanishOnSilt(const std::string& relative) {
    const std::string script = drives_.Top() + "/vanish";
    std::ofstream(script) << "#!/bin/sh\nrm -rf '" << drives_.HostPath('C', relative)
                          << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    setenv("COMSPEC", script.c_str(), 1);
  }
};

TEST_F(VanishedDirectory, CdListDirGoneDuringTheImport) {
  VanishOnSilt("!MAXFILE");
  const Outcome outcome = RunCaldern([] {
    headless::Keys("9");
    ImportAnswers();
  });
  EXPECT_EQ(outcome.report, "Runtime error 3 at ChDir C:\\!MAXFILE");
  // An area's directory is made before its block is written, so no block
  // points at a list directory that is not there.
  EXPECT_EQ(C("MAX/filearea.ctl"), std::string(kFileAreaCtl));
}

// The upload looks at the area's directory before it copies: gone, it is
// told on row 21, the area asked again, and ESC goes back to the menu.
TEST_F(VanishedDirectory, AreaDirectoryGoneBeforeTheUpload) {
  VanishOnSilt("MAX/FILE/TOOLS");
  const Outcome outcome = RunCaldern([] {
    headless::Keys("9");
    UploadAnswers();
    headless::Line("");      // ENTER after the message
    headless::Keys("\x1b");  // the area asked again: left
    headless::Keys("0");
  });
  EXPECT_EQ(outcome.kind, Outcome::kEnded) << outcome;
  EXPECT_FALSE(Exists('C', "MAX/FILE/TOOLS"));
  EXPECT_EQ(headless::Suspensions(), 1) << "SILT ran, FB did not";
}

TEST_F(VanishedDirectory, StartDirectoryGoneBeforeTheEnd) {
  drives_.MakeDirectory('C', "MAX/TEMP");
  VanishOnSilt("MAX");
  const Outcome outcome = RunCaldern([] {
    headless::Keys("9");
    headless::Keys("0");
  });
  EXPECT_EQ(outcome.report, "Runtime error 3 at ChDir C:\\MAX");
}

TEST_F(DescribedFaults, LockedFilesAgainstReading) {
  struct Row {
    int skip;  // opens once the menu waits: the source's test, filearea.ctl,
               // the list's test, the source, FILES.BBS
    const char* report;
    const char* what;
  };
  const Row rows[] = {
      {0, "", "the upload's source at its question: told as missing, asked again"},
      {1, "Runtime error 5 at Open C:\\MAX\\filearea.ctl", "filearea.ctl"},
      {2, "", "FILES.BBS before the copy: told as read-only, nothing copied, no FB"},
      {3, "", "the upload's source at the copy: the copy's message, no line, no FB"},
      {4, "Runtime error 5 at Open C:\\MAX\\FILE\\TOOLS\\FILES.BBS",
       "FILES.BBS: reported, not created anew over the sysop's list"},
  };
  for (const Row& row : rows) {
    drives_.WriteFile('C', "MAX/FILE/TOOLS/FILES.BBS", files_bbs_);
    std::filesystem::remove(drives_.HostPath('C', "MAX/FILE/TOOLS/UPLOAD.ZIP"));
    AimAtMenu(dos::Operation::kOpen, EACCES, row.skip);
    const Outcome outcome = RunCaldern([] {
      UploadAnswers();
      headless::Line("");      // ENTER after the message
      headless::Keys("\x1b");  // leaves the question asked again, else no choice
      headless::Keys("0");
    });
    EXPECT_EQ(outcome.report, row.report) << row.what;
    EXPECT_EQ(C("MAX/FILE/TOOLS/FILES.BBS"), files_bbs_) << row.what;
    if (row.report[0] == '\0') {
      EXPECT_FALSE(Exists('C', "MAX/FILE/TOOLS/UPLOAD.ZIP")) << row.what;
      EXPECT_EQ(headless::Suspensions(), 0) << row.what << ": FB ran";
    }
  }
}

// A locked "CALDERN.PAR" counts as missing, but the set-up would then write
// over the sysop's settings: the start ends with the report instead, before
// any screen is asked.
TEST_F(DescribedFaults, LockedParameterFileIsReportedNotWrittenOver) {
  arm_ = [] {
    dos::InjectFault(dos::Operation::kOpen, EACCES, 0);
    dos::InjectFault(dos::Operation::kOpen, EACCES, 0);
  };
  const Outcome outcome = RunCaldern([] { headless::Line("dos"); });
  EXPECT_EQ(outcome.report, "Runtime error 5 at Open C:\\MAX\\CALDERN.PAR");
  EXPECT_EQ(C("MAX/CALDERN.PAR"), std::string(kParameterFile));
  EXPECT_FALSE(headless::ScriptUsedUp()) << "the set-up screen asked";
}

}  // namespace
}  // namespace reliability
