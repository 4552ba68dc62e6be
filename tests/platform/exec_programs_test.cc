#include "platform/exec/programs.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>

namespace platform::programs {
namespace {

// A listening Unix socket, at a path or under an abstract name.
class Listener {
 public:
  Listener(const std::string& name, bool abstract) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    size_t offset = abstract ? 1 : 0;
    name.copy(address.sun_path + offset, name.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                              name.size() + (abstract ? 0 : 1));
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
             listen(fd_, 1) == 0;
  }
  ~Listener() { Close(); }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  bool bound() const { return bound_; }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

TEST(UnixSocketAnswers, OnlyWhereAServerListens) {
  const std::string directory = std::filesystem::temp_directory_path() /
                                ("caldern-sockets-" + std::to_string(getpid()));
  std::filesystem::create_directory(directory);
  const std::string path = directory + "/X0";
  const std::string abstract_name = "/caldern-test/X" + std::to_string(getpid());

  EXPECT_FALSE(UnixSocketAnswers(path, false));  // no socket at all
  {
    Listener listener(path, false);
    ASSERT_TRUE(listener.bound());
    EXPECT_TRUE(UnixSocketAnswers(path, false));
    // The same name in the abstract namespace is another socket.
    EXPECT_FALSE(UnixSocketAnswers(path, true));
    listener.Close();
    // The file stays behind a server that has gone: a stale display.
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(UnixSocketAnswers(path, false));
  }
  {
    Listener listener(abstract_name, true);
    ASSERT_TRUE(listener.bound());
    EXPECT_TRUE(UnixSocketAnswers(abstract_name, true));
    EXPECT_FALSE(UnixSocketAnswers(abstract_name, false));
  }
  EXPECT_FALSE(UnixSocketAnswers(abstract_name, true));
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace platform::programs
