#include "platform/console/terminal_charset.h"

#include <langinfo.h>
#include <locale.h>

#include <optional>

#include "platform/process/environment.h"
#include "platform/text/cp437.h"

namespace platform::terminal_charset {
namespace {

// One plain ASCII character for each CP437 character from 80h up: the
// letter without its accent, the Greek letter's Latin one, + - | = for the
// frames (= for double horizontal lines), # for blocks and shades.
constexpr std::string_view kPlainHigh =
    "CueaaaaceeeiiiAA"  // 80h Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    "EaAooouuyOUcLYPf"  // 90h É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    "aiounNao?--%%!<>"  // A0h á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    "###|++++++|+++++"  // B0h ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "++++-++++++++=++"  // C0h └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "+++++++++++#####"  // D0h ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    "asGpSsutFTOd8fen"   // E0h α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    "=+><||/~o..vn2# ";  // F0h ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ NBSP
// The same for the PC's glyphs of 00h-1Fh (00h is a blank) and 7Fh.
constexpr std::string_view kPlainLow = " oo****oooooodd*><|!PS-|^v><L-^v";
constexpr char kPlainHouse = '^';
static_assert(kPlainHigh.size() == 128 && kPlainLow.size() == 32);

// The DEC line-drawing letters of the frame characters B3h-DAh, by the
// arms each has: j ┘ k ┐ l ┌ m └ n ┼ q ─ t ├ u ┤ v ┴ w ┬ x │. The set has
// single lines only, so ═ is ─ and ╔ is ┌.
constexpr uint8_t kFirstFrameCharacter = 0xB3;
constexpr std::string_view kLineDrawing =
    "xuuukkuxkjjjk"  // B3h │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    "mvwtqnttmlvwtqnv"  // C0h └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    "vwwmmllnnjl";      // D0h ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌
static_assert(kLineDrawing.size() == 0xDA - 0xB3 + 1);

char Plain(uint8_t byte) {
  if (byte < 0x20) return kPlainLow[byte];
  if (byte == 0x7F) return kPlainHouse;
  if (byte < 0x80) return static_cast<char>(byte);
  return kPlainHigh[byte - 0x80];
}

// The characters ISO-8859-15 puts where ISO-8859-1 has ¤ ¦ ¨ ´ ¸ ¼ ½ ¾.
constexpr struct {
  uint8_t byte;
  char32_t latin9;
} kLatin9Changes[] = {{0xA4, U'\u20AC'}, {0xA6, U'\u0160'}, {0xA8, U'\u0161'},
                      {0xB4, U'\u017D'}, {0xB8, U'\u017E'}, {0xBC, U'\u0152'},
                      {0xBD, U'\u0153'}, {0xBE, U'\u0178'}};

// The character a byte from A0h up stands for in ISO-8859-1 or -15.
char32_t LatinCharacter(uint8_t byte, Charset charset) {
  if (charset == Charset::kLatin9)
    for (const auto& change : kLatin9Changes)
      if (change.byte == byte) return change.latin9;
  return byte;
}

// The byte of a character in ISO-8859-1 or -15, or -1 when it has none.
int LatinByte(char32_t character, Charset charset) {
  if (character < 0xA0 || character > 0xFF) return -1;
  const uint8_t byte = static_cast<uint8_t>(character);
  return LatinCharacter(byte, charset) == character ? byte : -1;
}

Glyph GlyphOf(uint8_t byte, Charset charset, bool line_drawing) {
  if (byte == 0) return {" "};
  const char32_t character = cp437::ToUnicode(byte);
  if (charset == Charset::kUtf8) {
    Glyph glyph;
    cp437::AppendUtf8(character, &glyph.bytes);
    return glyph;
  }
  if (character >= 0x20 && character < 0x7F)
    return {std::string(1, static_cast<char>(byte))};
  if (charset == Charset::kAscii) return {std::string(1, Plain(byte))};
  if (const int latin = LatinByte(character, charset); latin >= 0)
    return {std::string(1, static_cast<char>(latin))};
  if (line_drawing && byte >= kFirstFrameCharacter &&
      byte < kFirstFrameCharacter + kLineDrawing.size())
    return {std::string(1, kLineDrawing[byte - kFirstFrameCharacter]), true};
  return {std::string(1, Plain(byte))};
}

GlyphTable TableOf(Charset charset, bool line_drawing) {
  GlyphTable table;
  for (int byte = 0; byte < 256; ++byte)
    table[byte] = GlyphOf(static_cast<uint8_t>(byte), charset, line_drawing);
  return table;
}

}  // namespace

Charset OfCodeset(std::string_view codeset) {
  std::string name;
  for (char c : codeset) {
    if (c == '-' || c == '_') continue;
    name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  if (name == "UTF8") return Charset::kUtf8;
  if (name == "ISO88591") return Charset::kLatin1;
  if (name == "ISO885915") return Charset::kLatin9;
  return Charset::kAscii;
}

Charset OfLocale() {
  // The locale's name as the C library picks it. A name that carries its
  // codeset ("de_DE.ISO-8859-1@euro") tells it without loading the locale,
  // whose data would stay mapped for the whole run.
  std::string name;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    if (std::optional<std::string> value = GetEnvironment(variable);
        value && !value->empty()) {
      name = *value;
      break;
    }
  }
  if (const size_t dot = name.find('.'); dot != std::string::npos) {
    const size_t modifier = name.find('@', dot);
    return OfCodeset(std::string_view(name).substr(
        dot + 1, modifier == std::string::npos ? std::string::npos : modifier - dot - 1));
  }
  if (name.empty() || name == "C" || name == "POSIX") return Charset::kAscii;
  // A name without its codeset ("de_DE"): the installed locale's own. The
  // program's locale stays as it was ("C"), so that no library call starts
  // to read or write bytes by the terminal's rules. (newlocale and
  // nl_langinfo_l answer "C" for every locale in a static program.)
  const char* current = setlocale(LC_CTYPE, nullptr);
  const std::string before = current != nullptr ? current : "C";
  Charset charset = Charset::kAscii;
  if (setlocale(LC_CTYPE, "") != nullptr) charset = OfCodeset(nl_langinfo(CODESET));
  setlocale(LC_CTYPE, before.c_str());
  return charset;
}

// Each table is made when first asked for: a program shows one set.
const GlyphTable& Glyphs(Charset charset, bool line_drawing) {
  switch (charset) {
    case Charset::kUtf8: {
      static const GlyphTable utf8 = TableOf(Charset::kUtf8, false);
      return utf8;
    }
    case Charset::kLatin1:
      if (line_drawing) {
        static const GlyphTable latin1_lines = TableOf(Charset::kLatin1, true);
        return latin1_lines;
      } else {
        static const GlyphTable latin1 = TableOf(Charset::kLatin1, false);
        return latin1;
      }
    case Charset::kLatin9:
      if (line_drawing) {
        static const GlyphTable latin9_lines = TableOf(Charset::kLatin9, true);
        return latin9_lines;
      } else {
        static const GlyphTable latin9 = TableOf(Charset::kLatin9, false);
        return latin9;
      }
    case Charset::kAscii:
      break;
  }
  static const GlyphTable ascii = TableOf(Charset::kAscii, false);
  return ascii;
}

std::string Encode(std::string_view cp437, Charset charset) {
  const GlyphTable& glyphs = Glyphs(charset, false);
  std::string out;
  out.reserve(cp437.size());
  for (unsigned char byte : cp437) out += glyphs[byte].bytes;
  return out;
}

int TypedLatin(uint8_t byte, Charset charset) {
  if (byte < 0x80) return byte;
  if (byte < 0xA0) return kNoCharacter;
  const int cp437 = cp437::FromUnicode(LatinCharacter(byte, charset));
  return cp437 < 0 ? kLacking : cp437;
}

}  // namespace platform::terminal_charset
