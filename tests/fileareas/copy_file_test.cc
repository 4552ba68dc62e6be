// CopyFile and what it returns, on real files of a temporary drive tree.
#include <errno.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "fileareas/copy_file.h"
#include "platform/text/cp437.h"
#include "tests/fileareas/area_scenario.h"

namespace fileareas {
namespace {
namespace dos = platform::dos;
namespace headless = platform::headless;
using namespace platform::literals;
namespace fs = std::filesystem;

class CopyFileTest : public AreaScenario {};

std::string Bytes(size_t count) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 7 + i / 256);
  return bytes;
}

TEST_F(CopyFileTest, EmptySourceGivesEmptyTargetReplacingAnOldOne) {
  drives_.WriteFile('C', "EMPTY.ZIP", "");
  drives_.WriteFile('F', "EMPTY.ZIP", "an older file of that name");
  EXPECT_EQ(CopyFile("C:\\EMPTY.ZIP", "F:\\EMPTY.ZIP").result, CopyResult::kCopied);
  EXPECT_TRUE(drives_.Exists('F', "EMPTY.ZIP"));
  EXPECT_EQ(drives_.ReadFile('F', "EMPTY.ZIP"), "");
}

// The content arrives whole by either way of copying: the kernel's copy,
// and reads and writes of 128 KB where the kernel will not (here because a
// read fault waits that never comes). Sizes around the block's edges.
TEST_F(CopyFileTest, CopiesEveryByteByEitherWay) {
  constexpr size_t kBlock = size_t{128} << 10;
  for (const bool kernel : {true, false})
    for (const size_t size : {size_t{1}, size_t{2049}, kBlock, 3 * kBlock + 7}) {
      SCOPED_TRACE(std::string(kernel ? "kernel copy, " : "reads and writes, ") +
                   std::to_string(size) + " bytes");
      const std::string bytes = Bytes(size);
      drives_.WriteFile('C', "SRC.BIN", bytes);
      dos::ClearFaults();
      if (!kernel) dos::InjectFault(dos::Operation::kRead, EIO, /*skip=*/1000);
      EXPECT_EQ(CopyFile("C:\\SRC.BIN", "F:\\DST.BIN").result, CopyResult::kCopied);
      EXPECT_EQ(drives_.ReadFile('F', "DST.BIN"), bytes);
    }
}

// The read that finds the source's end is checked too: a failure there is
// a read error, not a whole copy.
TEST_F(CopyFileTest, AFailingLastReadIsAReadError) {
  drives_.WriteFile('C', "SRC.BIN", Bytes(2049));
  dos::InjectFault(dos::Operation::kRead, EIO, /*skip=*/1);
  const platform::ProgramEnded ended =
      EndOf([] { CopyFile("C:\\SRC.BIN", "F:\\DST2.BIN"); });
  EXPECT_EQ(ended.status, 100);
  EXPECT_EQ(ended.report, "Runtime error 100 at Read C:\\SRC.BIN");
  EXPECT_FALSE(drives_.Exists('F', "DST2.BIN")) << "a failed copy leaves no half file";
}

TEST_F(CopyFileTest, MissingSourceIsToldAndCreatesNoTarget) {
  headless::Line("ja");  // what is typed is discarded
  EXPECT_EQ(CopyFile("C:\\NOTHERE.ZIP", "F:\\NOTHERE.ZIP").result,
            CopyResult::kSourceUnreadable);
  EXPECT_FALSE(drives_.Exists('F', "NOTHERE.ZIP"));
  EXPECT_TRUE(headless::ScriptUsedUp()) << "the copy waits for ENTER";
  const std::string message =
      "Kopieren unmöglich! Wahrscheinlich falsche Eingabe! <ENTER> für weiter..."_cp;
  EXPECT_EQ(PromptRow(message.size()), message);
  EXPECT_EQ(headless::CharAt(kScreenColumn - 1, kScreenRow), ' ');
}

TEST_F(CopyFileTest, ADirectoryIsNoSource) {
  headless::Line("");
  EXPECT_EQ(CopyFile("C:\\MAX", "F:\\MAX").result, CopyResult::kSourceUnreadable);
  EXPECT_FALSE(drives_.Exists('F', "MAX"));
}

// The disk fills up: the old copy kept the short file without a word. Here
// the sysop is told, the short file goes and the copy counts as failed; a
// file of that name that was there before stays as it was.
TEST_F(CopyFileTest, ShortWriteIsToldAndKeepsTheOldFile) {
  drives_.WriteFile('C', "BIG.ZIP", Bytes(5000));
  for (const char* old : {"", "an older BIG.ZIP"}) {
    SCOPED_TRACE(old);
    if (*old != '\0') drives_.WriteFile('F', "BIG.ZIP", old);
    dos::InjectFault(dos::Operation::kWrite, ENOSPC, /*skip=*/0, /*short_bytes=*/100);
    headless::Line("");
    EXPECT_EQ(CopyFile("C:\\BIG.ZIP", "F:\\BIG.ZIP").result, CopyResult::kTargetFull);
    if (*old == '\0')
      EXPECT_FALSE(drives_.Exists('F', "BIG.ZIP"));
    else
      EXPECT_EQ(drives_.ReadFile('F', "BIG.ZIP"), old);
    EXPECT_TRUE(headless::ScriptUsedUp());
    const std::string message =
        "Ziellaufwerk voll! Unvollständige Kopie gelöscht! <ENTER> für weiter..."_cp;
    EXPECT_EQ(PromptRow(message.size()), message);
    EXPECT_EQ(std::distance(fs::directory_iterator(drives_.Root('F')), {}), *old ? 1 : 0)
        << "no temporary is left";
  }
}

TEST_F(CopyFileTest, UnhandledFailuresEndWithTheRuntimeError) {
  drives_.WriteFile('C', "SRC.BIN", Bytes(3000));
  struct Case {
    const char* what;
    dos::Operation operation;
    int host_errno;
    int skip;
    const char* target;
    const char* report;
  };
  const Case cases[] = {
      {"target directory missing", dos::Operation::kCreate, 0, 0, "F:\\NODIR\\SRC.BIN",
       "Runtime error 3 at Create F:\\NODIR\\SRC.BIN"},
      {"write-protected disk", dos::Operation::kCreate, EROFS, 0, "F:\\SRC.BIN",
       "Runtime error 5 at Create F:\\SRC.BIN"},
      {"write error", dos::Operation::kWrite, EIO, 0, "F:\\SRC.BIN",
       "Runtime error 101 at Write F:\\SRC.BIN"},
      {"close of the target fails", dos::Operation::kClose, EIO, 1, "F:\\SRC.BIN",
       "Runtime error 101 at Close F:\\SRC.BIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dos::ClearFaults();
    if (c.host_errno != 0) dos::InjectFault(c.operation, c.host_errno, c.skip);
    const platform::ProgramEnded ended =
        EndOf([&] { CopyFile("C:\\SRC.BIN", c.target); });
    EXPECT_EQ(ended.report, c.report);
    EXPECT_FALSE(drives_.Exists('F', "SRC.BIN")) << "no half file stays";
  }
  // Over an older file: each failure keeps it whole.
  drives_.WriteFile('F', "SRC.BIN", "the older SRC.BIN");
  for (const Case& c : cases) {
    if (c.host_errno == 0) continue;
    SCOPED_TRACE(c.what);
    dos::ClearFaults();
    dos::InjectFault(c.operation, c.host_errno, c.skip);
    EndOf([&] { CopyFile("C:\\SRC.BIN", c.target); });
    EXPECT_EQ(drives_.ReadFile('F', "SRC.BIN"), "the older SRC.BIN");
  }
}

// A download into the directory it comes from names the source as target:
// creating the target would have emptied the file.
TEST_F(CopyFileTest, CopyOntoItselfKeepsTheFile) {
  const std::string bytes = Bytes(1500);
  drives_.WriteFile('C', "MAX/FILE/TOOL.ZIP", bytes);
  EXPECT_EQ(CopyFile("C:\\MAX\\FILE\\TOOL.ZIP", "C:\\MAX\\FILE\\\\tool.zip").result,
            CopyResult::kCopied);
  EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/TOOL.ZIP"), bytes);
  // The same file by another name: a link to it, a second hard link.
  fs::create_symlink(drives_.HostPath('C', "MAX/FILE/TOOL.ZIP"),
                     drives_.HostPath('C', "MAX/LINK.ZIP"));
  fs::create_hard_link(drives_.HostPath('C', "MAX/FILE/TOOL.ZIP"),
                       drives_.HostPath('C', "MAX/HARD.ZIP"));
  for (const char* target : {"C:\\MAX\\LINK.ZIP", "C:\\MAX\\HARD.ZIP"}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(CopyFile("C:\\MAX\\FILE\\TOOL.ZIP", target).result, CopyResult::kCopied);
    EXPECT_EQ(drives_.ReadFile('C', "MAX/FILE/TOOL.ZIP"), bytes);
  }
}

TEST_F(CopyFileTest, PathsAreCutTo255Characters) {
  const std::string directory(200, 'D');
  drives_.MakeDirectory('F', directory);
  drives_.WriteFile('C', "SRC.BIN", "x");
  const std::string target = "F:\\" + directory + "\\" + std::string(100, 'N');
  CopyFile("C:\\SRC.BIN", target);
  EXPECT_TRUE(drives_.Exists('F', directory + "/" + std::string(255 - 204, 'N')));
}

}  // namespace
}  // namespace fileareas
