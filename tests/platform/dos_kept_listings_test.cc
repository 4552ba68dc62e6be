// The case-insensitive look-up with kept directory listings: a kept
// listing answers only while it is current. Whether a look-up was answered
// from a kept listing shows at the fault seam: a search fault waiting fires
// at the next reading of a directory and stays pending while none is read.
// The test's own file calls stand for another program: the DOS layer does
// not see them.
#include <errno.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/dos/directories.h"
#include "platform/dos/dos.h"
#include "platform/dos/listings.h"
#include "tests/support/drive_tree.h"

namespace {

namespace dos = platform::dos;
namespace fs = std::filesystem;
using test_support::DriveTree;

// A tree whose directories count as settled (changed long enough ago to be
// kept), and changed by nobody for a few clock ticks before the first look,
// so that any later change gives them a later change time.
struct SettledTree {
  DriveTree tree;
  explicit SettledTree(double clock_ahead = 10) {
    tree.WriteFile('C', "Dir/file.txt", "x");
    tree.WriteFile('C', "Dir/other.txt", "x");
    tree.MakeDirectory('C', "Dir/Empty");
    dos::listings::SetClockAheadForTests(clock_ahead);
    usleep(30000);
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
    std::function<void(const SettledTree&)> change;
    int error;
    const char* host;  // after the change, below the drive root
  } rows[] = {
      // A spelling that comes to exist exactly wins over the variant.
      {"C:\\DIR\\FILE.TXT",
       [](const SettledTree& t) { t.tree.WriteFile('C', "Dir/FILE.TXT", "y"); }, 0,
       "Dir/FILE.TXT"},
      {"C:\\Dir\\FILE.TXT",
       [](const SettledTree& t) { t.tree.WriteFile('C', "Dir/FILE.TXT", "y"); }, 0,
       "Dir/FILE.TXT"},
      // A smaller variant made since is taken.
      {"C:\\DIR\\FILE.TXT",
       [](const SettledTree& t) { t.tree.WriteFile('C', "Dir/File.txt", "y"); }, 0,
       "Dir/File.txt"},
      {"C:\\DIR\\FILE.TXT",
       [](const SettledTree& t) {
         fs::rename(t.Host("Dir/file.txt"), t.Host("Dir/fILE.txt"));
       },
       0, "Dir/fILE.txt"},
      {"C:\\DIR\\FILE.TXT",
       [](const SettledTree& t) { fs::remove(t.Host("Dir/file.txt")); }, 2, ""},
      // A directory on the way renamed, another made in its place.
      {"C:\\DIR\\FILE.TXT",
       [](const SettledTree& t) {
         fs::rename(t.Host("Dir"), t.Host("Old"));
         fs::create_directory(t.Host("dir"));
       },
       2, ""},
      {"C:\\DIR\\EMPTY", [](const SettledTree& t) { fs::remove(t.Host("Dir/Empty")); }, 2,
       ""},
  };
  for (const Row& row : rows) {
    SettledTree settled;
    std::string host;
    ASSERT_EQ(dos::Resolve(row.path, &host), dos::kOk) << row.path;
    ASSERT_TRUE(AnsweredFromKept(row.path)) << row.path;
    row.change(settled);
    EXPECT_EQ(dos::Resolve(row.path, &host), row.error) << row.path << " " << row.host;
    if (row.error == 0) {
      EXPECT_EQ(host, settled.Host(row.host)) << row.path;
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
    SettledTree settled;
    std::string host;
    ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk) << row.what;
    ASSERT_TRUE(AnsweredFromKept("C:\\DIR\\FILE.TXT")) << row.what;
    ASSERT_EQ(row.write(), dos::kOk) << row.what;
    EXPECT_FALSE(AnsweredFromKept("C:\\DIR\\FILE.TXT")) << row.what;
    EXPECT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk) << row.what;
    EXPECT_EQ(host, settled.Host("Dir/file.txt")) << row.what;
  }
}

TEST(DosKeptListings, ADirectoryChangedWithinTwoSecondsIsNotKept) {
  struct Row {
    double changed_seconds_ago;
    bool kept;
  } rows[] = {{0, false}, {1, false}, {1.9, false}, {2.1, true}, {30, true}};
  for (const Row& row : rows) {
    SettledTree settled(row.changed_seconds_ago);
    std::string host;
    ASSERT_EQ(dos::Resolve("C:\\DIR\\FILE.TXT", &host), dos::kOk);
    EXPECT_EQ(AnsweredFromKept("C:\\DIR\\FILE.TXT"), row.kept) << row.changed_seconds_ago;
  }
}

}  // namespace
