// CALDERN as it starts from its entry, with one addition for measuring: the
// handling of each key at the main menu is marked off, from the poll that
// reads the key to the moment the menu waits again (its texts written anew
// or its action done, and the frame presented).
//   - Under valgrind --tool=callgrind the instructions of that stretch are
//     dumped, one dump per key ("one key"): their count is repeatable
//     because the waiting is kept out of it. While the menu idles, the probe
//     itself waits for input (up to 20 ms, as the terminal backend does) and
//     lets the real poll run only when a key is there, so the counters start
//     at the key and no idle pass of the menu falls inside.
//   - With CALDERN_PROBE_MARKS naming a file, a line is appended to it for
//     each key handled, after everything the key made the program write:
//     a harness in a pseudo-terminal then knows when to count the bytes.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <cstdio>
#include <string>

#include "platform/console/backend.h"
#include "platform/console/console.h"
#include "platform/console/terminal.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "shell/caldern.h"
#include "toolkit/screen_stack.h"

namespace {
namespace console = platform::console;

class KeyProbe : public console::Backend {
 public:
  explicit KeyProbe(console::Backend* terminal) : terminal_(terminal) {}

  void Present(const console::Frame& frame, bool forced) override {
    terminal_->Present(frame, forced);
  }

  void Poll(bool block) override {
    if (block) return terminal_->Poll(block);
    switch (phase_) {
      case Phase::kIdle: {
        struct pollfd input {
          0, POLLIN, 0
        };
        if (::poll(&input, 1, 20) <= 0) return;  // nothing typed: the menu looks again
        CALLGRIND_ZERO_STATS;
        phase_ = Phase::kKey;
        break;
      }
      case Phase::kKey:  // after no choice the menu's look for a key typed ahead
        phase_ = Phase::kTexts;
        break;
      case Phase::kTexts:  // the menu waits again: the key is handled
        CALLGRIND_DUMP_STATS_AT("one key");
        Mark();
        phase_ = Phase::kIdle;
        return;
    }
    terminal_->Poll(block);
  }

  void Beep() override { terminal_->Beep(); }
  void Delay(int milliseconds) override { terminal_->Delay(milliseconds); }
  void Suspend() override { terminal_->Suspend(); }
  void Resume() override { terminal_->Resume(); }
  void Shutdown() override { terminal_->Shutdown(); }

 private:
  enum class Phase { kIdle, kKey, kTexts };

  static void Mark() {
    const char* marks = getenv("CALDERN_PROBE_MARKS");
    if (marks == nullptr) return;
    int fd = ::open(marks, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    if (::write(fd, "handled\n", 8) != 8) std::perror("menu_key_probe: mark");
    ::close(fd);
  }

  console::Backend* terminal_;
  Phase phase_ = Phase::kIdle;
};

}  // namespace

int main() {
  std::string error;
  if (!platform::dos::ConfigureDrivesFromEnvironment(&error) ||
      !platform::dos::StartInHostDirectory(&error) ||
      !platform::terminal::Start(/*with_mouse=*/true, &error)) {
    std::fprintf(stderr, "menu_key_probe: %s\n", error.c_str());
    return 1;
  }
  static KeyProbe probe(console::CurrentBackend());
  console::InstallBackend(&probe);
  toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
  platform::EndProgram(shell::RunCaldern());
}
