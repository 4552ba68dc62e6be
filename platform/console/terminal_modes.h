// The fixed parts of the terminal set-up, kept free of system calls so that
// tests can read them: the sequences that enter and leave our modes, whether
// a terminal has colours, and the notice for a window that is too small.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::terminal {

// Alternate screen, full-screen scroll margins, replace mode, the ASCII
// character set, autowrap off, bracketed paste off, and with the mouse
// the reports of presses (1000), motion while a button is held (1002), in
// the SGR form (1006).
std::string EnterSequence(bool with_mouse);
// The reverse: mouse modes off (last set, first cleared), the pen back to
// the terminal's own, cursor shown, autowrap on, the main screen back.
std::string LeaveSequence(bool with_mouse);

// Whether cells are shown monochrome: NO_COLOR set to a non-empty value, or
// a terminal without colours (TERM unset, empty, "dumb", a VT52-VT520, or a
// name marked monochrome as "-m" or "-mono"). COLORTERM set non-empty says
// the terminal has colours whatever TERM says.
bool WantsMonochrome(const std::optional<std::string>& no_color,
                     const std::optional<std::string>& term,
                     const std::optional<std::string>& colorterm);

// Whether the terminal fills erased cells with the background colour in
// force (terminfo's "bce"): the families that do, by TERM's first part
// (xterm and its imitators' xterm-*, the Linux console, rxvt, VTE, Konsole,
// PuTTY, st, Alacritty, foot). screen and tmux describe themselves without
// it, and an unknown terminal is not trusted with it.
bool ErasesInPenColour(const std::optional<std::string>& term);

// Whether the terminal has the DEC line-drawing set (terminfo's "acsc",
// switched in by ESC ( 0): the VT100 and its successors, xterm and the
// families that imitate it, the Linux console, screen and tmux, by TERM's
// first part. An unknown terminal gets no line drawing.
bool HasLineDrawing(const std::optional<std::string>& term);

// The notice lines (UTF-8) for a window of the given size, each cut to the
// window's width, as many as fit.
std::vector<std::string> TooSmallNotice(int columns, int rows);

}  // namespace platform::terminal
