// platform/console/ owns the screen and the keyboard as the DOS program saw
// them: this console over the video buffer, the two backends that present it
// (the terminal on termios, headless for tests), the key decoder, the mouse
// driver's stand-in, CP437 and its UTF-8 form, and the terminal's modes and
// character set.
//
// The text console: the 80x25 video buffer and the DOS console operations
// over it (active window, cursor, attribute, writing with wrap and scroll,
// clearing, key input, line input, tone and delay).
//
// The video buffer is the only screen model: 4000 bytes, character (CP437)
// then attribute for every cell, row by row. A backend (terminal or headless)
// presents it; nothing else ever draws. Positions are 1-based; window-relative
// unless a name says "absolute".
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::console {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr int kBufferBytes = kColumns * kRows * 2;
// Light grey on black: the attribute the DOS console has before any program
// sets one, and the one it is restored to at the end.
inline constexpr uint8_t kStartAttribute = 0x07;

using VideoBuffer = std::array<uint8_t, kBufferBytes>;

// The buffer itself. Writers other than this module (the screen stack's
// restore) may copy into it; the next presentation shows what it holds.
VideoBuffer& Video();

struct Rect {
  int left, top, right, bottom;  // absolute columns 1..80, rows 1..25
};

// Back to the state of a freshly started DOS console: full-screen window,
// every cell a blank in 07h, cursor at 1,1 and visible, input queues empty.
// Does not touch the backend. For tests and for start-up.
void Reset();

// The window (as the old CRT unit's Window): ignored unless 1 <= left <= right
// <= 80 and 1 <= top <= bottom <= 25; the cursor goes to the window's top-left.
void SetWindow(int left, int top, int right, int bottom);
Rect Window();

// Fill the window with blanks in the current attribute; cursor to 1,1.
void ClearWindow();
// Move the cursor within the window; a position outside it is ignored.
void GoTo(int column, int row);
int CursorColumn();  // window-relative
int CursorRow();

// Writes bytes at the cursor in the current attribute. CR, LF, BEL and BS act
// as on the DOS console; every other byte is a glyph. Past the window's right
// edge output goes on at the start of the next row; past its bottom row the
// window scrolls up one row, so writing the window's last cell scrolls at once.
void Write(std::string_view text);
void WriteLine(std::string_view text);  // text, then CR LF
void NewLine();                         // CR LF

uint8_t Attribute();
void SetAttribute(uint8_t attribute);
// 0..15 sets the foreground with blink off; above 15 the foreground is the
// value mod 16 with blink on. The background bits stay.
void SetTextColour(int colour);
// Value mod 8; foreground and blink stay.
void SetBackgroundColour(int colour);

// Cursor visibility and the BIOS cursor shape (start and end scan line).
// The terminal reports no shape: the shape read back is the DOS default
// underline, 6 and 7; a start line with bit 5 set (20h) hides the cursor.
void SetCursorShape(uint8_t start, uint8_t end);
void GetCursorShape(uint8_t* start, uint8_t* end);
bool CursorShown();

// Whether the display is a monochrome adapter (NO_COLOR, or a terminal
// without colours). Set by the backend at start.
bool IsMonochrome();
void SetMonochrome(bool monochrome);

// Keyboard. Keys arrive as DOS delivered them: an ordinary character, or a
// zero followed by the PC scan code as a further key.
//
// KeyPressed is the test for a waiting key: it presents the frame, takes in
// what the backend has (waiting a little when nothing is there), applies one
// queued mouse report to the mouse driver's pointer, and tells whether a key
// is queued. ReadKey waits for a key and takes it without echo.
bool KeyPressed();
uint8_t ReadKey();

// One answer typed and ended by ENTER, echoed at the cursor in the current
// attribute. Backspace takes back the last character; extended keys are
// ignored; at most 255 characters, a further key is refused with a beep.
// Control codes are never stored: TAB becomes a blank, Ctrl+C (3), ESC and
// the other codes below 20h are dropped. ENTER (CR, or LF as pasted text brings it) ends
// the line and moves the cursor to the start of the next row; a LF queued
// right behind the CR belongs to that line end (pasted CR LF text). Shares
// the key queue with ReadKey.
std::string ReadLine();

// The same line editor for a question that can be left: ESC ends it at once
// with no answer (nullopt), the cursor left where it stood and what was
// typed of the line dropped.
std::optional<std::string> ReadAnswer();

// The wait behind a "<ENTER> für weiter..." message: keys up to ENTER are
// taken and dropped without echo, so that nothing typed lands on the
// message's row. The cursor stays where it stood: a message on a window's
// last row does not scroll it, and the row is cleared in its place. With
// `escape_leaves`, ESC ends the wait instead and gives false.
bool WaitForEnter(bool escape_leaves = false);

// Tone of a frequency (BEL on the terminal), a wait, tone off.
void Sound(int hertz);
void NoSound();
void Delay(int milliseconds);

// Presents the buffer now (the terminal writes the changed cells).
void Flush();

// A mouse report as the terminal delivers it: the cell under the pointer and
// the buttons held (1 left, 2 right, 4 middle). Reports queue up; each
// KeyPressed applies the next one.
struct MouseReport {
  int column, row;  // absolute, 1-based
  int buttons;
};

// What a backend delivers: keys (DOS bytes) and mouse reports, in order.
void QueueKeys(std::string_view dos_bytes);
void QueueMouse(const MouseReport& report);

}  // namespace platform::console
