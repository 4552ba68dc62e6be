// Files that are no files and links that lead off a drive: what the DOS
// layer refuses, on real drive trees with real pipes, sockets, devices and
// links. Each operation runs in a child process under a deadline, so that
// an open or write that blocks fails the test instead of hanging it.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dos/dos.h"
#include "tests/support/drive_tree.h"
#include "tests/support/open_descriptors.h"

namespace {

namespace dos = platform::dos;
namespace fs = std::filesystem;
using test_support::DriveTree;

// Runs `operation` in a child and gives its DOS result; -1 when it did not
// end within two seconds (the child is killed).
int WithinDeadline(const std::function<int()>& operation) {
  pid_t child = fork();
  if (child == 0) _exit(operation() & 0xFF);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

int OpenToRead(const char* path) {
  dos::File file;
  return dos::OpenForReading(path, &file);
}
int OpenToAppend(const char* path) {
  dos::File file;
  return dos::OpenForAppend(path, &file);
}
int CreateAndWrite(const char* path) {
  dos::File file;
  int error = dos::Create(path, &file);
  if (error != dos::kOk) return error;
  // A pipe taken for a file would block here once it is full.
  std::string block(1 << 20, 'x');
  size_t put;
  return dos::Write(file, block.data(), block.size(), &put);
}
int Replace(const char* path) {
  dos::File file;
  int error = dos::CreateReplacement(path, &file);
  if (error == dos::kOk) dos::DiscardReplacement(file);
  return error;
}

struct Way {
  const char* what;
  int (*operation)(const char*);
};
constexpr Way kWays[] = {
    {"read", OpenToRead},
    {"append", OpenToAppend},
    {"create", CreateAndWrite},
    {"replace", Replace},
};

std::string ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DosHostileFiles, PipesSocketsAndDevicesAreNoFiles) {
  DriveTree tree("A");
  ASSERT_EQ(mkfifo(tree.HostPath('A', "PIPE.ZIP").c_str(), 0666), 0);
  // A pipe that a reader holds open: a write into it would fill it and block.
  int reader = open(tree.HostPath('A', "PIPE.ZIP").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_EQ(mkfifo(tree.HostPath('A', "LONELY.ZIP").c_str(), 0666), 0);  // no reader
  int socket_fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socket_path = tree.HostPath('A', "SOCKET.ZIP");
  ASSERT_LT(socket_path.size(), sizeof address.sun_path);
  socket_path.copy(address.sun_path, socket_path.size());
  ASSERT_EQ(bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const bool devices =
      mknod(tree.HostPath('A', "NULL.ZIP").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;

  std::vector<const char*> names = {"A:\\PIPE.ZIP", "A:\\LONELY.ZIP", "A:\\SOCKET.ZIP"};
  if (devices) names.push_back("A:\\NULL.ZIP");
  for (const char* name : names)
    for (const Way& way : kWays)
      EXPECT_EQ(WithinDeadline([&] { return way.operation(name); }), dos::kAccessDenied)
          << way.what << " " << name;
  close(reader);
  close(socket_fd);
  if (!devices) GTEST_SKIP() << "no character device can be made here (not root)";
}

class DosLinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_file_ = tree_.Top() + "/host-passwd";
    std::ofstream(host_file_) << "root:x:0:0";
    fs::create_directory(tree_.Top() + "/storage");
    std::ofstream(tree_.Top() + "/storage/TOOL.ZIP") << "a tool";
    tree_.WriteFile('C', "MAX/FILE/README.TXT", "read me");
    tree_.MakeDirectory('F', "GAMES");
    Link(host_file_, 'A', "BIG.ZIP");            // a floppy file leading to the host
    Link(host_file_, 'F', "GAMES/FILES.BBS");    // a CD list leading to the host
    Link("/", 'F', "WURZEL");                    // a CD directory leading to "/"
    Link(tree_.Top(), 'F', "OBEN");              // and one above the drive
    Link(tree_.Top() + "/storage", 'F', "OUT");  // and one to other storage
    Link(tree_.Top() + "/storage", 'C', "MAX/FILE/EXTERN");  // the BBS's own
    Link(tree_.HostPath('C', "MAX/FILE/README.TXT"), 'C', "MAX/FILE/LIESMICH.TXT");
    Link(tree_.HostPath('F', "GAMES"), 'F', "SPIELE");  // stays on the drive
  }
  void Link(const std::string& to, char drive, const char* name) {
    ASSERT_EQ(symlink(to.c_str(), tree_.HostPath(drive, name).c_str()), 0) << name;
  }
  std::vector<std::string> Names(const char* pattern) {
    std::vector<dos::DirectoryEntry> entries;
    EXPECT_EQ(dos::FindEntries(pattern, dos::kAnyFile, &entries), dos::kOk);
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.name);
    return names;
  }
  std::vector<std::string> FileNames(const char* pattern) {
    std::vector<std::string> names;
    EXPECT_EQ(dos::FindFileNames(pattern, &names), dos::kOk);
    return names;
  }

  DriveTree tree_{"CAF"};
  std::string host_file_;
};

TEST_F(DosLinksTest, LinksLeavingADriveAreRefusedAndLeftOut) {
  dos::TrustDrive('C');
  struct Case {
    const char* path;
    int read, create;
  } cases[] = {
      {"A:\\BIG.ZIP", 5, 5},                      // off the drive
      {"F:\\GAMES\\FILES.BBS", 5, 5},             // off the drive
      {"F:\\OUT\\TOOL.ZIP", 5, 5},                // through a directory off the drive
      {"F:\\OBEN\\host-passwd", 5, 5},            // through a directory above
      {"F:\\SPIELE\\FILES.BBS", 5, 5},            // a link in the drive, to a link out
      {"C:\\MAX\\FILE\\EXTERN\\TOOL.ZIP", 0, 0},  // the trusted drive follows
      {"C:\\MAX\\FILE\\LIESMICH.TXT", 0, 5},      // creation never through a link
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OpenToRead(c.path), c.read) << c.path;
    EXPECT_EQ(Replace(c.path), c.create) << c.path;
    dos::File file;
    const int created = dos::Create(c.path, &file);
    EXPECT_EQ(created, c.create) << c.path;
    if (created == dos::kOk) dos::Close(file);
  }
  EXPECT_EQ(ReadHost(host_file_), "root:x:0:0");
  EXPECT_EQ(dos::ChangeDirectory("F:\\WURZEL"), dos::kAccessDenied);
  // A search shows the links that stay on the drive only.
  EXPECT_EQ(Names("F:\\*.*"), (std::vector<std::string>{"GAMES", "SPIELE"}));
  EXPECT_TRUE(Names("F:\\GAMES\\*.*").empty());
  EXPECT_EQ(Names("C:\\MAX\\FILE\\*.*"),
            (std::vector<std::string>{"EXTERN", "LIESMICH.TXT", "README.TXT"}));
  EXPECT_EQ(Names("C:\\MAX\\FILE\\EXTERN\\*.*"), std::vector<std::string>{"TOOL.ZIP"});
  // The names of ordinary files alone: links to files that stay on the
  // drive or lie on the trusted one, none that leads off another drive.
  EXPECT_TRUE(FileNames("F:\\*.*").empty());
  EXPECT_TRUE(FileNames("F:\\GAMES\\*.*").empty());
  EXPECT_TRUE(FileNames("F:\\SPIELE\\*.*").empty());
  EXPECT_TRUE(FileNames("A:\\*.*").empty());
  EXPECT_EQ(FileNames("C:\\MAX\\FILE\\*.*"),
            (std::vector<std::string>{"LIESMICH.TXT", "README.TXT"}));
  EXPECT_EQ(FileNames("C:\\MAX\\FILE\\EXTERN\\*.*"),
            std::vector<std::string>{"TOOL.ZIP"});
}

// A directory just made holds nothing to look at before a file is written
// into it; a link another program puts there in that moment is still never
// written through: a replacement renames over it, a creation refuses it.
TEST_F(DosLinksTest, ALinkPutIntoADirectoryJustMadeIsNotWrittenThrough) {
  ASSERT_EQ(dos::MakeDirectory("C:\\MAX\\7"), dos::kOk);
  Link(host_file_, 'C', "MAX/7/FILES.BBS");
  EXPECT_EQ(Replace("C:\\MAX\\7\\FILES.BBS"), dos::kOk);
  EXPECT_EQ(ReadHost(host_file_), "root:x:0:0");
  ASSERT_EQ(dos::MakeDirectory("C:\\MAX\\8"), dos::kOk);
  Link(host_file_, 'C', "MAX/8/FILES.BBS");
  dos::File file;
  EXPECT_EQ(dos::Create("C:\\MAX\\8\\FILES.BBS", &file), dos::kAccessDenied);
  EXPECT_EQ(ReadHost(host_file_), "root:x:0:0");
}

TEST_F(DosLinksTest, OnlyTheTrustedDriveFollowsLinksOut) {
  // Without trust the BBS's own link is refused as any other; a new drive
  // table trusts no drive.
  dos::TrustDrive('F');
  EXPECT_EQ(OpenToRead("C:\\MAX\\FILE\\EXTERN\\TOOL.ZIP"), dos::kAccessDenied);
  EXPECT_EQ(Names("F:\\*.*"),
            (std::vector<std::string>{"GAMES", "OBEN", "OUT", "SPIELE", "WURZEL"}));
  std::string error;
  ASSERT_TRUE(dos::ConfigureDrives(tree_.DrivesSpec(), &error)) << error;
  EXPECT_EQ(OpenToRead("F:\\OUT\\TOOL.ZIP"), dos::kAccessDenied);
}

// A new file is written unnamed: nothing stands in its directory until it
// is whole, a file given up leaves nothing, and one that another program
// put under the name meanwhile is replaced as a replacement replaces.
TEST(DosReplacement, ANewFileHasNoNameUntilItIsWhole) {
  DriveTree tree("C");
  tree.MakeDirectory('C', "AREA");
  auto names = [&] {
    return std::distance(std::filesystem::directory_iterator(tree.HostPath('C', "AREA")),
                         {});
  };
  size_t put;
  struct Case {
    const char* what;
    bool commit;
    const char* meanwhile;  // what another program writes under the name
    const char* expected;   // the file afterwards, nullptr: none
  } cases[] = {
      {"committed", true, nullptr, "new list"},
      {"given up", false, nullptr, nullptr},
      {"a file came meanwhile", true, "theirs", "new list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(tree.HostPath('C', "AREA/LISTE.TXT"));
    dos::File file;
    ASSERT_EQ(dos::CreateReplacement("C:\\AREA\\LISTE.TXT", &file), dos::kOk);
    ASSERT_EQ(dos::Write(file, "new list", 8, &put), dos::kOk);
    if (c.meanwhile != nullptr) tree.WriteFile('C', "AREA/LISTE.TXT", c.meanwhile);
    EXPECT_EQ(names(), c.meanwhile != nullptr ? 1 : 0) << "no temporary";
    if (c.commit) {
      EXPECT_EQ(dos::CommitReplacement(file), dos::kOk);
    } else {
      dos::DiscardReplacement(file);
    }
    if (c.expected != nullptr) {
      EXPECT_EQ(tree.ReadFile('C', "AREA/LISTE.TXT"), c.expected);
    }
    EXPECT_EQ(names(), c.expected != nullptr ? 1 : 0);
  }
}

TEST(DosReplacement, StaleTemporariesGoLiveOnesStay) {
  DriveTree tree("C");
  tree.WriteFile('C', "AREA/BBSLISTE.TXT", "old list");
  tree.WriteFile('C', "AREA/.BBSLISTE.TXT.~4711", "half of a killed copy");
  tree.WriteFile('C', "AREA/.BBSLISTE.TXT.~4712", "a copy still running");
  tree.WriteFile('C', "AREA/.OTHER.TXT.~4713", "another file's");
  int live = open(tree.HostPath('C', "AREA/.BBSLISTE.TXT.~4712").c_str(), O_RDONLY);
  ASSERT_EQ(flock(live, LOCK_EX), 0);

  dos::File file;
  ASSERT_EQ(dos::CreateReplacement("C:\\AREA\\bbsliste.txt", &file), dos::kOk);
  EXPECT_FALSE(tree.Exists('C', "AREA/.BBSLISTE.TXT.~4711"));
  EXPECT_TRUE(tree.Exists('C', "AREA/.BBSLISTE.TXT.~4712"));
  EXPECT_TRUE(tree.Exists('C', "AREA/.OTHER.TXT.~4713"));
  size_t put;
  ASSERT_EQ(dos::Write(file, "new list", 8, &put), dos::kOk);
  EXPECT_EQ(tree.ReadFile('C', "AREA/BBSLISTE.TXT"), "old list")
      << "not before the rename";
  ASSERT_EQ(dos::CommitReplacement(file), dos::kOk);
  EXPECT_EQ(tree.ReadFile('C', "AREA/BBSLISTE.TXT"), "new list");
  close(live);

  // A replacement given up, and one left open when the program ends: the
  // old file stays and no temporary is left; the writer that held its
  // temporary has ended, so that one goes now too.
  ASSERT_EQ(dos::CreateReplacement("C:\\AREA\\BBSLISTE.TXT", &file), dos::kOk);
  dos::DiscardReplacement(file);
  ASSERT_EQ(dos::CreateReplacement("C:\\AREA\\BBSLISTE.TXT", &file), dos::kOk);
  dos::DiscardAllReplacements();
  dos::Close(file);
  EXPECT_EQ(tree.ReadFile('C', "AREA/BBSLISTE.TXT"), "new list");
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(tree.HostPath('C', "AREA")))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{".OTHER.TXT.~4713", "BBSLISTE.TXT"}));
}

TEST(DosReplacement, OneItsFileLetsGoOfIsRemoved) {
  // A replacement whose File goes without a commit (a run-time error
  // unwinding it, a way out that forgot it): the old file stays, no
  // temporary and no descriptor is left. A move hands the temporary on.
  DriveTree tree("C");
  tree.WriteFile('C', "AREA/BBSLISTE.TXT", "old list");
  const auto names = [&] {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(tree.HostPath('C', "AREA")))
      left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    return left;
  };
  const int before = test_support::OpenDescriptors();
  {
    dos::File kept;
    {
      dos::File file;
      ASSERT_EQ(dos::CreateReplacement("C:\\AREA\\BBSLISTE.TXT", &file), dos::kOk);
      size_t put;
      ASSERT_EQ(dos::Write(file, "half a list", 11, &put), dos::kOk);
      kept = std::move(file);
      EXPECT_EQ(file.fd, -1);
    }
    EXPECT_EQ(names().size(), 2u) << "the moved-from File removed nothing";
    EXPECT_GE(kept.fd, 0);
  }
  EXPECT_EQ(names(), (std::vector<std::string>{"BBSLISTE.TXT"}));
  EXPECT_EQ(tree.ReadFile('C', "AREA/BBSLISTE.TXT"), "old list");
  EXPECT_EQ(test_support::OpenDescriptors(), before);
}

}  // namespace
