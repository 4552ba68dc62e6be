// The terminal backend: the program's console on the real tty, written on
// termios (no curses). Start checks for a terminal, sets it up and installs
// the backend; from then on every way out puts the terminal back as it was:
// the normal end and the run-time error (console::Shutdown), SIGINT,
// SIGTERM, SIGHUP and SIGQUIT (at the next input wait or presentation), and
// a crash signal (at once, from the handler).
//
// Set-up, undone in reverse order: raw mode, the alternate screen, autowrap
// off, mouse reports 1000+1002+1006 when asked for; bracketed paste is
// switched off so that pasted text arrives as typed keys. Frames are written
// in one write() each. The test for a waiting key waits up to 20 ms for
// input. While the window is smaller than 80x25 a German notice asks for a
// larger one and input waits until it is large enough.
//
// Environment: NO_COLOR set non-empty, or a TERM without colours, gives the
// monochrome display; CALDERN_ESCDELAY sets the ESC delay in milliseconds.
#pragma once

#include <string>

namespace platform::terminal {

// Sets up the terminal on standard input and output and installs the
// backend and the signal handlers. False, with a German message in *error
// (for standard error; the caller ends with a non-zero status), when standard
// input or output is no terminal or there is no controlling terminal.
// `with_mouse` false (CALDINST) leaves the mouse modes off.
bool Start(bool with_mouse, std::string* error);

}  // namespace platform::terminal
