// The key and mouse decoder over any bytes a terminal (or a paste, or line
// noise) sends, and ReadKeyCode over the keys it makes.
//
// Properties: every extended key in the key stream is a zero followed by
// exactly one scan code, within one unit of input; mouse reports stay on the
// 80x25 screen with buttons from left, right and middle only; bytes with no
// ESC and no byte of 80h or above come through as themselves (7Fh as
// Backspace, NUL as Ctrl+@), and valid UTF-8 without ESC as its CP437
// characters, so nothing turns into keys that were not sent; a refused
// character gives no key; from an ISO-8859-1 terminal each byte without ESC
// and outside 80h-9Fh is one character, a key or refused; ReadKeyCode
// takes exactly one unit per call and gives only the ordinary character (ESC
// as 164), a code of the extended-key table for its scan code, or 0.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/console/key_decoder.h"
#include "platform/text/cp437.h"
#include "tests/fuzz/fuzz_support.h"
#include "toolkit/key_codes.h"

namespace {
namespace key_decoder = platform::key_decoder;

// The extended-key table, written again from the key list: scan code to
// key code.
const std::map<uint8_t, uint8_t>& KeyTable() {
  static const std::map<uint8_t, uint8_t> table = [] {
    std::map<uint8_t, uint8_t> t;
    auto run = [&t](int first_scan, int last_scan, int first_code) {
      for (int s = first_scan; s <= last_scan; ++s)
        t[static_cast<uint8_t>(s)] = static_cast<uint8_t>(first_code - (s - first_scan));
    };
    run(59, 68, 250);    // F1..F10
    run(84, 93, 240);    // Shift+F1..F10
    run(94, 98, 230);    // Ctrl+F1..F5
    run(99, 103, 224);   // Ctrl+F6..F10 (225 unused)
    run(104, 113, 219);  // Alt+F1..F10
    run(16, 25, 209);    // Alt+Q..P
    run(30, 38, 199);    // Alt+A..L
    run(44, 50, 190);    // Alt+Z..M
    run(120, 129, 183);  // Alt+1..0
    for (auto [scan, code] : {std::pair{71, 173},
                              {73, 172},
                              {79, 171},
                              {81, 170},
                              {115, 169},
                              {116, 168},
                              {117, 167},
                              {118, 166},
                              {114, 165},
                              {82, 163},
                              {83, 162},
                              {72, 161},
                              {80, 160},
                              {77, 159},
                              {75, 158},
                              {119, 157}})
      t[static_cast<uint8_t>(scan)] = static_cast<uint8_t>(code);
    return t;
  }();
  return table;
}

// What plain bytes must give: themselves, 7Fh as Backspace, NUL as Ctrl+@.
bool PlainExpected(std::string_view bytes, std::string* keys) {
  keys->clear();
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == 0x1B || byte >= 0x80) return false;
    if (byte == 0x7F)
      keys->push_back('\b');
    else if (byte == 0)
      *keys += std::string("\0\x03", 2);
    else
      keys->push_back(c);
  }
  return true;
}

// What valid UTF-8 without ESC must give: ASCII as plain bytes, every other
// character as its CP437 byte, dropped when CP437 lacks it or shows it only
// as the glyph of a control code.
bool Utf8Expected(std::string_view bytes, std::string* keys) {
  if (bytes.find('\x1B') != std::string_view::npos) return false;
  keys->clear();
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<uint8_t>(bytes[i]);
    if (lead < 0x80) {
      std::string plain;
      PlainExpected(bytes.substr(i, 1), &plain);
      *keys += plain;
      ++i;
      continue;
    }
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::string one;
    if (i + length > bytes.size() ||
        !platform::cp437::FromUtf8(bytes.substr(i, length), &one))
      return false;
    if (static_cast<uint8_t>(one[0]) >= 0x20 && static_cast<uint8_t>(one[0]) != 0x7F)
      *keys += one;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  key_decoder::Decoder decoder;
  size_t at = 0;
  const key_decoder::ByteGetter next = [&](int) {
    return at < bytes.size() ? static_cast<uint8_t>(bytes[at++]) : -1;
  };

  std::string stream;
  key_decoder::Event event;
  for (size_t rounds = 0; decoder.DecodeNext(next, &event); ++rounds) {
    FUZZ_REQUIRE(rounds <= bytes.size(), "every unit takes at least one byte");
    for (size_t i = 0; i < event.keys.size(); ++i) {
      if (event.keys[i] != '\0') continue;
      FUZZ_REQUIRE(i + 1 < event.keys.size(),
                   "an extended key is a zero and one scan code in one unit",
                   fuzz::Shown(bytes));
      ++i;
    }
    if (event.has_mouse) {
      const platform::console::MouseReport& m = event.mouse;
      FUZZ_REQUIRE(m.column >= 1 && m.column <= 80 && m.row >= 1 && m.row <= 25,
                   "a mouse report stays on the screen", fuzz::Shown(bytes));
      FUZZ_REQUIRE((m.buttons & ~7) == 0, "a mouse report names only three buttons",
                   fuzz::Shown(bytes));
    }
    FUZZ_REQUIRE(!event.refused || (event.keys.empty() && !event.has_mouse),
                 "a refused character gives no key", fuzz::Shown(bytes));
    stream += event.keys;
    event = key_decoder::Event{};
  }
  FUZZ_REQUIRE(at == bytes.size(), "the decoder reads every byte", fuzz::Shown(bytes));

  std::string expected;
  if (PlainExpected(bytes, &expected) || Utf8Expected(bytes, &expected))
    FUZZ_REQUIRE(stream == expected, "keys are what was sent",
                 fuzz::Shown(bytes) + " gave " + fuzz::Shown(stream));

  // ReadKeyCode over the stream, one unit per call.
  platform::headless::Start();
  platform::console::QueueKeys(stream);
  for (size_t i = 0; i < stream.size(); ++i) {
    const auto first = static_cast<uint8_t>(stream[i]);
    const uint8_t code = toolkit::ReadKeyCode();
    if (first != 0) {
      FUZZ_REQUIRE(code == (first == 27 ? 164 : first),
                   "an ordinary key gives its character, ESC 164", fuzz::Shown(bytes));
      continue;
    }
    const auto scan = static_cast<uint8_t>(stream[++i]);
    const auto entry = KeyTable().find(scan);
    FUZZ_REQUIRE(code == (entry == KeyTable().end() ? 0 : entry->second),
                 "an extended key gives its table's code or 0",
                 "scan code " + std::to_string(scan));
  }
  FUZZ_REQUIRE(!platform::console::KeyPressed(), "ReadKeyCode takes one unit per call");

  // The same bytes from an ISO-8859-1 terminal. Without ESC and the C1
  // control codes 80h-9Fh every byte is one character: one key, or refused.
  const bool one_character_a_byte = std::none_of(bytes.begin(), bytes.end(), [](char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte == 0x1B || (byte >= 0x80 && byte < 0xA0);
  });
  key_decoder::Decoder latin;
  latin.SetCharset(platform::terminal_charset::Charset::kLatin1);
  at = 0;
  size_t characters = 0;
  for (size_t rounds = 0; latin.DecodeNext(next, &event); ++rounds) {
    FUZZ_REQUIRE(rounds <= bytes.size(), "every unit takes at least one byte");
    if (!event.keys.empty() || event.refused) ++characters;
    event = key_decoder::Event{};
  }
  if (one_character_a_byte)
    FUZZ_REQUIRE(characters == bytes.size(), "each ISO-8859-1 byte is one character",
                 fuzz::Shown(bytes));
  return 0;
}
