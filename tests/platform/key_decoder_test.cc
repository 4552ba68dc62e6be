/*
 * Feeds byte strings, as various terminals send them, to the key decoder and compares the DOS key
 * bytes, mouse reports and refusal counts that come out. No terminal or clock takes part: Decode
 * hands over the bytes of a chunk and lets the chunk's end stand for a pause. Key tables go
 * through CheckRows, which looks at the keys alone; CheckTyped adds the terminal's character set
 * and the count of refusals, and the mouse tests read Decoded themselves. Each Decode call makes a
 * new decoder, so no row depends on the rows before it.
 */
#include "platform/console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/console_records.h"

namespace {

using platform::console::MouseReport;
namespace key_decoder = platform::key_decoder;

// What the decoder made of some input: the DOS key bytes in order, and the
// mouse reports in order.
struct Decoded {
  std::string keys;
  // Column, row and the set of buttons held after the report: 1 left, 2 right, 4 middle, added
  // together.
  std::vector<MouseReport> mouse;
  int refused = 0;  // typed characters refused with the tone
};

// Feeds chunks as the terminal delivers them: the bytes of one chunk come at
// once, and between two chunks lies a pause longer than the ESC delay.
Decoded Decode(const std::vector<std::string>& chunks,
               platform::terminal_charset::Charset charset =
                   platform::terminal_charset::Charset::kUtf8) {
  // One decoder serves all the chunks, so whatever it remembers between events outlasts a pause.
  key_decoder::Decoder decoder;
  decoder.SetCharset(charset);
  Decoded decoded;
  size_t chunk = 0, position = 0;
  // The wait asked for is ignored, and -1 at a chunk's end says that no byte came in time. The
  // getter never moves on to the next chunk, so asking again meets the same pause. Without the
  // cast, byte FFh would be -1 where char is signed and pass for a pause.
  key_decoder::ByteGetter next = [&](int) -> int {
    if (chunk >= chunks.size() || position >= chunks[chunk].size()) return -1;
    return static_cast<unsigned char>(chunks[chunk][position++]);
  };
  // The next chunk opens only once DecodeNext has returned false, when the decoder has settled
  // what the pause left unfinished. With the chunks ESC and "[A", ESC is therefore a key of its
  // own before the bracket is seen.
  for (; chunk < chunks.size(); ++chunk, position = 0) {
    key_decoder::Event event;
    while (decoder.DecodeNext(next, &event)) {
      decoded.keys += event.keys;
      if (event.has_mouse) decoded.mouse.push_back(event.mouse);
      if (event.refused) ++decoded.refused;
    }
  }
  return decoded;
}
// The whole string arrives in one read with a pause after it, which is what lets a single trailing
// ESC come out as the ESC key.
Decoded Decode(const std::string& bytes) {
  return Decode(std::vector<std::string>{bytes});
}

// Bytes shown as C-style escapes, so that a failing row names its input.
std::string Shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    // The backslash is escaped as well, or a typed backslash followed by x1b would look the same
    // as a real ESC byte.
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      char hex[8];
      snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    }
  }
  return out;
}

// An extended key is a zero byte followed by its code: Ext(59) is 00h 3Bh. The braces choose the
// list constructor, which keeps the zero; a string made from a literal would end there.
std::string Ext(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

// A literal converts only up to its first zero byte, so rows with a NUL build their strings with a
// count or with Ext.
struct KeyRow {
  std::string input;
  std::string expected;
  const char* what;
};

// Both sides are compared in their printable form, so a failure shows control bytes legibly.
// Refusals and mouse reports are not looked at here.
void CheckRows(const std::vector<KeyRow>& rows) {
  for (const KeyRow& row : rows) {
    EXPECT_EQ(Shown(Decode(row.input).keys), Shown(row.expected))
        << row.what << ": input " << Shown(row.input);
  }
}

// The second number is one more than the sum of Shift 1, Alt 2, Ctrl 4 and Meta 8. In ESC [1;7R, 7
// - 1 = 6 is Alt and Ctrl; Alt wins, so F3 gives 104 + 2 = 106. F1 to F10 count up from 59 plain,
// 84 with Shift, 94 with Ctrl and 104 with Alt, while F11 and F12 have codes apart from these
// runs.
TEST(KeyDecoder, XtermSequences) {
  CheckRows({
      {"\x1bOP", Ext(59), "F1 (SS3 form)"},
      {"\x1bOS", Ext(62), "F4"},
      {"\x1b[15~", Ext(63), "F5"},
      {"\x1b[17~", Ext(64), "F6 (16 is skipped)"},
      {"\x1b[21~", Ext(68), "F10"},
      {"\x1b[23~", Ext(133), "F11 has no key code but arrives"},
      {"\x1b[24~", Ext(134), "F12"},
      {"\x1b[1;2P", Ext(84), "Shift+F1"},
      {"\x1b[21;2~", Ext(93), "Shift+F10"},
      {"\x1b[23;2~", Ext(135), "Shift+F11"},
      {"\x1b[1;5P", Ext(94), "Ctrl+F1"},
      {"\x1b[17;5~", Ext(99), "Ctrl+F6"},
      {"\x1b[24;5~", Ext(138), "Ctrl+F12"},
      {"\x1b[1;3P", Ext(104), "Alt+F1"},
      {"\x1b[21;3~", Ext(113), "Alt+F10"},
      {"\x1b[1;7R", Ext(106), "Ctrl+Alt+F3: Alt wins"},
      {"\x1b[A", Ext(72), "Up"},
      {"\x1b[B", Ext(80), "Down"},
      {"\x1b[C", Ext(77), "Right"},
      {"\x1b[D", Ext(75), "Left"},
      {"\x1bOA", Ext(72), "Up in application cursor mode"},
      {"\x1b[1;2A", Ext(72), "Shift+Up is Up, as on the PC"},
      {"\x1b[1;5A", Ext(141), "Ctrl+Up"},
      {"\x1b[1;5D", Ext(115), "Ctrl+Left"},
      {"\x1b[1;5C", Ext(116), "Ctrl+Right"},
      {"\x1b[1;3A", Ext(152), "Alt+Up"},
      {"\x1b[1;9B", Ext(160), "Meta+Down taken as Alt"},
      {"\x1b[H", Ext(71), "Home"},
      {"\x1bOF", Ext(79), "End (SS3 form)"},
      {"\x1b[1;5H", Ext(119), "Ctrl+Home"},
      {"\x1b[1;5F", Ext(117), "Ctrl+End"},
      {"\x1b[2~", Ext(82), "Ins"},
      {"\x1b[3~", Ext(83), "Del"},
      {"\x1b[5~", Ext(73), "PgUp"},
      {"\x1b[6~", Ext(81), "PgDn"},
      {"\x1b[5;5~", Ext(132), "Ctrl+PgUp has no key code but arrives"},
      {"\x1b[6;5~", Ext(118), "Ctrl+PgDn"},
      {"\x1b[3;3~", Ext(163), "Alt+Del"},
      {"\x1b[Z", Ext(15), "Shift+Tab"},
      {"\x1b[E", Ext(76), "keypad 5"},
      {"\x1bOM", "\r", "keypad ENTER in application keypad mode"},
      {"\x1bOq", "1", "keypad 1 in application keypad mode"},
  });
}

// This console sends shifted function keys as higher key numbers instead of a modifier: 25 is F13,
// taken as Shift+F3, hence 84 + 2 = 86.
TEST(KeyDecoder, LinuxConsoleSequences) {
  CheckRows({
      {"\x1b[[A", Ext(59), "F1"},
      {"\x1b[[E", Ext(63), "F5"},
      {"\x1b[17~", Ext(64), "F6"},
      {"\x1b[23~", Ext(133), "F11 (also its Shift+F1)"},
      {"\x1b[25~", Ext(86), "Shift+F3 (F13)"},
      {"\x1b[34~", Ext(93), "Shift+F10 (F20)"},
      {"\x1b[1~", Ext(71), "Home"},
      {"\x1b[4~", Ext(79), "End"},
      {"\x1b[G", Ext(76), "keypad 5"},
      {"\x1bx", Ext(45), "Alt+X (meta sends ESC)"},
  });
}

// Here the final byte carries the modifier: ~ for none, $ for Shift, ^ for Ctrl and @ for both.
// ESC [12@ is F2 with both; Ctrl wins, giving 94 + 1 = 95. For arrows a small letter marks the
// modifier, Shift after ESC [ and Ctrl after ESC O.
TEST(KeyDecoder, RxvtSequences) {
  CheckRows({
      {"\x1b[11~", Ext(59), "F1"},
      {"\x1b[14~", Ext(62), "F4"},
      {"\x1b[7~", Ext(71), "Home"},
      {"\x1b[8~", Ext(79), "End"},
      {"\x1b[a", Ext(72), "Shift+Up"},
      {"\x1bOa", Ext(141), "Ctrl+Up"},
      {"\x1bOd", Ext(115), "Ctrl+Left"},
      {"\x1bOc", Ext(116), "Ctrl+Right"},
      {"\x1b[11^", Ext(94), "Ctrl+F1"},
      {"\x1b[23$", Ext(135), "Shift+F11"},
      {"\x1b[24^", Ext(138), "Ctrl+F12"},
      {"\x1b[7^", Ext(119), "Ctrl+Home"},
      {"\x1b[5^", Ext(132), "Ctrl+PgUp"},
      {"\x1b[12@", Ext(95), "Ctrl+Shift+F2: Ctrl wins"},
      {"\x1b[2$", Ext(82), "Shift+Ins"},
      {"\x1b\x1b[A", Ext(152), "Alt+Up: one more ESC in front"},
      {"\x1b\x1b[11~", Ext(104), "Alt+F1"},
  });
}

// Alt may arrive as a modifier number or as an ESC in front, and both forms must end in the same
// code, as the two Alt+Left rows do with 155.
TEST(KeyDecoder, ScreenAndTmuxSequences) {
  CheckRows({
      {"\x1b[1~", Ext(71), "Home"},
      {"\x1b[4~", Ext(79), "End"},
      {"\x1bOP", Ext(59), "F1"},
      {"\x1b[1;5A", Ext(141), "Ctrl+Up (xterm-keys)"},
      {"\x1b[1;3D", Ext(155), "Alt+Left (xterm-keys)"},
      {"\x1b\x1b[D", Ext(155), "Alt+Left (ESC prefix)"},
      {"\x1b\x1bOB", Ext(160), "Alt+Down in application cursor mode"},
      {"\x1b[Z", Ext(15), "Shift+Tab"},
  });
}

// A zero byte announces an extended key, so a NUL passed on alone would swallow the key after it;
// it becomes the pair 0, 3 instead.
TEST(KeyDecoder, OrdinaryCharactersAndControls) {
  CheckRows({
      {"a", "a", "a letter"},
      {"Hallo 0", "Hallo 0", "several characters in one read"},
      {"\x7f", "\x08", "7Fh, the terminal's Backspace, is Backspace"},
      {"\x08", "\x08", "Ctrl+H stays Backspace"},
      {"\r", "\r", "ENTER"},
      {"\n", "\n", "LF of pasted text stays LF"},
      {"\t", "\t", "Tab"},
      {"\x03", "\x03", "Ctrl+C is the character 3"},
      {std::string(1, '\0'), Ext(3), "NUL is Ctrl+@ and never a lone zero"},
      {"\x1b", "\x1b", "a lone ESC is ESC"},
      {"\xc3\xa4", "\x84", "ä"},
      {"\xc3\x9f", "\xe1", "ß"},
      {"\xc3\x84\xc3\x96\xc3\x9c", "\x8e\x99\x9a", "ÄÖÜ"},
      {"\xe2\x96\x91", "\xb0", "a shade block"},
      {"\xc2\xa0", "\xff", "no-break space"},
      {"\xe2\x82\xac", "", "the euro sign: CP437 lacks it"},
      {"\xf0\x9f\x98\x80", "", "an emoji: CP437 lacks it"},
      {"\xe2\x99\xaa", "", "the note glyph of 0Dh would be ENTER: dropped"},
      {"\xe2\x8c\x82", "", "the house glyph of 7Fh: dropped"},
  });
}

// The codes follow key positions on the PC keyboard, not the alphabet. Some literals are split
// because a hex escape takes every hex digit that follows: "\x1b1" would be one escape too large
// for a char. In the last row the first ESC stands alone, since only the ESC directly before a
// sequence means Alt.
TEST(KeyDecoder, AltWithCharacters) {
  CheckRows({
      {"\x1bx", Ext(45), "Alt+X"},
      {"\x1bX", Ext(45), "Alt+Shift+X gives Alt+X"},
      {"\x1bq", Ext(16), "Alt+Q, first of the top row"},
      {"\x1bm", Ext(50), "Alt+M, last of the bottom row"},
      {"\x1b"
       "1",
       Ext(120), "Alt+1"},
      {"\x1b"
       "0",
       Ext(129), "Alt+0"},
      {"\x1b-", Ext(130), "Alt+minus has no key code but arrives"},
      {"\x1b=", Ext(131), "Alt+equals"},
      {"\x1b\x7f", Ext(14), "Alt+Backspace"},
      {"\x1b\r", Ext(28), "Alt+ENTER"},
      {"\x1b ", " ", "Alt+Space is the blank, as on the PC"},
      {"\x1b\xc3\xa4", "", "Alt+ä: no PC key"},
      {"\x1b\x01", "", "Ctrl+Alt+A: no PC key"},
      {"\x1b\x1b", "\x1b\x1b", "two ESCs in one read are two ESC keys"},
      {"\x1b\x1b\x1b[A", std::string("\x1b") + Ext(152), "ESC, then Alt+Up"},
  });
}

// What a pause leaves behind depends on how far the input got: ESC alone is the key, ESC with [ or
// O is Alt with that character, and anything longer is dropped whole. The bytes after the pause
// are then read afresh.
TEST(KeyDecoder, PausesDecideBetweenEscAndSequences) {
  struct Row {
    std::vector<std::string> chunks;
    std::string expected;
    const char* what;
  };
  const Row rows[] = {
      {{"\x1b", "[A"}, "\x1b[A", "ESC, a pause, then [ and A typed"},
      {{"\x1b", "x"}, "\x1bx", "ESC, a pause, then x"},
      {{"\x1b["}, Ext(26), "ESC [ and nothing more is Alt+["},
      {{"\x1bO"}, Ext(24), "ESC O and nothing more is Alt+O"},
      {{"\x1b[1;5", "x"}, "x", "a sequence cut by a pause is dropped"},
      {{"\xc3", "\xa4"}, "", "a character cut by a pause is dropped"},
  };
  for (const Row& row : rows) {
    std::string joined;
    for (const std::string& chunk : row.chunks) joined += Shown(chunk) + " | ";
    EXPECT_EQ(Shown(Decode(row.chunks).keys), Shown(row.expected))
        << row.what << ": chunks " << joined;
  }
}

// A typed character the program cannot hold is refused, once per
// character, so that the terminal sounds its tone; bytes that are no
// character are dropped without a word.
struct TypedRow {
  std::string input;
  std::string keys;
  int refused;
  const char* what;
};
// The braces around the input make a one-chunk list, the form of Decode that also takes a
// character set.
void CheckTyped(platform::terminal_charset::Charset charset,
                const std::vector<TypedRow>& rows) {
  for (const TypedRow& row : rows) {
    const Decoded decoded = Decode({row.input}, charset);
    EXPECT_EQ(Shown(decoded.keys), Shown(row.keys)) << row.what;
    EXPECT_EQ(decoded.refused, row.refused) << row.what;
  }
}

// A character is also refused when its CP437 code would act as a control key, since the program
// could not tell it from ENTER or Backspace. Alt with a character counts as a key without a PC
// code, so it gives neither a key nor a refusal.
TEST(KeyDecoder, CharactersCp437LacksAreRefused) {
  CheckTyped(platform::terminal_charset::Charset::kUtf8,
             {
                 {"\xe2\x82\xac", "", 1, "the euro sign"},
                 {"\xf0\x9f\x98\x80", "", 1, "an emoji"},
                 {"a\xc3\xa3"
                  "b",
                  "ab", 1, "ã between two letters"},
                 {"\xe2\x99\xaa", "", 1, "the note glyph of 0Dh would be ENTER"},
                 {"\xe2\x8c\x82", "", 1, "the house glyph of 7Fh would be Backspace"},
                 {"\xc3(", "(", 0, "broken UTF-8 is no character"},
                 {"\x1b\xc3\xa4", "", 0, "Alt+ä: no PC key, no character either"},
             });
}

// Bytes typed on an ISO-8859-1 or -15 terminal, as their CP437 characters.
TEST(KeyDecoder, LatinTerminalsTypeTheirOwnBytes) {
  using platform::terminal_charset::Charset;
  // Every byte is a character by itself here, so C3h A4h is refused twice, where a UTF-8 terminal
  // would give one ä. Bytes 80h to 9Fh are control codes and vanish without a refusal.
  CheckTyped(
      Charset::kLatin1,
      {
          {"\xe4\xf6\xfc\xdf", "\x84\x94\x81\xe1", 0, "ä ö ü ß"},
          {"\xc4\xd6\xdc", "\x8e\x99\x9a", 0, "Ä Ö Ü"},
          {"\xe9\xe7\xf1", "\x82\x87\xa4", 0, "é ç ñ"},
          {"\xa3\xb5\xbd\xbc\xa0", "\x9c\xe6\xab\xac\xff", 0, "£ µ ½ ¼ no-break space"},
          {"\xa4", "", 1, "¤: CP437 lacks it"},
          {"\xe3\xd5", "", 2, "ã Õ: CP437 lacks them"},
          {"\xa7", "", 1, "§ is CP437's 15h, which as a key is Ctrl+U"},
          {"\x85\x9b", "", 0, "C1 control codes are no characters"},
          {"\x1b\xe4", "", 0, "Alt+ä"},
          {"x\xc3\xa4", "x", 2, "UTF-8 ä is Ã ¤ here, which CP437 lacks"},
      });
  // The BDh BCh row proves that the setting is honoured: the same bytes give ½ and ¼ under
  // ISO-8859-1. A4h is refused under both sets and could not show it.
  CheckTyped(Charset::kLatin9,
             {
                 {"\xe4\xdf", "\x84\xe1", 0, "ä ß"},
                 {"\xa4", "", 1, "the euro sign, where ISO-8859-1 has ¤"},
                 {"\xbd\xbc", "", 2, "œ Œ, where ISO-8859-1 has ½ ¼"},
             });
}

// A rejected sequence must be consumed through its final byte, or its tail would arrive as typed
// text; after 200 digits and ~ only the z remains. ESC [12;40R ends in the same letter as F3, so
// the numbers have to tell the two apart. The modifier 17 fails because 16 is the highest sum, 1 +
// 15.
TEST(KeyDecoder, BadInputGivesNoKeysThatWereNotSent) {
  CheckRows({
      {"\x1b[99~", "", "an unknown key number"},
      {"\x1b[200~Text\x1b[201~", "Text", "bracketed paste marks give nothing"},
      {"\x1b[?1;2c", "", "a device attribute report"},
      {"\x1b[12;40R", "", "a cursor position report"},
      {"\x1b[1;17A", "", "a modifier out of range"},
      {"\x1b[1;5;7A", "", "too many parameters"},
      {"\x1b[1 q", "", "an intermediate byte"},
      {"\x1b[" + std::string(200, '1') + "~z", "z", "an endless parameter"},
      {"\x1b[1;5\x1b[A", Ext(72), "ESC breaks off a sequence and starts the next"},
      {"\x1b[1;5\x03", "\x03", "a control byte breaks off a sequence and counts"},
      {"\x1bO5\x1bOP", Ext(59), "a cut SS3 sequence"},
      {"\x1b[[Z", "", "an unknown Linux console key"},
      {"\xc3(", "(", "a broken UTF-8 character keeps the byte that broke it"},
      {"\x80\xbf", "", "stray continuation bytes"},
      {"\xc0\x80", "", "an overlong NUL"},
      {"\xed\xa0\x80", "", "a surrogate"},
      {"\xf4\x90\x80\x80", "", "beyond Unicode"},
      {"\xff\xfe", "", "bytes UTF-8 never uses"},
      {std::string(5000, '\x1b'), std::string(5000, '\x1b'), "a burst of ESCs"},
  });
}

// One read of 40,000 bytes, 20 for each line, must lose nothing and keep CR and LF as separate
// keys.
TEST(KeyDecoder, PastedTextArrivesAsItsKeys) {
  std::string pasted, expected;
  for (int i = 0; i < 2000; ++i) {
    pasted += "Grüße aus Köln!\r\n";
    expected +=
        "Gr\x81\xe1"
        "e aus K\x94ln!\r\n";
  }
  EXPECT_EQ(Decode(pasted).keys, expected);
}

// The button number holds 0 left, 1 middle, 2 right or 3 none, plus 4 for Shift, 32 for motion and
// 64 for the wheel; thus 35 is motion with no button. A report names one button, so the decoder
// keeps the held set itself: left and right make 3, and letting right go leaves 1. X10 reports add
// 32 to each value, so 25h is column 5, and their release, 23h, names no button and clears the
// set.
TEST(KeyDecoder, SgrMouseReports) {
  struct Row {
    std::string input;
    std::vector<MouseReport> expected;
    const char* what;
  };
  const Row rows[] = {
      {"\x1b[<0;5;9M", {{5, 9, 1}}, "left press"},
      {"\x1b[<0;5;9M\x1b[<0;5;9m",
       {{5, 9, 1}, {5, 9, 0}},
       "press and release in one read"},
      {"\x1b[<2;52;13M", {{52, 13, 2}}, "right press"},
      {"\x1b[<1;1;1M", {{1, 1, 4}}, "middle press"},
      {"\x1b[<0;5;9M\x1b[<2;5;9M\x1b[<2;5;9m",
       {{5, 9, 1}, {5, 9, 3}, {5, 9, 1}},
       "left, then right held too, right let go"},
      {"\x1b[<0;4;9M\x1b[<32;5;9M", {{4, 9, 1}, {5, 9, 1}}, "dragging with left held"},
      {"\x1b[<35;7;7M", {{7, 7, 0}}, "motion with no button"},
      {"\x1b[<4;5;9M", {{5, 9, 1}}, "Shift+left press is a left press"},
      {"\x1b[<64;5;9M\x1b[<65;5;9M", {}, "wheel reports change nothing"},
      {"\x1b[<0;120;40M", {{80, 25, 1}}, "outside 80x25: kept on the screen"},
      {"\x1b[<0;0;0M", {{1, 1, 1}}, "zero positions"},
      {"\x1b[<0;99999999999;5M", {{80, 5, 1}}, "a huge position"},
      {"\x1b[<0;5M", {}, "too few numbers"},
      {"\x1b[<0;5;9;1M", {}, "too many numbers"},
      {"\x1b[<0;;9M", {}, "an empty number"},
      {"\x1b[<0;5;9X", {}, "a wrong final byte"},
      {"\x1b[M\x20\x25\x29\x1b[M\x23\x25\x29",
       {{5, 9, 1}, {5, 9, 0}},
       "X10 press and release"},
      {"\x1b[M\x20\x25", {}, "a cut X10 report"},
  };
  for (const Row& row : rows) {
    Decoded decoded = Decode(row.input);
    EXPECT_EQ(decoded.mouse, row.expected) << row.what << ": input " << Shown(row.input);
    // Rejected and cut reports must not leak either: the blank and % of the cut X10 report would
    // otherwise be typed.
    EXPECT_EQ(Shown(decoded.keys), "") << row.what << ": input " << Shown(row.input);
  }
}

// An ESC before a mouse report is the ESC key, unlike one before an arrow, which means Alt.
// Decoded keeps keys and reports in separate lists, so order is checked within each list and not
// between them.
TEST(KeyDecoder, KeysAroundMouseReportsKeepTheirOrder) {
  Decoded decoded = Decode("a\x1b[<0;5;9Mb\x1b\x1b[<0;5;9mc");
  // The expected text is already in Shown's form: a backslash, x1b and then the letter c.
  EXPECT_EQ(Shown(decoded.keys), "ab\\x1bc");
  EXPECT_EQ(decoded.mouse, (std::vector<MouseReport>{{5, 9, 1}, {5, 9, 0}}));
}

// The parser is given the text directly, and the environment itself is not touched. A value
// outside 0 to 1000 falls back to 25 and is not clamped, so 1001 gives 25 and not 1000.
TEST(KeyDecoder, EscapeDelayFromTheEnvironment) {
  struct Row {
    const char* value;
    int expected;
  };
  const Row rows[] = {
      {"", 25},                      // empty: the default
      {"0", 0},                      // no wait at all
      {"100", 100},                  // a slow line
      {"1000", 1000}, {"1001", 25},  // beyond a second: refused
      {"-5", 25},                    // negative
      {"12ms", 25},                  // not a whole number
      {" 12", 25},                   // blanks are no digits
  };
  for (const Row& row : rows)
    EXPECT_EQ(key_decoder::ParseEscapeDelay(row.value), row.expected) << row.value;
}

}  // namespace
