// The key decoder: turns the bytes a terminal sends into DOS keys and mouse
// reports. It has no system calls: it pulls bytes through a getter, so tests
// feed it strings.
//
// Keys come out as DOS delivered them: an ordinary character (CP437), or a
// zero followed by the PC scan code. It knows the sequences of xterm, the
// Linux console, rxvt and screen/tmux: F1-F12 with Shift, Ctrl and Alt, the
// cursor block and its Ctrl and Alt forms, Shift+Tab, Alt+letters, digits and
// punctuation (ESC and the character), SGR mouse reports and the older X10
// ones. Byte 7Fh is Backspace (8); a NUL byte is Ctrl+@ (0, 3) so that it can
// never pose as the start of an extended key. A typed character becomes
// CP437: from UTF-8, or on an ISO-8859-1 or -15 terminal from that set's
// byte. A character CP437 lacks is refused (the terminal sounds its tone),
// and so is one whose CP437 byte is a control code (the glyphs of 01h-1Fh
// and 7Fh), which as a key would be ENTER, ESC or Backspace rather than the
// character that was typed.
//
// Bad input never turns into keys that were not sent: an unknown or cut
// escape sequence gives nothing, broken UTF-8 gives nothing, and a byte that
// breaks off a sequence is put back and read as the start of the next unit.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/console/terminal_charset.h"

namespace platform::key_decoder {

// Gives the next byte the terminal sent, 0..255, waiting at most `wait_ms`
// milliseconds for it (0: only a byte that is already there); -1 when none
// came in time.
using ByteGetter = std::function<int(int wait_ms)>;

// What one unit of input means: keys (DOS bytes), a mouse report, both (an
// ESC typed just before a report), a character refused, or nothing.
struct Event {
  std::string keys;
  bool has_mouse = false;
  console::MouseReport mouse{};
  bool refused = false;  // a typed character the program cannot hold
};

// The wait for the rest of a sequence after its first byte: once it has
// passed, a lone ESC is the ESC key and a cut sequence is dropped.
inline constexpr int kDefaultEscapeDelay = 25;
// The delay a CALDERN_ESCDELAY value asks for: a whole number of
// milliseconds from 0 to 1000; anything else gives the default.
int ParseEscapeDelay(std::string_view value);

// The decoder of one terminal's input: the settings it reads by and what it
// keeps from one unit to the next, as a parser keeps its state. Mouse
// reports give the buttons held after each report (1 left, 2 right, 4
// middle); the decoder keeps them across reports, since the terminal names
// one button per report. Positions are kept inside 80x25, as the DOS driver
// keeps its pointer on the screen. Wheel reports give nothing.
class Decoder {
 public:
  // The terminal's character set, for the bytes of typed characters (UTF-8
  // until set).
  void SetCharset(terminal_charset::Charset charset) { state_.charset = charset; }
  // Clamped to 0..1000 ms.
  void SetEscapeDelay(int milliseconds);
  int EscapeDelay() const { return state_.escape_delay; }

  // Reads one unit (a character, an escape sequence, a mouse report) and
  // puts its meaning in *event. False when no byte was there at once, so
  // that the caller stops; an empty event means input that stands for no
  // key.
  bool DecodeNext(const ByteGetter& next, Event* event);

  // Forgets the buttons held and a byte put back (when the terminal comes
  // back from a child program).
  void Reset();

  struct State {
    int escape_delay = kDefaultEscapeDelay;
    terminal_charset::Charset charset = terminal_charset::Charset::kUtf8;
    int pushed_back = -1;  // a byte that broke off a sequence, read again next
    int held_buttons = 0;
  };

 private:
  State state_;
};

}  // namespace platform::key_decoder
