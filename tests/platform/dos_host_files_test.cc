// caldern-comspec's host files outside the drives (PATH directories, file
// heads, its scratch directory): found as DOS finds names, and failing with
// the DOS error numbers of the same fault seam as the drives' files.
#include <errno.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/dos/dos.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;
using dos::Operation;
using test_support::DriveTree;

// Fixture for the tests below: each test gets its own tree and makes bin itself, since bin_ is
// only a path until then.
class HostFiles : public ::testing::Test {
 protected:
  // Injected faults live outside the fixture, so one left pending by a failed check would
  // otherwise hit the next test's calls.
  void TearDown() override { dos::ClearFaults(); }
  // A PATH directory outside the drives' use: the tree's top itself.
  DriveTree tree_{"C"};
  // Declared after tree_ because members are initialised in order and this one calls tree_.Root.
  const std::string bin_ = tree_.Root('C') + "/bin";
};

TEST_F(HostFiles, AProgramIsFoundInAnyCaseTheSmallestSpellingFirst) {
  tree_.MakeDirectory('C', "bin");
  tree_.WriteFile('C', "bin/silt", "#!/bin/sh\n");
  tree_.WriteFile('C', "bin/Fb", "#!/bin/sh\n");
  // Neither spelling equals the "FB" asked for below; 'F' (0x46) sorts before 'f' (0x66), so "Fb"
  // must win over "fB".
  tree_.WriteFile('C', "bin/fB", "#!/bin/sh\n");
  std::string found;
  struct Row {
    const char* name;
    int error;
    const char* host_name;
    const char* what;
  } rows[] = {
      {"silt", dos::kOk, "silt", "the exact name"},
      {"SILT", dos::kOk, "silt", "a case variant"},
      {"FB", dos::kOk, "Fb", "of two variants the byte-wise smallest"},
      {"MAX", dos::kFileNotFound, "", "no such name"},
  };
  for (const Row& row : rows) {
    // Emptied for each row, so that the "MAX" row compares against "" and not against the path the
    // row before it found.
    found.clear();
    EXPECT_EQ(dos::FindInHostDirectory(bin_, row.name, &found), row.error) << row.what;
    EXPECT_EQ(found, row.error == dos::kOk ? bin_ + "/" + row.host_name : "") << row.what;
  }
  EXPECT_TRUE(dos::IsRegularHostFile(bin_ + "/silt"));
  EXPECT_FALSE(dos::IsRegularHostFile(bin_));
}

TEST_F(HostFiles, HostFailuresComeOutAsDosErrors) {
  tree_.MakeDirectory('C', "bin");
  // The literal is split because a hex escape takes every hex digit that follows: "\x7fELF" would
  // read the E as part of the number.
  tree_.WriteFile('C', "bin/silt",
                  "\x7f"
                  "ELF and more");
  std::string text;
  struct Row {
    Operation operation;
    int host_errno;
    int expected;
    // Run only in the loop, after the row's fault is set; the lambdas capture by reference and
    // share text.
    std::function<int()> call;
    const char* what;
  } rows[] = {
      {Operation::kSearch, EIO, 100,
       [&] { return dos::FindInHostDirectory(bin_, "SILT", &text); },
       "reading a PATH directory for a case variant"},
      {Operation::kOpen, EACCES, 5,
       [&] { return dos::ReadHostHead(bin_ + "/silt", 4, &text); },
       "opening a program's file"},
      {Operation::kRead, EIO, 100,
       [&] { return dos::ReadHostHead(bin_ + "/silt", 4, &text); }, "reading its head"},
      {Operation::kStat, EACCES, 5,
       [&] { return dos::ReadHostFile(bin_ + "/silt", &text); },
       "looking at a whole file"},
      {Operation::kCreate, EROFS, 5,
       [&] { return dos::WriteHostFile(bin_ + "/conf", "x"); },
       "creating a scratch file"},
      {Operation::kWrite, ENOSPC, 101,
       [&] { return dos::WriteHostFile(bin_ + "/conf", "x"); },
       "writing it on a full disk"},
      {Operation::kMakeDirectory, ENOSPC, 101,
       [&] { return dos::MakeScratchDirectory("caldern-test", &text); },
       "making the scratch directory"},
  };
  for (const Row& row : rows) {
    dos::InjectFault(row.operation, row.host_errno);
    EXPECT_EQ(row.call(), row.expected) << row.what;
    // A fault still pending means the call never reached that operation, so its result would prove
    // nothing about the mapping.
    EXPECT_FALSE(dos::FaultsPending()) << row.what << ": the call went past the seam";
    dos::ClearFaults();
  }
  // Without faults the same calls work.
  EXPECT_EQ(dos::ReadHostHead(bin_ + "/silt", 4, &text), dos::kOk);
  // Only the first 4 of the file's 13 bytes come back.
  EXPECT_EQ(text,
            "\x7f"
            "ELF");
  EXPECT_EQ(dos::WriteHostFile(bin_ + "/conf", "[sdl]\n"), dos::kOk);
  EXPECT_EQ(dos::ReadHostFile(bin_ + "/conf", &text), dos::kOk);
  EXPECT_EQ(text, "[sdl]\n");
}

TEST_F(HostFiles, AScratchDirectoryGoesWithAllItHolds) {
  // The scratch directory is made below TMPDIR, so this puts it inside the test's tree; the 1
  // overwrites a value already set.
  setenv("TMPDIR", tree_.Root('C').c_str(), 1);
  std::string scratch;
  ASSERT_EQ(dos::MakeScratchDirectory("caldern-test", &scratch), dos::kOk);
  unsetenv("TMPDIR");
  EXPECT_EQ(std::filesystem::path(scratch).parent_path(), tree_.Root('C'));
  ASSERT_EQ(dos::WriteHostFile(scratch + "/dosbox.conf", "x"), dos::kOk);
  // A filled subdirectory makes the removal go down a level before scratch itself can go.
  std::filesystem::create_directory(scratch + "/inner");
  ASSERT_EQ(dos::WriteHostFile(scratch + "/inner/out.txt", "y"), dos::kOk);
  std::filesystem::create_symlink("/", scratch + "/root-link");
  dos::RemoveHostTree(scratch);
  EXPECT_FALSE(std::filesystem::exists(scratch));
  EXPECT_TRUE(std::filesystem::exists("/bin"));  // a link inside is not followed
}

}  // namespace
