/*
 * Translates between code page 437 bytes and Unicode through two glyph tables, one for the bytes
 * below 0x20 and one for those from 0x80 up. Output goes from byte to code point to UTF-8; input
 * goes through Utf8Decoder and then a search of the same tables, where one character without a
 * byte fails the whole text. Case folding works directly on code page bytes and needs no Unicode.
 */
#include "platform/text/cp437.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace platform::cp437 {
namespace {

// Glyphs of the bytes 0x00-0x1F (0x00 as a blank) and 0x80-0xFF.
constexpr char32_t kLow[32] = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660',
    U'\u2022', U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A',
    U'\u266B', U'\u263C', U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6',
    U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191', U'\u2193', U'\u2192', U'\u2190',
    U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// The position is the mapping: byte 0x81 reads entry 1, U+00FC, and FromUnicode turns that index
// back into 0x81. Moving an entry changes both directions.
constexpr char32_t kHigh[128] = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5',
    U'\u00E7', U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC',
    U'\u00C4', U'\u00C5', U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6',
    U'\u00F2', U'\u00FB', U'\u00F9', U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2',
    U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192', U'\u00E1', U'\u00ED', U'\u00F3',
    U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA', U'\u00BF', U'\u2310',
    U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB', U'\u2591',
    U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B',
    U'\u2510', U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C',
    U'\u255E', U'\u255F', U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560',
    U'\u2550', U'\u256C', U'\u2567', U'\u2568', U'\u2564', U'\u2565', U'\u2559',
    U'\u2558', U'\u2552', U'\u2553', U'\u256B', U'\u256A', U'\u2518', U'\u250C',
    U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580', U'\u03B1', U'\u00DF',
    U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4', U'\u03A6',
    U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7',
    U'\u2248', U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2',
    U'\u25A0', U'\u00A0'};

// Small and capital letters of the code page that are both in it.
constexpr uint8_t kCasePairs[][2] = {{0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90},
                                     {0x84, 0x8E}, {0x86, 0x8F}, {0x91, 0x92},
                                     {0x94, 0x99}, {0xA4, 0xA5}};

}  // namespace

void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    // Four bits, then two groups of six: U+2502 becomes E2 94 82.
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

char32_t ToUnicode(uint8_t byte) {
  if (byte < 0x20) return kLow[byte];
  if (byte == 0x7F) return U'\u2302';
  if (byte < 0x80) return byte;
  return kHigh[byte - 0x80];
}

int FromUnicode(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return static_cast<int>(cp);
  if (cp < 0x20 || cp == 0x7F) return -1;
  if (cp == U'\u2302') return 0x7F;
  for (int i = 0; i < 128; ++i)
    if (kHigh[i] == cp) return 0x80 + i;
  // Starts at 1 because entry 0 is the blank shown for byte 0x00, and U+0020 has already been
  // answered with 0x20.
  for (int i = 1; i < 32; ++i)
    if (kLow[i] == cp) return i;
  return -1;
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  AppendUtf8(text, &out);
  return out;
}

void AppendUtf8(std::string_view cp437, std::string* out) {
  // Names are mostly printable ASCII, which is its own UTF-8 (the control
  // bytes are CP437's graphics).
  if (std::all_of(cp437.begin(), cp437.end(), [](char c) {
        // The cast keeps bytes from 0x80 up from comparing as negative where char is signed. 0x7F
        // is left out because it shows as U+2302, not as itself.
        return static_cast<unsigned char>(c) >= 0x20 &&
               static_cast<unsigned char>(c) < 0x7F;
      })) {
    out->append(cp437);
    return;
  }
  // Two bytes per character is an estimate: box-drawing glyphs take three, so the string may still
  // grow.
  out->reserve(out->size() + cp437.size() * 2);
  for (unsigned char c : cp437) AppendUtf8(ToUnicode(c), out);
}

bool FromUtf8(std::string_view utf8, std::string* result) {
  // Control characters pass here although FromUnicode refuses them. Byte 0x01 therefore stays
  // 0x01, while ToUtf8 would write it as U+263A.
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    result->assign(utf8);
    return true;
  }
  // Collected apart from *result, which keeps its old text when a later byte fails.
  std::string out;
  out.reserve(utf8.size());
  Utf8Decoder decoder;
  bool inside = false;  // a character begun and not yet complete
  for (char c : utf8) {
    const auto byte = static_cast<uint8_t>(c);
    // Host names are mostly ASCII: it passes as itself.
    if (byte < 0x80 && !inside) {
      out.push_back(c);
      continue;
    }
    // An ASCII byte inside an unfinished character is fed too: C3 41 gives kCutOff and fails,
    // where the shortcut above would have let the 41 through.
    const Utf8Decoder::Step step = decoder.Feed(byte);
    inside = step == Utf8Decoder::Step::kMore;
    if (inside) continue;
    if (step != Utf8Decoder::Step::kCharacter) return false;
    // For example, C3 BC completes U+00FC, which is stored as the single byte 0x81.
    const int code = FromUnicode(decoder.CodePoint());
    if (code < 0) return false;
    out.push_back(static_cast<char>(code));
  }
  if (inside) return false;  // cut off at the end
  *result = std::move(out);
  return true;
}

uint8_t FoldCase(uint8_t byte) {
  if (byte < 0x80)
    return byte >= 'a' && byte <= 'z' ? static_cast<uint8_t>(byte - 'a' + 'A') : byte;
  // A small letter whose capital the code page lacks has no pair and stays as it is, such as 0x85
  // (U+00E0).
  for (const auto& pair : kCasePairs)
    if (pair[0] == byte) return pair[1];
  return byte;
}

std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = static_cast<char>(FoldCase(static_cast<uint8_t>(c)));
  return folded;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  // Bytes from 0x80 up fall outside the range, so 0x81 stays here while FoldCase makes it 0x9A.
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace platform::cp437

namespace platform::literals {
std::string operator""_cp(const char* text, size_t length) {
  std::string out;
  if (!platform::cp437::FromUtf8(std::string_view(text, length), &out)) std::abort();
  return out;
}
}  // namespace platform::literals
