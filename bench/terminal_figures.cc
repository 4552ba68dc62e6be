// Bytes the terminal gets for CALDERN's main menu: the first frame, the
// redraw after a key that is no choice, and the redraw after an action that
// started a child program (a full repaint, since the child may have drawn).
//
// The menu runs in this process on the real console, toolkit and shell, with
// a backend that renders each frame presented at a wait for input, a child
// start or the end, exactly as the terminal backend does, and counts the
// bytes. Presentations between those waits are left out: on the terminal the
// 1/30 s interval merges them into the next one when the program draws fast,
// as the menu does. A second figure runs the built program in a pseudo-
// terminal and counts everything it writes up to the menu's first wait.
//
// Output: one line per figure, tab-separated: name, value, unit, reference,
// aim (bench/run-bench reads it).
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/renderer.h"
#include "shell/main_menu.h"
#include "toolkit/screen_stack.h"

#ifdef CALDERN_PTY_FIGURES
#include "tests/support/pty_session.h"
#endif

namespace {

namespace console = platform::console;
namespace fs = std::filesystem;

// A terminal that renders what the console presents at its waits, and
// plays keys one entry per wait.
class CountingBackend : public console::Backend {
 public:
  explicit CountingBackend(std::vector<std::string> script)
      : script_(std::move(script)) {}

  void Present(const console::Frame& frame, bool forced) override {
    last_frame_ = frame;
    if (!forced) return;
    std::string bytes;
    platform::renderer::Render(frame, false, &shown_, &bytes);
    written_ += bytes.size();
  }
  void Poll(bool block) override {
    // As a person's next key comes after the program has looked once and
    // found none: the first wait closes a figure, the next lets in an entry.
    if (!block && !waited_) {
      waited_ = true;
      if (marks_.empty() && last_frame_.cells != nullptr)
        first_screen_ = *last_frame_.cells;
      marks_.push_back(written_);
      return;
    }
    waited_ = false;
    if (next_ >= script_.size()) {
      if (block) {
        std::fprintf(stderr, "terminal_figures: the menu asks for more input\n");
        std::exit(1);
      }
      return;
    }
    console::QueueKeys(script_[next_++]);
  }
  void Beep() override {}
  void Suspend() override {}
  void Resume() override {
    // The terminal repaints the whole frame when it gets the screen back.
    shown_ = platform::renderer::Shown{};
    Present(last_frame_, true);
  }
  void Shutdown() override {}

  // Bytes written before the n-th wait for input.
  size_t Mark(size_t n) const { return n < marks_.size() ? marks_[n] : written_; }
  // The screen at the first wait.
  const console::VideoBuffer& FirstScreen() const { return first_screen_; }

 private:
  std::vector<std::string> script_;
  size_t next_ = 0;
  bool waited_ = false;
  platform::renderer::Shown shown_;
  console::Frame last_frame_{};
  size_t written_ = 0;
  std::vector<size_t> marks_;
  console::VideoBuffer first_screen_{};
};

struct Tree {
  std::string top;
  Tree() {
    const char* tmp = getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/caldern-terminal-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    top = pattern;
    fs::create_directories(top + "/MAX");
    fs::create_directories(top + "/CDLIST");
    std::ofstream(top + "/MAX/CALDERN.PAR", std::ios::binary)
        << "DOS\r\nC:\\EDIT\r\nC:\\MAX\r\nC:\\CDLIST\r\n";
  }
  ~Tree() {
    std::error_code ignored;
    fs::remove_all(top, ignored);
  }
};

void Figure(const std::string& name, double value, const std::string& unit,
            double reference, const std::string& aim) {
  std::printf("%s\t%.0f\t%s\t%.0f\t%s\n", name.c_str(), value, unit.c_str(), reference,
              aim.c_str());
}

// The bytes of the screen's text alone, as UTF-8: what a frame costs
// without any cursor move or colour.
size_t TextBytes(const console::VideoBuffer& buffer) {
  std::string text;
  for (size_t i = 0; i < buffer.size(); i += 2)
    text.push_back(static_cast<char>(buffer[i]));
  return platform::cp437::ToUtf8(text).size();
}

}  // namespace

int main() {
  Tree tree;
  std::string error;
  platform::dos::Reset();
  if (!platform::dos::ConfigureDrives("C=" + tree.top, &error) ||
      platform::dos::ChangeDirectory("C:\\MAX") != 0) {
    std::fprintf(stderr, "terminal_figures: %s\n", error.c_str());
    return 1;
  }
  setenv("COMSPEC", "/bin/true", 1);

  // Wait 0: the first frame; then "f", no choice; then "E", FB through the
  // command interpreter; then "0" ends the menu.
  CountingBackend backend({"f", "E", "0"});
  console::Reset();
  console::InstallBackend(&backend);
  toolkit::ResetScreenStack(toolkit::kCaldernHeapBytes);
  shell::RunCaldern();
  console::InstallBackend(nullptr);

  double first = static_cast<double>(backend.Mark(0));
  double no_choice = static_cast<double>(backend.Mark(1) - backend.Mark(0));
  double after_action = static_cast<double>(backend.Mark(2) - backend.Mark(1));
  Figure("terminal_menu_first_frame", first, "bytes",
         static_cast<double>(TextBytes(backend.FirstScreen())), "");
  Figure("terminal_menu_redraw_after_no_choice", no_choice, "bytes", first, "<= 16");
  Figure("terminal_menu_redraw_after_action", after_action, "bytes", first,
         "<= reference");

#ifdef CALDERN_PTY_FIGURES
  test_support::PtyOptions options;
  options.program = CALDERN_PROGRAM;
  options.environment = {{"CALDERN_DRIVES", "C=" + tree.top}, {"COMSPEC", "/bin/true"}};
  options.unset = {"NO_COLOR", "COLORTERM"};
  options.directory = tree.top + "/MAX";
  test_support::PtySession session(options);
  bool shown = session.WaitUntil([&] {
    return session.RowContains(22, "Ihre Eingabe") &&
           session.Screen().CursorColumn() == 22 && session.Screen().CursorRow() == 22;
  });
  if (shown)
    Figure("terminal_pty_menu_start", static_cast<double>(session.BytesWritten()),
           "bytes", first, "");
  else
    std::fprintf(stderr, "terminal_figures: the menu did not show in the pty\n");
#endif
  return 0;
}
