// Appends with more than one writer: two handles or two processes on one
// filearea.ctl, a file replaced by rename while it is open, and a failed
// write that must take back its own block only.
#include <errno.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/dos/dos.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;
using test_support::DriveTree;

constexpr char kCtl[] = "C:\\MAX\\FILEAREA.CTL";

std::string Block(int number) {
  return "Area " + std::to_string(number) + "\r\n    FileInfo  Bereich " +
         std::to_string(number) + "\r\nEnd Area\r\n";
}

class DosAppendTest : public ::testing::Test {
 protected:
  void Open(dos::File* file) { ASSERT_EQ(dos::OpenForAppend(kCtl, file), dos::kOk); }
  std::string Ctl() const { return tree_.ReadFile('C', "MAX/FILEAREA.CTL"); }
  void TearDown() override { dos::ClearFaults(); }

  DriveTree tree_;
};

TEST_F(DosAppendTest, TwoWritersKeepEachOthersBlocks) {
  // The file as an editor left it: an end mark and what followed it.
  struct Case {
    const char* what;
    std::string before, kept;
  } cases[] = {
      {"plain", Block(1), Block(1)},
      {"end mark", Block(1) + "\x1A" + "junk", Block(1)},
      {"last line open", "; areas", "; areas\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree_.WriteFile('C', "MAX/FILEAREA.CTL", c.before);
    dos::File first, second;
    Open(&first);
    Open(&second);
    EXPECT_EQ(dos::AppendBlock(first, Block(2)), dos::kOk);
    EXPECT_EQ(dos::AppendBlock(second, Block(3)), dos::kOk);
    EXPECT_EQ(dos::AppendBlock(first, Block(4)), dos::kOk);
    EXPECT_EQ(Ctl(), c.kept + Block(2) + Block(3) + Block(4));
    dos::Close(first);
    dos::Close(second);
  }
}

TEST_F(DosAppendTest, AFailedBlockTakesBackOnlyItself) {
  for (const std::string tail : {"",
                                 "\x1A"
                                 "after the mark"}) {
    SCOPED_TRACE(tail.empty() ? "plain" : "end mark");
    tree_.WriteFile('C', "MAX/FILEAREA.CTL", Block(1) + tail);
    dos::File first, second;
    Open(&first);
    Open(&second);
    dos::InjectFault(dos::Operation::kWrite, ENOSPC, 0, /*short_bytes=*/5);
    EXPECT_EQ(dos::AppendBlock(first, Block(2)), dos::kDiskWriteError);
    EXPECT_EQ(Ctl(), Block(1) + tail) << "the file as it was, mark and all";
    EXPECT_EQ(dos::AppendBlock(second, Block(3)), dos::kOk);
    dos::InjectFault(dos::Operation::kWrite, EIO);
    EXPECT_EQ(dos::AppendBlock(first, Block(4)), dos::kDiskWriteError);
    EXPECT_EQ(Ctl(), Block(1) + Block(3)) << "the other writer's block stays";
    dos::Close(first);
    dos::Close(second);
  }
}

// An editor saves by writing a new file and renaming it over the old one:
// the blocks after that go to the new file, the one the BBS reads.
TEST_F(DosAppendTest, AFileReplacedByRenameIsOpenedAnew) {
  tree_.WriteFile('C', "MAX/FILEAREA.CTL", Block(1));
  dos::File file;
  Open(&file);
  ASSERT_EQ(dos::LockFile(file, false), dos::kOk);
  EXPECT_EQ(dos::AppendBlock(file, Block(2)), dos::kOk);
  const std::string saved = "; edited\nArea 1\nEnd Area\n";
  tree_.WriteFile('C', "MAX/saved.tmp", saved);
  ASSERT_EQ(std::rename(tree_.HostPath('C', "MAX/saved.tmp").c_str(),
                        tree_.HostPath('C', "MAX/FILEAREA.CTL").c_str()),
            0);
  EXPECT_EQ(dos::AppendBlock(file, Block(3)), dos::kOk);
  // Opened once: the next block goes to the file now open, no open needed.
  dos::InjectFault(dos::Operation::kOpen, EIO);
  EXPECT_EQ(dos::AppendBlock(file, Block(4)), dos::kOk);
  dos::ClearFaults();
  // The new file's lines end in LF alone: the block takes its line end.
  EXPECT_EQ(Ctl(), saved + "Area 3\n    FileInfo  Bereich 3\nEnd Area\n" +
                       "Area 4\n    FileInfo  Bereich 4\nEnd Area\n");
  // The lock went over to the new file with it.
  dos::File other;
  Open(&other);
  EXPECT_EQ(dos::LockFile(other, false), dos::kLockViolation);
  dos::Close(file);
  EXPECT_EQ(dos::LockFile(other, false), dos::kOk);
  dos::Close(other);
}

TEST_F(DosAppendTest, ALockHeldElsewhereIsALockViolation) {
  tree_.WriteFile('C', "MAX/FILEAREA.CTL", "");
  dos::File holder, other;
  Open(&holder);
  Open(&other);
  ASSERT_EQ(dos::LockFile(holder, false), dos::kOk);
  EXPECT_EQ(dos::LockFile(holder, false), dos::kOk) << "held already";
  EXPECT_EQ(dos::LockFile(other, false), dos::kLockViolation);
  EXPECT_EQ(dos::AppendBlock(holder, Block(1)), dos::kOk) << "under its own lock";
  EXPECT_EQ(dos::UnlockFile(holder), dos::kOk);
  EXPECT_EQ(dos::LockFile(other, false), dos::kOk);
  dos::Close(holder);
  dos::Close(other);
}

// Under a lock held across its blocks (the import's), the append goes on
// from what its last block left without reading the tail again; a program
// that does not lock and changes the file in place between two blocks is
// still met: the next block goes to the end as it is then.
TEST_F(DosAppendTest, BlocksUnderAHeldLockMeetWhatAnotherProgramDidBetween) {
  const std::string long_block = Block(2) + "    ; " + std::string(150, 'x') + "\r\n";
  struct Case {
    const char* what;
    std::string before;
    std::string first;                    // the first block
    void (*between)(const std::string&);  // the other program, on the host path
    std::string expected_after_first;     // what the other program's change leaves
  } cases[] = {
      {"short blocks over an end mark",
       "Area 1\r\n\x1A"
       "junk",
       "A\r\n", nullptr, "Area 1\r\nA\r\n"},
      {"a long block, a file without line end", "; areas", long_block, nullptr,
       "; areas\r\n" + long_block},
      {"a line without end appended between", Block(1), long_block,
       [](const std::string& path) {
         std::FILE* f = std::fopen(path.c_str(), "ab");
         std::fputs("; note", f);
         std::fclose(f);
       },
       Block(1) + long_block + "; note\r\n"},
      {"an end mark appended between", Block(1), "A\r\n",
       [](const std::string& path) {
         std::FILE* f = std::fopen(path.c_str(), "ab");
         std::fputs(
             "\x1A"
             "junk",
             f);
         std::fclose(f);
       },
       Block(1) + "A\r\n"},
      {"the file cut between", Block(1), long_block,
       [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), 8), 0); },
       Block(1).substr(0, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree_.WriteFile('C', "MAX/FILEAREA.CTL", c.before);
    dos::File file;
    Open(&file);
    ASSERT_EQ(dos::LockFile(file, false), dos::kOk);
    EXPECT_EQ(dos::AppendBlock(file, c.first), dos::kOk);
    if (c.between != nullptr) c.between(tree_.HostPath('C', "MAX/FILEAREA.CTL"));
    EXPECT_EQ(dos::AppendBlock(file, Block(3)), dos::kOk);
    EXPECT_EQ(dos::AppendBlock(file, Block(4)), dos::kOk);
    EXPECT_EQ(Ctl(), c.expected_after_first + Block(3) + Block(4));
    dos::Close(file);
  }
}

// Two processes append 300 blocks each at once, twenty times over: every
// block of both is there, each whole.
TEST_F(DosAppendTest, TwoProcessesAppendingAtOnceLoseNothing) {
  constexpr int kBlocks = 300;
  for (int round = 0; round < 20; ++round) {
    tree_.WriteFile('C', "MAX/FILEAREA.CTL", Block(0));
    pid_t children[2];
    for (int writer = 0; writer < 2; ++writer) {
      children[writer] = fork();
      if (children[writer] == 0) {
        dos::File file;
        if (dos::OpenForAppend(kCtl, &file) != dos::kOk) _exit(1);
        for (int i = 0; i < kBlocks; ++i)
          if (dos::AppendBlock(file, Block(1 + writer * kBlocks + i)) != dos::kOk)
            _exit(2);
        _exit(0);
      }
    }
    for (pid_t child : children) {
      int status = 0;
      waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::string ctl = Ctl();
    std::string rebuilt;
    size_t at = 0;
    int found = 0;
    while (at < ctl.size()) {
      const size_t end = ctl.find("End Area\r\n", at);
      ASSERT_NE(end, std::string::npos) << "round " << round << ": a cut block";
      const std::string block = ctl.substr(at, end + 10 - at);
      const int number = std::stoi(block.substr(5));
      ASSERT_EQ(block, Block(number)) << "round " << round;
      ++found;
      at = end + 10;
    }
    ASSERT_EQ(found, 1 + 2 * kBlocks) << "round " << round;
  }
}

}  // namespace
