#include "platform/console/terminal.h"

#include <signal.h>

#include <chrono>
#include <optional>

#include "platform/console/backend.h"
#include "platform/console/key_decoder.h"
#include "platform/console/renderer.h"
#include "platform/console/terminal_charset.h"
#include "platform/console/terminal_modes.h"
#include "platform/console/terminal_tty.h"
#include "platform/console/terminfo.h"
#include "platform/process/environment.h"
#include "platform/process/signals.h"
#include "platform/text/cp437.h"

namespace platform::terminal {
namespace {

using Clock = std::chrono::steady_clock;

// Output that goes on without a pause is shown at most this often.
constexpr auto kFrameInterval = std::chrono::milliseconds(33);
// The test for a waiting key waits this long for input before it answers no.
constexpr int kKeyWaitMilliseconds = 20;
// Units decoded per poll at most, so that an endless stream cannot starve
// the program; the rest waits in the terminal's queue.
constexpr int kMaxUnitsPerPoll = 1 << 16;

struct State {
  bool started = false;
  bool suspended = false;
  bool with_mouse = false;
  renderer::Capabilities capabilities;
  bool too_small = false;
  int columns = console::kColumns;
  int rows = console::kRows;
  renderer::Shown shown;
  std::optional<console::Frame> last_frame;
  bool frame_pending = false;  // a presentation skipped by the frame interval
  // When the oldest skipped presentation with changed cells was asked for.
  std::optional<Clock::time_point> cells_pending_since;
  std::string input;  // bytes read from the terminal, not yet decoded
  size_t input_at = 0;
  key_decoder::Decoder decoder;
};
State state;

void WriteFrame(const console::Frame& frame) {
  std::string bytes;
  renderer::Render(frame, state.capabilities, &state.shown, &bytes);
  state.frame_pending = false;
  state.cells_pending_since.reset();
  if (bytes.empty()) return;
  tty::Write(bytes);
  // A termination signal that cut the write short ends the program now.
  signals::EndIfPending();
}

void ShowNotice() {
  std::string bytes = "\x1b[0m\x1b[2J\x1b[H";
  bool first = true;
  for (const std::string& line : TooSmallNotice(state.columns, state.rows)) {
    if (!first) bytes += "\r\n";
    std::string cp437;
    cp437::FromUtf8(line, &cp437);  // the notice's own German, which CP437 has
    bytes += terminal_charset::Encode(cp437, state.capabilities.charset);
    first = false;
  }
  tty::Write(bytes);
  state.shown = renderer::Shown{};  // the frame goes back whole afterwards
}

// Takes the window size again and shows what fits: the frame, whole, or the
// notice asking for a larger window.
void MeasureAndRepaint() {
  int columns = console::kColumns, rows = console::kRows;
  const bool told = tty::WindowSize(&columns, &rows);
  if (!told) {
    columns = console::kColumns;  // a terminal that does not tell: assume it fits
    rows = console::kRows;
  }
  state.columns = columns;
  state.rows = rows;
  state.too_small = columns < console::kColumns || rows < console::kRows;
  state.capabilities.exact_window =
      told && columns == console::kColumns && rows == console::kRows;
  state.shown = renderer::Shown{};
  if (state.too_small)
    ShowNotice();
  else if (state.last_frame)
    WriteFrame(*state.last_frame);
}

// Acts on what the signal handlers flagged. A termination ends the program
// here, with the terminal restored.
void HandleSignals() {
  signals::ClearWake();  // before the flags: a later signal wakes again
  if (int signal_number = signals::PendingSignal(); signal_number != 0)
    signals::EndBySignal(signal_number);
  bool repaint = false;
  if (signals::TakeContinued() && !state.suspended) {
    // Back from a stop: the shell has had the terminal in its own modes.
    tty::Enter(EnterSequence(state.with_mouse), LeaveSequence(state.with_mouse));
    repaint = true;
  }
  if (signals::TakeResize() && !state.suspended) repaint = true;
  if (repaint) MeasureAndRepaint();
}

// The decoder's byte source: what has been read, else what the terminal has
// now, else (for the rest of a sequence) what comes within the wait.
int NextByte(int wait_ms) {
  if (state.input_at >= state.input.size()) {
    state.input.clear();
    state.input_at = 0;
    if (tty::ReadAvailable(&state.input) == 0) {
      if (wait_ms <= 0) return -1;
      auto deadline = Clock::now() + std::chrono::milliseconds(wait_ms);
      for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          Clock::now());
        if (left.count() <= 0) return -1;
        tty::Wait woke = tty::WaitFor(true, false, static_cast<int>(left.count()));
        if (woke == tty::Wait::kInput && tty::ReadAvailable(&state.input) > 0) break;
        if (woke == tty::Wait::kTimeout || woke == tty::Wait::kHangup) return -1;
      }
    }
  }
  return static_cast<unsigned char>(state.input[state.input_at++]);
}

// Decodes what the terminal sent into the console's queues; true when
// something was queued.
bool TakeInput() {
  static const key_decoder::ByteGetter next = NextByte;
  bool queued = false;
  key_decoder::Event event;
  for (int units = 0; units < kMaxUnitsPerPoll && state.decoder.DecodeNext(next, &event);
       ++units) {
    if (!event.keys.empty()) {
      console::QueueKeys(event.keys);
      queued = true;
    }
    if (event.has_mouse && state.with_mouse) {
      console::QueueMouse(event.mouse);
      queued = true;
    }
    if (event.refused) tty::Write("\a");
  }
  return queued;
}

class TerminalBackend : public console::Backend {
 public:
  void Present(const console::Frame& frame, bool forced) override {
    if (!state.started || state.suspended) return;
    HandleSignals();
    state.last_frame = frame;
    // A terminal that reports the mouse shows its own pointer; a cell in
    // the DOS pointer's colours beside it would be a false one. Where no
    // report comes (the Linux console without gpm) the cell would never
    // move. So the terminal shows none.
    state.last_frame->pointer_visible = false;
    if (state.too_small) return;
    // Between the waits only changed cells are worth showing: a cursor that
    // moves while texts are written over themselves (the menu after a key
    // that is no choice) shows where it ends, at the next wait. Changed
    // cells go out once they have waited a frame interval: output that
    // goes on (the scan's lines) shows as it comes, while a screen being
    // drawn (a window cleared, then the menu written into it) goes out
    // whole at the wait that follows, never as the blank between. Long work
    // presents what it was given before it begins (console::Flush).
    if (!forced) {
      state.frame_pending = true;
      if (renderer::SameCells(*state.last_frame, state.shown)) return;
      const Clock::time_point now = Clock::now();
      if (!state.cells_pending_since) state.cells_pending_since = now;
      if (now - *state.cells_pending_since < kFrameInterval) return;
    }
    WriteFrame(*state.last_frame);
  }

  void Poll(bool block) override {
    if (!state.started || state.suspended) return;
    bool waited = false;
    for (;;) {
      HandleSignals();
      if (state.too_small) {
        // Keys typed while the notice is shown were typed at nothing: they
        // are dropped, never put into the answer the screen comes back to.
        const tty::Wait woke = tty::WaitFor(true, true, -1);
        if (woke == tty::Wait::kHangup) signals::EndBySignal(SIGHUP);
        std::string dropped;
        tty::ReadAvailable(&dropped);
        state.input.clear();
        state.input_at = 0;
        state.decoder.Reset();
        continue;
      }
      if (TakeInput()) return;
      if (!block && waited) return;
      tty::Wait woke = tty::WaitFor(true, true, block ? -1 : kKeyWaitMilliseconds);
      if (woke == tty::Wait::kHangup) signals::EndBySignal(SIGHUP);
      waited = true;
    }
  }

  void Beep() override {
    if (!state.started || state.suspended) return;
    if (state.frame_pending && state.last_frame && !state.too_small)
      WriteFrame(*state.last_frame);
    tty::Write("\a");
  }

  void Delay(int milliseconds) override {
    if (!state.started || state.suspended || milliseconds <= 0) return;
    auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
      HandleSignals();
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return;
      tty::WaitFor(false, true, static_cast<int>(left.count()));
    }
  }

  void Suspend() override {
    if (!state.started || state.suspended) return;
    tty::Leave();
    state.suspended = true;
  }

  void Resume() override {
    if (!state.started || !state.suspended) return;
    state.suspended = false;
    tty::Enter(EnterSequence(state.with_mouse), LeaveSequence(state.with_mouse));
    state.decoder.Reset();  // buttons the child saw go up are not ours to know
    signals::TakeResize();
    signals::TakeContinued();
    MeasureAndRepaint();
  }

  void Shutdown() override {
    if (!state.started) return;
    state.started = false;
    // Also after a child that was ended with us: its settings go too.
    tty::Leave();
  }
};

TerminalBackend backend;

}  // namespace

bool Start(bool with_mouse, std::string* error) {
  if (state.started) return true;
  if (!tty::Open(error)) return false;
  // A terminal that cannot place the cursor would show xterm sequences as
  // text: refused before anything is written to it.
  if (std::string refused = RefusedTerminal(GetEnvironment("TERM")); !refused.empty()) {
    *error = refused;
    return false;
  }
  state = State{};
  state.with_mouse = with_mouse;
  state.decoder.SetEscapeDelay(
      key_decoder::ParseEscapeDelay(GetEnvironment("CALDERN_ESCDELAY").value_or("")));
  state.capabilities.monochrome = WantsMonochrome(
      GetEnvironment("NO_COLOR"), GetEnvironment("TERM"), GetEnvironment("COLORTERM"));
  state.capabilities.erase_in_pen = ErasesInPenColour(GetEnvironment("TERM"));
  state.capabilities.charset = terminal_charset::OfLocale();
  state.capabilities.line_drawing = HasLineDrawing(GetEnvironment("TERM"));
  state.decoder.SetCharset(state.capabilities.charset);
  console::SetMonochrome(state.capabilities.monochrome);

  signals::InstallHandlers();
  signals::SetEmergencyRestore(&tty::EmergencyRestore);
  tty::Enter(EnterSequence(with_mouse), LeaveSequence(with_mouse));
  state.started = true;
  signals::TakeResize();
  MeasureAndRepaint();
  console::InstallBackend(&backend);
  return true;
}

}  // namespace platform::terminal
