// Code page 437, the character set of the DOS screen and of every text the
// program keeps, and its mapping to Unicode for the terminal and host names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::cp437 {

// The glyph a byte shows. 0x00 shows as a blank; 0x01-0x1F and 0x7F as the
// PC's glyphs (smileys, card suits, arrows, the house).
char32_t ToUnicode(uint8_t byte);
// The byte that shows a code point, or -1 when CP437 has none. Control
// characters (U+0000-U+001F, U+007F) have none.
int FromUnicode(char32_t code_point);

// Appends a code point's UTF-8 bytes.
void AppendUtf8(char32_t code_point, std::string* out);
std::string ToUtf8(std::string_view cp437);
// False when the text is not valid UTF-8 or holds a character CP437 lacks.
// ASCII, control characters included, passes as itself.
bool FromUtf8(std::string_view utf8, std::string* cp437);

// Capital of a letter: a-z and the CP437 letters that have a capital in the
// code page (ä->Ä, ö->Ö, ü->Ü, é->É, ...). Other bytes stay.
uint8_t FoldCase(uint8_t byte);
// The DOS upper-casing of typed answers: a to z only.
std::string UpperAscii(std::string_view text);

}  // namespace platform::cp437

namespace platform::literals {
// A UTF-8 source literal as the CP437 bytes the program works with, so that
// the system's German texts stand in the source as they read:
// "Ihre Eingabe"_cp, "für"_cp. A literal CP437 cannot show aborts.
std::string operator""_cp(const char* text, size_t length);
}  // namespace platform::literals
