// The case-insensitive look-up with kept directory listings: a kept
// listing answers only while it is current. Whether a look-up was answered
// from a kept listing shows at the fault seam: a search fault waiting fires
// at the next reading of a directory and stays pending while none is read.
// The test's own file calls stand for another program: the DOS layer does
// not see them.
#include <errno.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/dos/directories.h"
#include "platform/dos/dos.h"
#include "platform/dos/listings.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;
namespace fs = std::filesystem;
using test_support::DriveTree;

// A tree just made: a change another program makes right after a look
// must be seen, within the same tick of any file system clock.
struct FreshTree {
  DriveTree tree;
  FreshTree() {
    tree.WriteFile('C', "Dir/file.txt", "x");
    tree.WriteFile('C', "Dir/other.txt", "x");
    tree.MakeDirectory('C', "Dir/Empty");
    tree.WriteFile('C', "Dir/Sub/deep.txt", "x");
  }
  std::string Host(const char* relative) const { return tree.HostPath('C', relative); }
};

// Whether resolving the path now reads no directory (kept listings answer).
bool AnsweredFromKept(const char* path) {
  dos::InjectFault(dos::Operation::kSearch, EIO);
  std::string host;
  const bool kept = dos::Resolve(path, &host) == dos::kOk && dos::FaultsPending();
  dos::ClearFaults();
  return kept;
}

TEST(DosKeptListings, ChangesByAnotherProgramAreSeen) {
  struct Row {
    const char* path;
    std::function<void(const FreshTree&)> change;
    int error;
    const char* host;  // after the change, below the drive root
  } rows[] = {
      // A spelling that comes to exist exactly wins over the variant.
      {"C:\\DIR\\FILE.TXT",
       [](const FreshTree& t) { t.tree.WriteFile('C', "Dir/FILE.TXT", "y"); }, 0,
       "Dir/FILE.TXT"},
      {"C:\\Dir\\FILE.TXT",
       [](const FreshTree& t) { t.tree.WriteFile('C', "Dir/FILE.TXT", "y"); }, 0,
       "Dir/FILE.TXT"},
      // A smaller variant made since is taken.
      {"C:\\DIR\\FILE.TXT",
       [](const FreshTree& t) { t.tree.WriteFile('C', "Dir/File.txt", "y"); }, 0,
       "Dir/File.txt"},
      {"C:\\DIR\\FILE.TXT",
       [](const FreshTree& t) {
         fs::rename(t.Host("Dir/file.txt"), t.Host("Dir/fILE.txt"));
       },
       0, "Dir/fILE.txt"},
      {"C:\\DIR\\FILE.TXT",
       [](const FreshTree& t) { fs::remove(t.Host("Dir/file.txt")); }, 2, ""},
      // A directory on the way renamed, another made in its place.
      {"C:\\DIR\\FILE.TXT",
       [](const FreshTree& t) {
         fs::rename(t.Host("Dir"), t.Host("Old"));
         fs::create_directory(t.Host("dir"));
       },
       2, ""},
      {"C:\\DIR\\EMPTY", [](const FreshTree& t) { fs::remove(t.Host("Dir/Empty")); }, 2,
       ""},
      // Two levels down: the lower directory, or the one above it, renamed
      // and another made in its place, spelled otherwise.
      {"C:\\DIR\\SUB\\DEEP.TXT",
       [](const FreshTree& t) {
         fs::rename(t.Host("Dir/Sub"), t.Host("Dir/Old"));
         t.tree.WriteFile('C', "Dir/sub/Deep.txt", "y");
       },
       0, "Dir/sub/Deep.txt"},
      {"C:\\DIR\\SUB\\DEEP.TXT",
       [](const FreshTree& t) {
         fs::rename(t.Host("Dir/Sub"), t.Host("Dir/Old"));
         t.tree.WriteFile('C', "Dir/Sub/DEEP.txt", "y");
       },
       0, "Dir/Sub/DEEP.txt"},
      {"C:\\DIR\\SUB\\DEEP.TXT",
       [](const FreshTree& t) {
         fs::rename(t.Host("Dir"), t.Host("Old"));
         t.tree.WriteFile('C', "dir/SUB/deep.TXT", "y");
       },
       0, "dir/SUB/deep.TXT"},
      // The drive's root itself renamed and another made at its path.
      {"C:\\DIR\\FILE.TXT",
       [](const FreshTree& t) {
         fs::rename(t.tree.Root('C'), t.tree.Top() + "/old-root");
         t.tree.WriteFile('C', "dIR/File.TXT", "y");
       },
       0, "dIR/File.TXT"},
  };
  for (const Row& row : rows) {
    FreshTree fresh;
    std::string host;
    ASSERT_EQ(dos::Resolve(row.path, &host), dos::kOk) << row.path;
    ASSERT_TRUE(AnsweredFromKept(row.path)) << row.path;
    row.change(fresh);
    EXPECT_EQ(dos::Resolve(row.path, &host), row.error) << row.path << " " << row.host;
    if (row.error == 0) {
      EXPECT_EQ(host, fresh.Host(row.host)) << row.path;
    }
  }
}

TEST(DosKeptListings, NoneIsUsedAfterThisProgramWroteIntoTheDirectory) {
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
      // Emptying a file that exists leaves the directory's change time, so
      // only forgetting the listing keeps it from being used.
      {"emptying a file", [&] { return create("C:\\Dir\\other.txt"); }},
      {"creating a file", [&] { return create("C:\\Dir\\new.txt"); }},
      {"replacing a file", [] { return dos::ReplaceFile("C:\\Dir\\other.txt", "y"); }},
      {"deleting a file", [] { return dos::DeleteFile("C:\\Dir\\other.txt"); }},
      {"making a directory", [] { return dos::MakeDirectory("C:\\Dir\\Neu"); }},
      {"removing a directory", [] { return dos::RemoveDirectory("C:\\Dir\\Empty"); }},
  };
  for (const Row& row : rows) {
    FreshTree fresh;
    std::string host;
    ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk) << row.what;
    ASSERT_TRUE(AnsweredFromKept("C:\\DIR\\FILE.TXT")) << row.what;
    ASSERT_EQ(row.write(), dos::kOk) << row.what;
    EXPECT_FALSE(AnsweredFromKept("C:\\DIR\\FILE.TXT")) << row.what;
    EXPECT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk) << row.what;
    EXPECT_EQ(host, fresh.Host("Dir/file.txt")) << row.what;
  }
}

// A drive root's path comes to name another directory when a directory
// above the root is renamed and another tree made in its place.
TEST(DosKeptListings, ADriveRootUnderARenamedDirectoryIsReadAgain) {
  DriveTree tree;
  const std::string base = tree.Top() + "/bbs";
  fs::create_directories(base + "/disc/Dir");
  std::ofstream(base + "/disc/Dir/file.txt") << "x";
  std::string error;
  ASSERT_TRUE(dos::ConfigureDrives("C=" + base + "/disc", &error)) << error;
  std::string host;
  ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk);
  ASSERT_TRUE(AnsweredFromKept("C:\\DIR\\FILE.TXT"));
  fs::rename(base, tree.Top() + "/old");
  fs::create_directories(base + "/disc/dir");
  std::ofstream(base + "/disc/dir/File.TXT") << "y";
  ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk);
  EXPECT_EQ(host, base + "/disc/dir/File.TXT");
}

// The directories on the way to a drive root are watched for their own
// move only: what happens beside the way (in /tmp, say) forgets nothing.
TEST(DosKeptListings, ChangesBesideTheWayToTheRootForgetNothing) {
  FreshTree fresh;
  std::string host;
  ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk);
  const std::string beside = fresh.tree.Top() + "/beside.txt";
  std::ofstream(beside) << "x";
  fs::permissions(beside, fs::perms::owner_read);
  fs::last_write_time(beside, fs::file_time_type::clock::now());
  fs::create_directory(fresh.tree.Top() + "/other");
  fs::remove(beside);
  EXPECT_TRUE(AnsweredFromKept("C:\\DIR\\FILE.TXT"));
}

// Names found in kept listings alone skip the look at links on the way; a
// directory replaced since by a link leading off the drive is still
// refused, and so is one that was a link from the start.
TEST(DosKeptListings, ALinkOnTheWayIsRefusedWhateverWasKept) {
  FreshTree fresh;
  const std::string outside = fresh.tree.Top() + "/storage";
  fs::create_directories(outside + "/Sub");
  std::ofstream(outside + "/Sub/deep.txt") << "host";
  fs::create_directory_symlink(outside, fresh.Host("Link"));
  std::string host;
  for (int round = 0; round < 2; ++round)
    EXPECT_EQ(dos::Resolve("C:\\LINK\\SUB\\DEEP.TXT", &host), dos::kAccessDenied)
        << round;
  ASSERT_EQ(dos::Resolve("C:\\DIR\\SUB\\DEEP.TXT", &host), dos::kOk);
  ASSERT_TRUE(AnsweredFromKept("C:\\DIR\\SUB\\DEEP.TXT"));
  fs::rename(fresh.Host("Dir"), fresh.Host("Gone"));
  fs::create_directory_symlink(outside, fresh.Host("Dir"));
  EXPECT_EQ(dos::Resolve("C:\\DIR\\SUB\\DEEP.TXT", &host), dos::kAccessDenied);
  dos::File file;
  EXPECT_EQ(dos::OpenForReading("C:\\DIR\\SUB\\DEEP.TXT", &file), dos::kAccessDenied);
}

// A directory on the way is read even where the name as spelled is there;
// one that may be passed but not read (--x) is passed as spelled, as
// before, and not read on the way again.
TEST(DosKeptListings, ADirectoryThatCannotBeReadIsPassedAsSpelled) {
  FreshTree fresh;
  std::string host;
  dos::InjectFault(dos::Operation::kSearch, EACCES);
  EXPECT_EQ(dos::Resolve("C:\\Dir\\Sub\\DEEP.TXT", &host), dos::kOk);
  EXPECT_FALSE(dos::FaultsPending()) << "the drive's root was not read";
  EXPECT_EQ(host, fresh.Host("Dir/Sub/deep.txt"));
  dos::InjectFault(dos::Operation::kSearch, EACCES);
  EXPECT_EQ(dos::Resolve("C:\\Dir\\Sub\\DEEP.TXT", &host), dos::kOk);
  EXPECT_TRUE(dos::FaultsPending()) << "a directory was read again";
  dos::ClearFaults();
}

// A child of fork shares the parent's queue of change reports: what the
// child reads there the parent would never hear of. The child forgets its
// listings instead of reading, and the parent still sees the change.
TEST(DosKeptListings, AChildOfForkLeavesTheParentsReportsAlone) {
  FreshTree fresh;
  std::string host;
  ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk);
  ASSERT_TRUE(AnsweredFromKept("C:\\DIR\\FILE.TXT"));
  fresh.tree.WriteFile('C', "Dir/File.txt", "y");
  const std::string expected = fresh.Host("Dir/File.txt");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string seen;
    _exit(dos::Resolve("C:\\DIR\\FILE.TXT", &seen) == dos::kOk && seen == expected ? 0
                                                                                   : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk);
  EXPECT_EQ(host, expected);
}

}  // namespace
