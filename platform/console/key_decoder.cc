#include "platform/console/key_decoder.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/text/cp437.h"

namespace platform::key_decoder {
namespace {

// ---- Keys the sequences name, and their PC scan codes ---------------------

enum class Named {
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kCentre,   // keypad 5 without NumLock
  kBackTab,  // Shift+Tab
};

constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;

// The scan code a key gives alone and with Shift, Ctrl or Alt, as the PC's
// enhanced keyboard BIOS delivers it after a zero. 0: the PC had no such key.
// Shift leaves the cursor block as it is, as it does with NumLock off.
struct ScanCodes {
  uint8_t plain, shift, ctrl, alt;
};
constexpr ScanCodes kScanCodes[] = {
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
    {72, 72, 141, 152},    // Up
    {80, 80, 145, 160},    // Down
    {75, 75, 115, 155},    // Left
    {77, 77, 116, 157},    // Right
    {71, 71, 119, 151},    // Home
    {79, 79, 117, 159},    // End
    {73, 73, 132, 153},    // PgUp
    {81, 81, 118, 161},    // PgDn
    {82, 82, 146, 162},    // Ins
    {83, 83, 147, 163},    // Del
    {76, 76, 143, 0},      // keypad 5
    {15, 15, 148, 165},    // Shift+Tab
};

uint8_t ScanCodeOf(Named key, int modifiers) {
  const ScanCodes& codes = kScanCodes[static_cast<int>(key)];
  // Alt wins over Ctrl, Ctrl over Shift: a PC reports one shift state.
  if (modifiers & kAlt) return codes.alt;
  if (modifiers & kCtrl) return codes.ctrl;
  if (modifiers & kShift) return codes.shift;
  return codes.plain;
}

// The scan code of Alt with a typed character: the key the character lies
// on, shifted or not, on the PC's US layout. Alt+Space gives the blank itself
// on the PC and is handled by the caller.
uint8_t AltScanCodeOf(int c) {
  struct Row {
    const char* plain;
    const char* shifted;
    uint8_t first;
  };
  static constexpr Row kRows[] = {
      {"qwertyuiop", "QWERTYUIOP", 16},
      {"asdfghjkl", "ASDFGHJKL", 30},
      {"zxcvbnm", "ZXCVBNM", 44},
      {"1234567890", "!@#$%^&*()", 120},
      {"-=", "_+", 130},
      {"[]", "{}", 26},
      {";'`", ":\"~", 39},
      {"\\", "|", 43},
      {",./", "<>?", 51},
  };
  for (const Row& row : kRows) {
    for (int i = 0; row.plain[i] != 0; ++i)
      if (c == row.plain[i] || c == row.shifted[i]) return row.first + i;
  }
  switch (c) {
    case 0x7F:
    case 0x08:
      return 14;  // Alt+Backspace
    case '\r':
      return 28;  // Alt+Enter
    case '\t':
      return 165;  // Alt+Tab
    default:
      return 0;
  }
}

// A sequence longer than this is no key of any terminal; it is read to its
// end and dropped.
constexpr size_t kMaxParameterBytes = 32;

// The bytes of one unit, over the decoder's state.
class Reader {
 public:
  Reader(const ByteGetter& next, Decoder::State& state) : next_(next), state_(state) {}
  // The first byte of a unit: only what is there already.
  int First() { return Take(0); }
  // A further byte of the same unit, which a terminal sends right behind.
  int More() { return Take(state_.escape_delay); }
  void PutBack(int byte) { state_.pushed_back = byte; }
  Decoder::State& state() { return state_; }

 private:
  int Take(int wait_ms) {
    if (state_.pushed_back >= 0) {
      int byte = state_.pushed_back;
      state_.pushed_back = -1;
      return byte;
    }
    return next_(wait_ms);
  }
  const ByteGetter& next_;
  Decoder::State& state_;
};

// What one unit of input means before it becomes DOS bytes.
struct Unit {
  // kRefused: a typed character the program cannot hold.
  enum class Kind { kNothing, kKeys, kNamed, kMouse, kRefused } kind = Kind::kNothing;
  std::string keys;
  Named named = Named::kF1;
  int modifiers = 0;
  console::MouseReport mouse{};
};

Unit Nothing() {
  return Unit{};
}
Unit Refused() {
  Unit unit;
  unit.kind = Unit::Kind::kRefused;
  return unit;
}
Unit Keys(std::string keys) {
  Unit unit;
  unit.kind = Unit::Kind::kKeys;
  unit.keys = std::move(keys);
  return unit;
}
Unit Key(uint8_t byte) {
  return Keys(std::string(1, static_cast<char>(byte)));
}
Unit Extended(uint8_t scan_code) {
  if (scan_code == 0) return Nothing();
  return Keys(std::string{'\0', static_cast<char>(scan_code)});
}
Unit NamedKey(Named key, int modifiers) {
  Unit unit;
  unit.kind = Unit::Kind::kNamed;
  unit.named = key;
  unit.modifiers = modifiers;
  return unit;
}

// A byte that cannot belong to an escape sequence: it ends one that is cut
// short and is the start of the next unit.
bool BreaksSequence(int byte) {
  return byte < 0x20 || byte >= 0x7F;
}

// ---- Mouse reports --------------------------------------------------------

// Applies one report to the buttons held. `code` is the report's button code
// (low bits: 0 left, 1 middle, 2 right, 3 none or released; 32 motion; 64
// wheel; 128 extra buttons); `released` is the SGR release form.
Unit MouseReportOf(int code, int column, int row, bool released, int* held) {
  int& held_buttons = *held;
  if (code & (64 | 128)) return Nothing();
  int which = code & 3;
  int bit = which == 0 ? 1 : which == 1 ? 4 : which == 2 ? 2 : 0;
  if (released) {
    held_buttons = bit == 0 ? 0 : held_buttons & ~bit;
  } else if (bit == 0) {
    held_buttons = 0;  // the X10 release, or motion with no button held
  } else {
    held_buttons |= bit;
  }
  Unit unit;
  unit.kind = Unit::Kind::kMouse;
  unit.mouse.column = std::clamp(column, 1, console::kColumns);
  unit.mouse.row = std::clamp(row, 1, console::kRows);
  unit.mouse.buttons = held_buttons;
  return unit;
}

// "ESC [ M" and three bytes, each the value plus 32: the report of terminals
// that do not know the SGR form.
Unit DecodeX10Mouse(Reader& reader) {
  int bytes[3];
  for (int& byte : bytes) {
    byte = reader.More();
    if (byte < 0) return Nothing();
    if (byte < 0x20) {
      reader.PutBack(byte);
      return Nothing();
    }
  }
  return MouseReportOf(bytes[0] - 32, bytes[1] - 32, bytes[2] - 32, false,
                       &reader.state().held_buttons);
}

// ---- CSI and SS3 sequences ------------------------------------------------

// Parameters "12;5" as numbers; an empty parameter is -1 (not given). False
// when a parameter holds anything but digits. Large values saturate.
bool ParseParameters(std::string_view text, std::vector<int>* numbers) {
  numbers->clear();
  if (text.empty()) return true;
  size_t start = 0;
  for (;;) {
    size_t end = text.find(';', start);
    std::string_view part = text.substr(
        start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (part.empty()) {
      numbers->push_back(-1);
    } else {
      if (!std::all_of(part.begin(), part.end(),
                       [](char c) { return c >= '0' && c <= '9'; }))
        return false;
      int value = 0;
      for (char c : part) value = std::min(value * 10 + (c - '0'), 100000);
      numbers->push_back(value);
    }
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4, Meta 8 (Meta taken
// as Alt). Not given is no modifier; a value out of range gives nullopt.
std::optional<int> ModifiersOf(int parameter) {
  if (parameter == -1) return 0;
  if (parameter < 1 || parameter > 16) return std::nullopt;
  int bits = parameter - 1;
  int modifiers = bits & (kShift | kAlt | kCtrl);
  if (bits & 8) modifiers |= kAlt;
  return modifiers;
}

// The keys of "ESC [ code ~" (VT220, xterm, the Linux console, rxvt,
// screen). rxvt and the Linux console send F13-F20 for Shift+F3..F10 (their
// Shift+F1 and F2 are F11 and F12, which stay F11 and F12).
std::optional<Unit> TildeKey(int code, int modifiers) {
  struct Entry {
    int code;
    Named key;
    int modifiers;
  };
  static constexpr Entry kEntries[] = {
      {1, Named::kHome, 0},      {2, Named::kInsert, 0},   {3, Named::kDelete, 0},
      {4, Named::kEnd, 0},       {5, Named::kPageUp, 0},   {6, Named::kPageDown, 0},
      {7, Named::kHome, 0},      {8, Named::kEnd, 0},      {11, Named::kF1, 0},
      {12, Named::kF2, 0},       {13, Named::kF3, 0},      {14, Named::kF4, 0},
      {15, Named::kF5, 0},       {17, Named::kF6, 0},      {18, Named::kF7, 0},
      {19, Named::kF8, 0},       {20, Named::kF9, 0},      {21, Named::kF10, 0},
      {23, Named::kF11, 0},      {24, Named::kF12, 0},     {25, Named::kF3, kShift},
      {26, Named::kF4, kShift},  {28, Named::kF5, kShift}, {29, Named::kF6, kShift},
      {31, Named::kF7, kShift},  {32, Named::kF8, kShift}, {33, Named::kF9, kShift},
      {34, Named::kF10, kShift},
  };
  for (const Entry& entry : kEntries)
    if (entry.code == code) return NamedKey(entry.key, entry.modifiers | modifiers);
  return std::nullopt;
}

// The keys of a sequence that ends in a letter: "ESC [ A", "ESC O A",
// "ESC [ 1 ; 5 A".
std::optional<Named> LetterKey(int final_byte) {
  switch (final_byte) {
    case 'A':
      return Named::kUp;
    case 'B':
      return Named::kDown;
    case 'C':
      return Named::kRight;
    case 'D':
      return Named::kLeft;
    case 'H':
      return Named::kHome;
    case 'F':
      return Named::kEnd;
    case 'E':  // keypad 5 (xterm)
    case 'G':  // keypad 5 (the Linux console)
      return Named::kCentre;
    case 'P':
      return Named::kF1;
    case 'Q':
      return Named::kF2;
    case 'R':
      return Named::kF3;
    case 'S':
      return Named::kF4;
    default:
      return std::nullopt;
  }
}

// rxvt's modified arrows: "ESC [ a" is Shift+Up, "ESC O a" Ctrl+Up.
std::optional<Named> RxvtArrow(int final_byte) {
  switch (final_byte) {
    case 'a':
      return Named::kUp;
    case 'b':
      return Named::kDown;
    case 'c':
      return Named::kRight;
    case 'd':
      return Named::kLeft;
    default:
      return std::nullopt;
  }
}

// "ESC [ < code ; column ; row M" (press or motion) or "... m" (release).
Unit SgrMouse(std::string_view parameters, int final_byte, int* held) {
  std::vector<int> numbers;
  if (final_byte != 'M' && final_byte != 'm') return Nothing();
  if (!ParseParameters(parameters, &numbers) || numbers.size() != 3) return Nothing();
  if (std::find(numbers.begin(), numbers.end(), -1) != numbers.end()) return Nothing();
  return MouseReportOf(numbers[0], numbers[1], numbers[2], final_byte == 'm', held);
}

Unit InterpretCsi(std::string_view parameters, int final_byte, int* held) {
  if (!parameters.empty() && parameters[0] == '<')
    return SgrMouse(parameters.substr(1), final_byte, held);
  std::vector<int> numbers;
  if (!ParseParameters(parameters, &numbers) || numbers.size() > 2) return Nothing();
  int first = numbers.empty() ? -1 : numbers[0];
  int second = numbers.size() > 1 ? numbers[1] : -1;

  switch (final_byte) {
    case '~': {
      std::optional<int> modifiers = ModifiersOf(second);
      if (!modifiers) return Nothing();
      return TildeKey(first, *modifiers).value_or(Nothing());
    }
    case '$':  // rxvt: Shift
    case '^':  // rxvt: Ctrl
    case '@':  // rxvt: Ctrl+Shift
      if (numbers.size() != 1) return Nothing();
      return TildeKey(first, final_byte == '$'   ? kShift
                             : final_byte == '^' ? kCtrl
                                                 : kCtrl | kShift)
          .value_or(Nothing());
    case 'Z':
      if (numbers.size() > 0 && first != 1) return Nothing();
      return NamedKey(Named::kBackTab, ModifiersOf(second).value_or(0));
    default:
      break;
  }
  if (std::optional<Named> key = LetterKey(final_byte)) {
    // Alone, or as xterm sends it with a modifier: "1 ; m".
    if (!numbers.empty() && first != 1) return Nothing();
    std::optional<int> modifiers = ModifiersOf(second);
    if (!modifiers) return Nothing();
    return NamedKey(*key, *modifiers);
  }
  if (std::optional<Named> key = RxvtArrow(final_byte)) {
    if (!numbers.empty()) return Nothing();
    return NamedKey(*key, kShift);
  }
  return Nothing();
}

// After "ESC [".
Unit DecodeCsi(Reader& reader) {
  int byte = reader.More();
  if (byte < 0) return Extended(AltScanCodeOf('['));  // Alt+[
  if (byte == '[') {
    // The Linux console's F1-F5: "ESC [ [ A" to "ESC [ [ E".
    int letter = reader.More();
    if (letter >= 'A' && letter <= 'E')
      return NamedKey(static_cast<Named>(static_cast<int>(Named::kF1) + letter - 'A'), 0);
    if (letter >= 0 && BreaksSequence(letter)) reader.PutBack(letter);
    return Nothing();
  }
  if (byte == 'M') return DecodeX10Mouse(reader);

  std::string parameters;
  bool unknown = false;
  for (;; byte = reader.More()) {
    if (byte < 0) return Nothing();  // cut short
    if (byte >= 0x30 && byte <= 0x3F) {
      if (parameters.size() < kMaxParameterBytes)
        parameters.push_back(static_cast<char>(byte));
      else
        unknown = true;
    } else if (byte == '$' && !parameters.empty()) {
      break;  // rxvt's Shift form ends in '$'
    } else if (byte >= 0x20 && byte <= 0x2F) {
      unknown = true;  // intermediate bytes: no key has them
    } else if (byte >= 0x40 && byte <= 0x7E) {
      break;
    } else {
      reader.PutBack(byte);
      return Nothing();
    }
  }
  if (unknown) return Nothing();
  return InterpretCsi(parameters, byte, &reader.state().held_buttons);
}

// After "ESC O": the application-mode forms of the cursor keys and F1-F4,
// rxvt's Ctrl+arrows, and the application keypad.
Unit DecodeSs3(Reader& reader) {
  int byte = reader.More();
  if (byte < 0) return Extended(AltScanCodeOf('O'));  // Alt+O
  std::string parameters;
  while ((byte >= '0' && byte <= '9') || byte == ';') {
    if (parameters.size() >= kMaxParameterBytes) return Nothing();
    parameters.push_back(static_cast<char>(byte));
    byte = reader.More();
  }
  if (byte < 0) return Nothing();
  if (BreaksSequence(byte)) {
    reader.PutBack(byte);
    return Nothing();
  }
  std::vector<int> numbers;
  if (!ParseParameters(parameters, &numbers) || numbers.size() > 2) return Nothing();
  // Older terminals send the modifier alone ("ESC O 5 A"), newer "1 ; 5".
  int modifier_parameter = numbers.empty() ? -1 : numbers.back();
  if (std::optional<Named> key = LetterKey(byte)) {
    std::optional<int> modifiers = ModifiersOf(modifier_parameter);
    if (!modifiers) return Nothing();
    return NamedKey(*key, *modifiers);
  }
  if (!numbers.empty()) return Nothing();
  if (std::optional<Named> key = RxvtArrow(byte)) return NamedKey(*key, kCtrl);
  // The application keypad sends its keys as letters.
  static constexpr std::string_view kKeypadFinals = "jklmnopqrstuvwxyMX";
  static constexpr std::string_view kKeypadKeys = "*+,-./0123456789\r=";
  size_t at = kKeypadFinals.find(static_cast<char>(byte));
  if (at != std::string_view::npos) return Key(static_cast<uint8_t>(kKeypadKeys[at]));
  return Nothing();
}

// ---- UTF-8 ----------------------------------------------------------------

// Takes the rest of a character whose first byte is `lead` and gives its
// CP437 byte; kNoCharacter when the bytes are broken, kLacking when CP437
// has no such character.
int DecodeUtf8(Reader& reader, int lead) {
  using Step = cp437::Utf8Decoder::Step;
  cp437::Utf8Decoder decoder;
  Step step = decoder.Feed(static_cast<uint8_t>(lead));
  int byte = lead;
  while (step == Step::kMore) {
    byte = reader.More();
    if (byte < 0) return terminal_charset::kNoCharacter;
    step = decoder.Feed(static_cast<uint8_t>(byte));
  }
  if (step == Step::kCutOff) reader.PutBack(byte);
  // Broken bytes give nothing: a stray continuation byte, a lead UTF-8
  // never uses, an overlong form, a surrogate, beyond Unicode.
  if (step != Step::kCharacter) return terminal_charset::kNoCharacter;
  const int cp437_byte = cp437::FromUnicode(decoder.CodePoint());
  return cp437_byte < 0 ? terminal_charset::kLacking : cp437_byte;
}

// The CP437 byte of a character typed from a byte of 80h up: one byte of
// ISO-8859-1 or -15; UTF-8 on a UTF-8 terminal, and on any other, where it
// is what a terminal with a locale of plain ASCII most likely sends.
int TypedByte(Reader& reader, int lead) {
  const terminal_charset::Charset charset = reader.state().charset;
  if (charset == terminal_charset::Charset::kLatin1 ||
      charset == terminal_charset::Charset::kLatin9)
    return terminal_charset::TypedLatin(static_cast<uint8_t>(lead), charset);
  return DecodeUtf8(reader, lead);
}

// A character typed. One CP437 lacks is refused with the tone; so is one
// whose CP437 byte is a control code (the glyphs of 01h-1Fh and 7Fh), which
// as a key would be ENTER, ESC or Backspace rather than what was typed.
Unit TypedCharacter(int cp437_byte) {
  if (cp437_byte == terminal_charset::kNoCharacter) return Nothing();
  if (cp437_byte == terminal_charset::kLacking || cp437_byte < 0x20 || cp437_byte == 0x7F)
    return Refused();
  return Key(static_cast<uint8_t>(cp437_byte));
}

// ---- ESC ------------------------------------------------------------------

// What "ESC byte ..." means; `byte` is -1 when nothing followed in time.
Unit AfterEscape(Reader& reader, int byte) {
  if (byte < 0) return Key(0x1B);  // a lone ESC
  if (byte == '[') return DecodeCsi(reader);
  if (byte == 'O') return DecodeSs3(reader);
  if (byte == ' ') return Key(' ');  // Alt+Space gives the blank on the PC
  if (byte >= 0x80) {
    TypedByte(reader, byte);  // Alt with a character the PC has no key for
    return Nothing();
  }
  return Extended(AltScanCodeOf(byte));
}

Unit DecodeEscape(Reader& reader) {
  // Terminals send Alt with a key that is itself a sequence as one more ESC
  // in front ("ESC ESC [ A" is Alt+Up); further ESCs before that are ESC
  // keys. Counted, not recursed, so a burst of ESCs cannot exhaust the stack.
  int escapes = 1;
  int byte = reader.More();
  while (byte == 0x1B) {
    ++escapes;
    byte = reader.More();
  }
  Unit unit = AfterEscape(reader, byte);
  int extra_escapes = escapes - 1;
  if (escapes > 1 && unit.kind == Unit::Kind::kNamed) {
    unit.modifiers |= kAlt;
    --extra_escapes;
  }
  if (extra_escapes > 0) {
    std::string prefix(extra_escapes, '\x1b');
    if (unit.kind == Unit::Kind::kNothing) unit.kind = Unit::Kind::kKeys;
    if (unit.kind == Unit::Kind::kNamed) {
      uint8_t scan = ScanCodeOf(unit.named, unit.modifiers);
      unit.keys = scan == 0 ? "" : std::string{'\0', static_cast<char>(scan)};
      unit.kind = Unit::Kind::kKeys;
    }
    unit.keys = prefix + unit.keys;
  }
  return unit;
}

Unit DecodeUnit(Reader& reader, int byte) {
  if (byte == 0x1B) return DecodeEscape(reader);
  if (byte == 0x7F) return Key(8);       // what terminals send for Backspace
  if (byte == 0x00) return Extended(3);  // Ctrl+@, as the PC gives it
  if (byte < 0x80) return Key(static_cast<uint8_t>(byte));
  return TypedCharacter(TypedByte(reader, byte));
}

}  // namespace

void Decoder::SetEscapeDelay(int milliseconds) {
  state_.escape_delay = std::clamp(milliseconds, 0, 1000);
}

int ParseEscapeDelay(std::string_view value) {
  int milliseconds = 0;
  auto [end, error] =
      std::from_chars(value.data(), value.data() + value.size(), milliseconds);
  if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
      milliseconds < 0 || milliseconds > 1000)
    return kDefaultEscapeDelay;
  return milliseconds;
}

bool Decoder::DecodeNext(const ByteGetter& next, Event* event) {
  Reader reader(next, state_);
  int byte = reader.First();
  if (byte < 0) return false;
  *event = Event{};
  Unit unit = DecodeUnit(reader, byte);
  switch (unit.kind) {
    case Unit::Kind::kNothing:
      break;
    case Unit::Kind::kRefused:
      event->refused = true;
      break;
    case Unit::Kind::kKeys:
      event->keys = unit.keys;
      break;
    case Unit::Kind::kNamed:
      if (uint8_t scan = ScanCodeOf(unit.named, unit.modifiers); scan != 0)
        event->keys = std::string{'\0', static_cast<char>(scan)};
      break;
    case Unit::Kind::kMouse:
      event->keys = unit.keys;
      event->has_mouse = true;
      event->mouse = unit.mouse;
      break;
  }
  return true;
}

void Decoder::Reset() {
  state_.pushed_back = -1;
  state_.held_buttons = 0;
}

}  // namespace platform::key_decoder
