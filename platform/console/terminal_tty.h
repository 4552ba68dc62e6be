// The controlling terminal itself: opening it, raw mode, writing whole
// frames, reading and waiting for input. The restore it keeps ready (the
// leave sequence and the settings found at start) is written with
// async-signal-safe calls only, so a crash handler can use it.
#pragma once

#include <string>
#include <string_view>

namespace platform::terminal::tty {

// Opens the controlling terminal for reading and writing and keeps its
// settings. False with a German message when standard input or output is no
// terminal or there is no controlling terminal.
bool Open(std::string* error);

// Raw mode (no echo, no line editing, no signals from keys, no output
// processing, no flow control, reads that never wait) and the enter
// sequence; `leave` is kept for Leave and the emergency restore.
void Enter(const std::string& enter, const std::string& leave);
// The leave sequence (when entered) and the settings found at start.
void Leave();
// The same for a signal handler (SIGSEGV, SIGTSTP).
void EmergencyRestore();

// Writes all bytes in one write() where the terminal takes them, looping on
// short writes. A terminal that is gone (EIO) gets nothing more.
void Write(std::string_view bytes);

// The window size; false when the terminal does not tell.
bool WindowSize(int* columns, int* rows);

enum class Wait { kInput, kWake, kTimeout, kHangup };
// Waits up to `timeout_ms` (-1: no limit) for input (when `input`) or for
// the signal wake descriptor (when `wake`).
Wait WaitFor(bool input, bool wake, int timeout_ms);
// Appends what the terminal has sent, without waiting; gives the count.
size_t ReadAvailable(std::string* buffer);

}  // namespace platform::terminal::tty
