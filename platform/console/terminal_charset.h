// The terminal's character set, taken from the locale (LC_ALL, LC_CTYPE,
// LANG), and what a CP437 screen becomes in it. Every CP437 character is
// one cell in every set, so the 80x25 layout never shifts:
//   - UTF-8: the character itself.
//   - ISO-8859-1 and ISO-8859-15: the set's own byte where it has the
//     character (the umlauts, ß, most accented letters); the frames in the
//     terminal's DEC line-drawing set where it has one, double lines as
//     single ones; else one plain ASCII character.
//   - Any other set: ASCII alone, frames as + - | = and one plain character
//     for each character ASCII lacks.
// Typed bytes of ISO-8859-1 and -15 are read as characters of that set.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::terminal_charset {

enum class Charset { kUtf8, kLatin1, kLatin9, kAscii };

// The set a codeset name of nl_langinfo(CODESET) stands for: "UTF-8",
// "ISO-8859-1", "ISO-8859-15" in their usual spellings; any other is ASCII.
Charset OfCodeset(std::string_view codeset);
// The set of the locale the environment names; ASCII for a locale that is
// not installed.
Charset OfLocale();

// What the terminal is sent for one CP437 byte: its bytes, and whether they
// are letters of the DEC line-drawing set, which ESC ( 0 puts in place of
// ASCII and ESC ( B takes back.
struct Glyph {
  std::string bytes;
  bool line_drawing = false;
};
using GlyphTable = std::array<Glyph, 256>;
// The table of a set, with or without the terminal's line-drawing set
// (which only ISO-8859-1 and -15 use).
const GlyphTable& Glyphs(Charset charset, bool line_drawing);

// CP437 text as a terminal of the set shows it outside the frame (no line
// drawing).
std::string Encode(std::string_view cp437, Charset charset);

// The CP437 byte of a byte from 80h up typed on an ISO-8859-1 or -15
// terminal; kNoCharacter for the C1 control codes 80h-9Fh, kLacking for a
// character CP437 has not.
inline constexpr int kNoCharacter = -1;
inline constexpr int kLacking = -2;
int TypedLatin(uint8_t byte, Charset charset);

}  // namespace platform::terminal_charset
