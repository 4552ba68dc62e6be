// The renderer: turns a frame of the video buffer into the bytes that bring
// a terminal from what it shows to that frame. It has no system calls; the
// terminal backend writes what it gives.
//
// Only cells that differ from what the terminal shows are written, with the
// shortest cursor move to each run (CR LF between rows where it is shorter
// than an absolute move) and only the parts of the SGR that change. Where
// the terminal erases in the pen's colour, runs of blanks are erased, and
// each row is drawn in the cheaper of two ways: erasing blank runs only, or
// erasing a span of one colour and writing its text over it. A whole frame
// starts from a cleared screen: in an 80x25 window that erases in colour,
// cleared in the colour of the frame's most common blanks (of the two most
// common, the one that gives fewer bytes), which then need no bytes at all.
// Autowrap is off on our terminal, so writing the last column never scrolls.
//
// Colours: DOS colour n is ANSI colour n with red and blue swapped (0 4 2 6 1
// 5 3 7); foreground 0-7 is SGR 30-37, 8-15 is 90-97; background 40-47; the
// blink bit is SGR 5. Monochrome shows a cell as a monochrome adapter does:
// foreground 8-15 bold, a background lighter than the foreground inverse,
// blink as blink, and no colour sequence at all.
//
// Each CP437 character is one cell in the terminal's character set (see
// platform/console/terminal_charset.h).
//
// The mouse pointer is drawn as the cell under it with its attribute
// inverted (XOR 77h: colours inverted, intensity and blink kept), as the DOS
// driver's text pointer does; it lives in the presented frame only.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/console/backend.h"
#include "platform/console/console.h"
#include "platform/console/terminal_charset.h"

namespace platform::renderer {

// What the terminal shows, as far as we know it.
struct Shown {
  bool valid = false;  // false: unknown; the next frame clears and draws all
  std::array<uint16_t, console::kColumns * console::kRows> cells{};  // char | attr << 8
  int pen = -1;           // the attribute the SGR in force draws, -1 unknown
  int cursor_column = 0;  // 0: unknown
  int cursor_row = 0;
  int cursor_visible = -1;  // -1 unknown
};

// What the renderer may ask of the terminal beyond writing cells.
struct Capabilities {
  bool monochrome = false;
  // The terminal fills erased cells with the background of the pen in force
  // (terminfo's "bce", as xterm, rxvt and the Linux console do): a run of
  // blanks in one pen is then erased in place (ECH, which never moves the
  // cursor nor touches a cell beyond the run) instead of written out. Most
  // of a menu frame is such runs.
  bool erase_in_pen = false;
  // The window is exactly 80x25, so that erasing the whole screen or to the
  // end of a row touches our cells only. A whole frame may then start from
  // a screen cleared in the colour of its most common blanks.
  bool exact_window = false;
  // The terminal's character set, and whether it has the DEC line-drawing
  // set for the frames (used by ISO-8859-1 and -15 only). A frame that
  // switches to line drawing switches back before it ends, so between
  // frames the terminal always has ASCII in place.
  terminal_charset::Charset charset = terminal_charset::Charset::kUtf8;
  bool line_drawing = false;
};

// Appends to *out what brings the terminal from *shown to the frame, and
// makes *shown the frame.
void Render(const console::Frame& frame, const Capabilities& terminal, Shown* shown,
            std::string* out);
// The same for a terminal that is only written to.
void Render(const console::Frame& frame, bool monochrome, Shown* shown, std::string* out);

// Whether the frame's cells (the mouse pointer included) are those shown:
// then only the cursor could change.
bool SameCells(const console::Frame& frame, const Shown& shown);

// The SGR sequence that sets the pen for an attribute from scratch.
std::string PenSequence(uint8_t attribute, bool monochrome);

// The attribute a cell under the mouse pointer is drawn with.
inline uint8_t PointerAttribute(uint8_t attribute) {
  return attribute ^ 0x77;
}

}  // namespace platform::renderer
