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

// The one UTF-8 decoder, fed a byte at a time, so that the same rules hold
// for host names read whole and for keys a terminal sends byte by byte.
// Overlong forms, surrogates, code points beyond U+10FFFF and bytes that
// never begin a character (a stray continuation byte, C0h, C1h, F5h-FFh) are
// no characters.
class Utf8Decoder {
 public:
  enum class Step {
    kCharacter,  // a character is complete: CodePoint()
    kMore,       // the character wants a further byte
    kBroken,     // the bytes fed are no character
    kCutOff,     // this byte is no continuation byte: the character before
                 // it is broken, and the byte itself begins what follows
  };
  // Takes the next byte; after anything but kMore the next byte fed begins
  // a new character.
  Step Feed(uint8_t byte) {
    if (missing_ == 0) return Begin(byte);
    if ((byte & 0xC0) != 0x80) {
      missing_ = 0;
      return Step::kCutOff;
    }
    code_point_ = (code_point_ << 6) | (byte & 0x3F);
    if (--missing_ > 0) return Step::kMore;
    if (code_point_ < smallest_ || code_point_ > 0x10FFFF ||
        (code_point_ >= 0xD800 && code_point_ <= 0xDFFF))
      return Step::kBroken;
    return Step::kCharacter;
  }
  char32_t CodePoint() const { return code_point_; }

 private:
  Step Begin(uint8_t lead) {
    if (lead < 0x80) {
      code_point_ = lead;
      return Step::kCharacter;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      missing_ = 1, code_point_ = lead & 0x1F, smallest_ = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      missing_ = 2, code_point_ = lead & 0x0F, smallest_ = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      missing_ = 3, code_point_ = lead & 0x07, smallest_ = 0x10000;
    } else {
      return Step::kBroken;
    }
    return Step::kMore;
  }
  int missing_ = 0;  // continuation bytes still wanted
  char32_t code_point_ = 0;
  char32_t smallest_ = 0;  // below it the form is overlong
};

std::string ToUtf8(std::string_view cp437);
void AppendUtf8(std::string_view cp437, std::string* out);  // ToUtf8 appended to *out
// False when the text is not valid UTF-8 or holds a character CP437 lacks.
// ASCII, control characters included, passes as itself.
bool FromUtf8(std::string_view utf8, std::string* cp437);

// Capital of a letter: a-z and the CP437 letters that have a capital in the
// code page (ä->Ä, ö->Ö, ü->Ü, é->É, ...). Other bytes stay.
uint8_t FoldCase(uint8_t byte);
// A text with FoldCase on each byte: the form in which DOS compares names.
std::string FoldCase(std::string_view text);
// The DOS upper-casing of typed answers: a to z only.
std::string UpperAscii(std::string_view text);

}  // namespace platform::cp437

namespace platform::literals {
// A UTF-8 source literal as the CP437 bytes the program works with, so that
// the system's German texts stand in the source as they read:
// "Ihre Eingabe"_cp, "für"_cp. A literal CP437 cannot show aborts.
std::string operator""_cp(const char* text, size_t length);
}  // namespace platform::literals
