// The case-insensitive look-up and the listings kept for one operation.
// Whether a look-up read a directory shows at the fault seam: a search fault
// waiting fires at the next reading of a directory and stays pending while
// a kept listing answers. The test's own file calls stand for another
// program: the DOS layer does not see them.
#include <errno.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/dos/directories.h"
#include "platform/dos/dos.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;
namespace fs = std::filesystem;
using test_support::DriveTree;

struct Tree {
  DriveTree tree;
  Tree() {
    tree.WriteFile('C', "Dir/file.txt", "x");
    tree.WriteFile('C', "Dir/other.txt", "x");
    tree.MakeDirectory('C', "Dir/Empty");
    tree.WriteFile('C', "Dir/Sub/deep.txt", "x");
  }
  std::string Host(const char* relative) const { return tree.HostPath('C', relative); }
};

// Whether resolving the path now reads no directory (a kept listing answers).
bool AnsweredFromKept(const char* path) {
  dos::InjectFault(dos::Operation::kSearch, EIO);
  std::string host;
  const bool kept = dos::Resolve(path, &host) == dos::kOk && dos::FaultsPending();
  dos::ClearFaults();
  return kept;
}

TEST(DosOperationListings, KeptWithinAnOperationOnly) {
  Tree fresh;
  std::string host;
  ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk);
  EXPECT_EQ(host, fresh.Host("Dir/file.txt"));
  EXPECT_FALSE(AnsweredFromKept("C:\\DIR\\FILE.TXT")) << "no operation open";
  {
    dos::OperationScope operation;
    ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk);
    EXPECT_TRUE(AnsweredFromKept("C:\\DIR\\FILE.TXT"));
    EXPECT_TRUE(AnsweredFromKept("C:\\DIR\\OTHER.TXT")) << "the same directory";
    { dos::OperationScope inner; }
    EXPECT_TRUE(AnsweredFromKept("C:\\DIR\\FILE.TXT")) << "an inner scope ends nothing";
  }
  EXPECT_FALSE(AnsweredFromKept("C:\\DIR\\FILE.TXT")) << "the operation has ended";
  // A name as spelled needs no listing at all.
  dos::InjectFault(dos::Operation::kSearch, EIO);
  EXPECT_EQ(dos::Resolve("C:\\Dir\\Sub\\deep.txt", &host), dos::kOk);
  EXPECT_TRUE(dos::FaultsPending());
  dos::ClearFaults();
}

TEST(DosOperationListings, ThisProgramsWritesForgetTheDirectory) {
  auto create = [](const char* path) {
    dos::File file;
    int error = dos::Create(path, &file);
    if (error == dos::kOk) error = dos::Close(file);
    return error;
  };
  struct Row {
    const char* what;
    std::function<int()> write;
  } rows[] = {
      {"emptying a file", [&] { return create("C:\\Dir\\other.txt"); }},
      {"creating a file", [&] { return create("C:\\Dir\\new.txt"); }},
      {"replacing a file", [] { return dos::ReplaceFile("C:\\Dir\\other.txt", "y"); }},
      {"deleting a file", [] { return dos::DeleteFile("C:\\Dir\\other.txt"); }},
      {"making a directory", [] { return dos::MakeDirectory("C:\\Dir\\Neu"); }},
      {"removing a directory", [] { return dos::RemoveDirectory("C:\\Dir\\Empty"); }},
  };
  for (const Row& row : rows) {
    Tree fresh;
    dos::OperationScope operation;
    std::string host;
    ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk) << row.what;
    ASSERT_TRUE(AnsweredFromKept("C:\\DIR\\FILE.TXT")) << row.what;
    ASSERT_EQ(row.write(), dos::kOk) << row.what;
    EXPECT_FALSE(AnsweredFromKept("C:\\DIR\\FILE.TXT")) << row.what;
    EXPECT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk) << row.what;
    EXPECT_EQ(host, fresh.Host("Dir/file.txt")) << row.what;
  }
}

// Another program's changes within one operation: a spelling that comes to
// exist exactly is found as spelled, and a kept name that no longer opens
// sends the look-up to the directory again.
TEST(DosOperationListings, ChangesByAnotherProgramAreSeen) {
  struct Row {
    const char* what;
    const char* path;
    std::function<void(const Tree&)> change;
    int error;
    const char* host;  // after the change, below the drive root
  } rows[] = {
      {"the exact spelling made", "C:\\Dir\\FILE.TXT",
       [](const Tree& t) { t.tree.WriteFile('C', "Dir/FILE.TXT", "y"); }, dos::kOk,
       "Dir/FILE.TXT"},
      {"the name renamed to another case", "C:\\DIR\\FILE.TXT",
       [](const Tree& t) { fs::rename(t.Host("Dir/file.txt"), t.Host("Dir/File.txt")); },
       dos::kOk, "Dir/File.txt"},
      {"the name removed", "C:\\DIR\\FILE.TXT",
       [](const Tree& t) { fs::remove(t.Host("Dir/file.txt")); }, dos::kFileNotFound,
       nullptr},
      {"a directory on the way renamed", "C:\\DIR\\SUB\\DEEP.TXT",
       [](const Tree& t) { fs::rename(t.Host("Dir/Sub"), t.Host("Dir/sUB")); }, dos::kOk,
       "Dir/sUB/deep.txt"},
      {"a directory on the way removed", "C:\\DIR\\SUB\\DEEP.TXT",
       [](const Tree& t) { fs::remove_all(t.Host("Dir/Sub")); }, dos::kPathNotFound,
       nullptr},
  };
  for (const Row& row : rows) {
    Tree fresh;
    dos::OperationScope operation;
    std::string host;
    ASSERT_EQ(dos::Resolve(row.path, &host), dos::kOk) << row.what;
    row.change(fresh);
    EXPECT_EQ(dos::Resolve(row.path, &host), row.error) << row.what;
    if (row.host != nullptr) {
      EXPECT_EQ(host, fresh.Host(row.host)) << row.what;
    }
  }
}

// A file written under a name another program gave another case meanwhile
// goes to that name, not beside it under the kept one.
TEST(DosOperationListings, AWriteFindsTheNameAsItIsNow) {
  Tree fresh;
  dos::OperationScope operation;
  std::string host;
  ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk);
  fs::rename(fresh.Host("Dir/file.txt"), fresh.Host("Dir/File.txt"));
  ASSERT_EQ(dos::ReplaceFile("C:\\DIR\\FILE.TXT", "neu"), dos::kOk);
  EXPECT_FALSE(fs::exists(fresh.Host("Dir/file.txt")));
  EXPECT_EQ(fresh.tree.ReadFile('C', "Dir/File.txt"), "neu");
}

// The look at links leaving an untrusted drive is made on every look-up,
// whatever a kept listing says.
TEST(DosOperationListings, ALinkOnTheWayIsRefusedWhateverWasKept) {
  Tree fresh;
  const std::string outside = fresh.tree.Top() + "/storage";
  fs::create_directories(outside + "/Sub");
  std::ofstream(outside + "/Sub/deep.txt") << "host";
  dos::OperationScope operation;
  std::string host;
  ASSERT_EQ(dos::Resolve("C:\\DIR\\SUB\\DEEP.TXT", &host), dos::kOk);
  fs::rename(fresh.Host("Dir"), fresh.Host("Gone"));
  fs::create_directory_symlink(outside, fresh.Host("Dir"));
  EXPECT_EQ(dos::Resolve("C:\\DIR\\SUB\\DEEP.TXT", &host), dos::kAccessDenied);
  dos::File file;
  EXPECT_EQ(dos::OpenForReading("C:\\DIR\\SUB\\DEEP.TXT", &file), dos::kAccessDenied);
}

}  // namespace
