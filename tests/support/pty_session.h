// The end-to-end harness: runs a built program in a pseudo-terminal (80x25
// unless asked otherwise), feeds everything it writes into a libvterm
// screen, and lets a test type keys, click with the mouse, resize the window,
// send signals, and read the screen back.
//
// Nothing here sleeps a fixed time: a test waits for a state with a deadline
// (WaitUntil, WaitForText, WaitForExit) and fails when it does not come.
//
//   test_support::PtySession session({.program = CALDERN_BIN_DIR "/caldern",
//                                     .environment = {{"CALDERN_DRIVES",
//                                     tree.DrivesSpec()}}, .directory = tree.Root('C')});
//   ASSERT_TRUE(session.WaitForText("Ihre Eingabe")) << session.ScreenText();
//   session.SendKeys("0");
//   ASSERT_TRUE(session.WaitForExit());
//   EXPECT_TRUE(session.ExitedWith(0));
//   EXPECT_TRUE(session.SettingsRestored(&difference)) << difference;
//
// Standard error goes to the terminal as well, unless `separate_stderr`
// collects it apart (StandardError()).
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/vterm_screen.h"

namespace test_support {

struct PtyOptions {
  std::string program;                 // path of the program to run
  std::vector<std::string> arguments;  // after argv[0], which is the path
  // Set on top of this process's environment less the variables `unset`
  // names.
  std::vector<std::pair<std::string, std::string>> environment;
  std::vector<std::string> unset;
  std::string directory;  // working directory; empty: this process's
  int columns = 80;
  int rows = 25;
  std::string term = "xterm-256color";  // TERM of the program
  // The terminal's character set. The program's locale is C.UTF-8 unless
  // `environment` sets LC_ALL; an ISO-8859-1 or -15 terminal's output is
  // read into the screen as the characters of that set.
  enum class Encoding { kUtf8, kLatin1, kLatin9 } encoding = Encoding::kUtf8;
  bool separate_stderr = false;
  long file_size_limit = -1;  // RLIMIT_FSIZE of the program in bytes; -1: as ours
};

class PtySession {
 public:
  // Only a failing wait runs to it; a loaded two-core machine under the
  // sanitizers takes seconds for what takes milliseconds here.
  static constexpr std::chrono::milliseconds kDeadline{30000};

  // Starts the program; Started() and StartError() tell how that went.
  explicit PtySession(PtyOptions options);
  // Kills a program that still runs (SIGKILL) and waits for it.
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool Started() const { return pid_ > 0; }
  const std::string& StartError() const { return start_error_; }
  pid_t Pid() const { return pid_; }

  // ---- Waiting, always with a deadline ----
  // Takes in output until the predicate holds; false when the deadline
  // passes first. The predicate is checked before any waiting.
  bool WaitUntil(const std::function<bool()>& predicate,
                 std::chrono::milliseconds deadline = kDeadline);
  // Waits for UTF-8 text in a row (1-based), or anywhere with row 0.
  bool WaitForText(std::string_view text, int row = 0,
                   std::chrono::milliseconds deadline = kDeadline);
  // Waits for the program to end, taking in all it wrote before.
  bool WaitForExit(std::chrono::milliseconds deadline = kDeadline);
  bool Exited() const { return exited_; }
  int WaitStatus() const { return wait_status_; }  // as waitpid gave it
  bool ExitedWith(int status) const;               // a normal end with that status
  bool KilledBy(int signal_number) const;          // ended by that signal
  // Stopped by a signal (SIGSTOP, SIGTSTP) and not continued yet.
  bool Stopped() const;
  // Whether the program is blocked in a write() (to a terminal nobody reads).
  bool BlockedInWrite() const;
  // Waits for the program to end without taking in its output, as a terminal
  // that nobody reads; what it wrote is taken in afterwards.
  bool WaitForExitUnread(std::chrono::milliseconds deadline = kDeadline);
  // Takes in what has arrived, waiting at most `timeout_ms` for something.
  void Pump(int timeout_ms = 0);

  // ---- Input ----
  void SendKeys(std::string_view bytes);
  // SGR mouse reports; button 0 left, 1 middle, 2 right. A click is the
  // press and the release in one write, as a fast click arrives.
  void Click(int column, int row, int button = 0);
  void MousePress(int column, int row, int button = 0);
  void MouseRelease(int column, int row, int button = 0);
  void MouseDrag(int column, int row, int button = 0);  // motion with the button held
  void Resize(int columns, int rows);
  void Signal(int signal_number);

  // ---- The screen ----
  const VtermScreen& Screen() const { return *screen_; }
  std::string Row(int row) const { return screen_->RowText(row); }
  ScreenCell Cell(int column, int row) const { return screen_->Cell(column, row); }
  bool RowContains(int row, std::string_view text) const;
  bool ScreenContains(std::string_view text) const;
  bool AltScreen() const { return screen_->AltScreen(); }
  // Whether any of the mouse modes 1000, 1002, 1003, 1006 is on.
  bool MouseModesOn() const;
  // The whole screen for a failure message.
  std::string ScreenText() const { return screen_->Text(); }

  // ---- The terminal's settings ----
  const struct termios& SettingsAtStart() const { return settings_at_start_; }
  struct termios SettingsNow() const;
  // Whether the settings now are those from before the start; *difference
  // names the fields that differ.
  bool SettingsRestored(std::string* difference) const;

  // ---- What the program wrote ----
  size_t BytesWritten() const { return bytes_written_; }
  void ResetByteCount() { bytes_written_ = 0; }
  // Every byte the program wrote to the terminal since its start, in order
  // (a test may replay it to see each state the screen passed through).
  const std::string& Output() const { return output_; }
  const std::string& StandardError() const { return standard_error_; }

 private:
  void Write(std::string_view bytes);
  void CheckExit();
  void Mouse(int column, int row, int code, char final_byte);

  std::unique_ptr<VtermScreen> screen_;
  PtyOptions::Encoding encoding_;
  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;      // kept open here so the settings can be read after the end
  int stderr_fd_ = -1;  // read end of a separate standard error
  int pid_fd_ = -1;     // becomes readable when the program ends
  bool exited_ = false;
  int wait_status_ = 0;
  size_t bytes_written_ = 0;
  std::string output_;
  std::string standard_error_;
  std::string start_error_;
  struct termios settings_at_start_ {};
};

}  // namespace test_support
