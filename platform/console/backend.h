// The one small interface between the console and what shows it: the real
// terminal, or the headless script of a test. The console owns the buffer
// and the input queues; a backend presents the one and feeds the others.
#pragma once

#include <cstdint>

#include "platform/console/console.h"

namespace platform::console {

// What a presentation shows: the buffer, the cursor, and the mouse pointer,
// which is drawn in the presented frame only (never into the buffer).
struct Frame {
  const VideoBuffer* cells;
  int cursor_column, cursor_row;  // absolute, 1-based
  bool cursor_visible;
  bool pointer_visible;
  int pointer_column, pointer_row;  // absolute, 1-based
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Show the frame. `forced` asks for it now; otherwise a backend may skip
  // a presentation that comes too soon after the last one.
  virtual void Present(const Frame& frame, bool forced) = 0;
  // Deliver input into the console's queues (QueueKeys, QueueMouse). Called
  // only when the console has nothing queued. With `block` false the backend
  // may wait a little (the terminal waits up to 20 ms) and may deliver
  // nothing; with `block` true the caller needs a key and the backend waits
  // until something comes.
  virtual void Poll(bool block) = 0;
  virtual void Beep() = 0;
  // A wait in milliseconds (the terminal sleeps; the headless backend only
  // counts it, so tests stay fast).
  virtual void Delay(int milliseconds);
  // Around a child program: hand the terminal over, take it back and repaint.
  virtual void Suspend() = 0;
  virtual void Resume() = 0;
  // Undo everything done to the terminal (normal end, run-time error).
  virtual void Shutdown() = 0;
};

// The backend in use; null until one is installed (then output is kept in
// the buffer only and input requests fail with a run-time message).
void InstallBackend(Backend* backend);
Backend* CurrentBackend();

// Present the buffer now, and hand over / take back the terminal. Keys and
// mouse reports read but not yet taken are dropped at the hand-over: the
// child program had the keyboard.
void SuspendForChild();
void ResumeAfterChild();
// Restores the terminal; safe to call more than once and without a backend.
void Shutdown();

}  // namespace platform::console
