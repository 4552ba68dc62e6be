/*
 * Checks how a codeset name picks a character set and what CP437 bytes then become on the wire.
 * Names are classified first, short texts then go through the real renderer, and last the glyph
 * tables are walked directly for each set. The later checks rest on one rule: a character fills
 * exactly one cell, since an empty or longer glyph would shift the rest of its row.
 */
#include "platform/console/terminal_charset.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/renderer.h"

namespace {

using platform::console::Frame;
using platform::console::kColumns;
using platform::console::VideoBuffer;
using platform::terminal_charset::Charset;
namespace renderer = platform::renderer;
namespace terminal_charset = platform::terminal_charset;

// Case, hyphens and underscores don't matter, but the end of the number does: a prefix match on
// 8859-1 would take ISO-8859-15 for Latin-1. A name outside the three known sets, the empty one
// included, falls back to ASCII.
TEST(TerminalCharset, CodesetNamesAsTheCLibrarySpellsThem) {
  struct Row {
    const char* codeset;
    Charset charset;
  } rows[] = {
      {"UTF-8", Charset::kUtf8},        {"utf8", Charset::kUtf8},
      {"ISO-8859-1", Charset::kLatin1}, {"ISO8859-1", Charset::kLatin1},
      {"iso_8859-1", Charset::kLatin1}, {"ISO-8859-15", Charset::kLatin9},
      {"ISO-8859-2", Charset::kAscii},  {"ANSI_X3.4-1968", Charset::kAscii},
      {"KOI8-R", Charset::kAscii},      {"", Charset::kAscii},
  };
  for (const Row& row : rows)
    EXPECT_EQ(terminal_charset::OfCodeset(row.codeset), row.charset) << row.codeset;
}

// What the renderer sends for CP437 text written at row 2, column 2 of a
// blank screen: the bytes of the text's cells, in the terminal's set.
std::string CellsSent(const renderer::Capabilities& terminal, const std::string& cp437) {
  VideoBuffer buffer;
  for (size_t i = 0; i < buffer.size(); i += 2) buffer[i] = ' ', buffer[i + 1] = 0x1F;
  // Both Render calls share this state, so the second sends only the cells that differ. With the
  // attribute unchanged and the cursor hidden, that leaves one move and the glyphs.
  renderer::Shown shown;
  std::string ignored;
  renderer::Render(Frame{&buffer, 1, 1, false, false, 1, 1}, terminal, &shown, &ignored);
  // Cell 80 + 1 is row 2, column 2, so the first character goes to buffer[162]; the attribute
  // bytes stay as they are.
  for (size_t i = 0; i < cp437.size(); ++i) buffer[2 * (kColumns + 1 + i)] = cp437[i];
  std::string bytes;
  renderer::Render(Frame{&buffer, 1, 1, false, false, 1, 1}, terminal, &shown, &bytes);
  const std::string move = "\x1b[2;2H";
  EXPECT_EQ(bytes.substr(0, move.size()), move);
  return bytes.substr(std::min(bytes.size(), move.size()));
}

// A frame line (╔═╤─╗│║), the umlauts and ß (äÖß), and ½, which
// ISO-8859-15 lacks, in each set.
TEST(TerminalCharset, RendererSendsEachCharacterInTheTerminalsSet) {
  const std::string frame = "\xc9\xcd\xd1\xc4\xbb\xb3\xba";
  const std::string umlauts = "\x84\x99\xe1";
  const std::string half = "\xab";
  // ESC ( 0 and ESC ( B switch to line drawing and back once around the whole run, not per cell.
  // Double and single lines share letters there: ═ and ─ both give q, ║ and │ both x.
  struct Row {
    Charset charset;
    bool line_drawing;
    std::string frame, umlauts, half;
    const char* what;
  } rows[] = {
      {Charset::kUtf8, false, "╔═╤─╗│║", "äÖß", "½", "UTF-8"},
      {Charset::kLatin1, true, "\x1b(0lqwqkxx\x1b(B", "\xe4\xd6\xdf", "\xbd",
       "ISO-8859-1, double lines single"},
      {Charset::kLatin1, false, "+=+-+||", "\xe4\xd6\xdf", "\xbd",
       "ISO-8859-1 on a terminal without line drawing"},
      {Charset::kLatin9, true, "\x1b(0lqwqkxx\x1b(B", "\xe4\xd6\xdf", "%", "ISO-8859-15"},
      {Charset::kAscii, false, "+=+-+||", "aOs", "%", "ASCII"},
  };
  for (const Row& row : rows) {
    renderer::Capabilities terminal;
    terminal.charset = row.charset;
    terminal.line_drawing = row.line_drawing;
    EXPECT_EQ(CellsSent(terminal, frame), row.frame) << row.what;
    EXPECT_EQ(CellsSent(terminal, umlauts), row.umlauts) << row.what;
    EXPECT_EQ(CellsSent(terminal, half), row.half) << row.what;
  }
}

// Every CP437 character is one cell in every set: one printable byte of the
// set (never a C1 control code), a DEC line-drawing letter, or one UTF-8
// character.
TEST(TerminalCharset, EveryCharacterIsOneCell) {
  for (Charset charset :
       {Charset::kUtf8, Charset::kLatin1, Charset::kLatin9, Charset::kAscii}) {
    for (bool line_drawing : {false, true}) {
      const terminal_charset::GlyphTable& glyphs =
          terminal_charset::Glyphs(charset, line_drawing);
      for (int byte = 0; byte < 256; ++byte) {
        const terminal_charset::Glyph& glyph = glyphs[byte];
        const std::string what = "byte " + std::to_string(byte);
        if (charset == Charset::kUtf8) {
          ASSERT_FALSE(glyph.bytes.empty()) << what;
          const int lead = static_cast<unsigned char>(glyph.bytes[0]);
          // The lead byte tells the length: 0xC2 (as in ½) means two bytes, 0xE2 (as in ╔) three.
          const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
          EXPECT_EQ(glyph.bytes.size(), length) << what;
          EXPECT_GE(lead, 0x20) << what;
          continue;
        }
        ASSERT_EQ(glyph.bytes.size(), 1u) << what;
        const int sent = static_cast<unsigned char>(glyph.bytes[0]);
        EXPECT_TRUE((sent >= 0x20 && sent < 0x7F) ||
                    (charset != Charset::kAscii && sent >= 0xA0))
            << what << " sends " << sent;
        if (glyph.line_drawing) {
          // Asking for line drawing doesn't override the ASCII set, whose table must hold no such
          // glyphs.
          EXPECT_TRUE(line_drawing && charset != Charset::kAscii) << what;
          EXPECT_TRUE(sent >= 0x6A && sent <= 0x78) << what;
        }
      }
    }
  }
}

}  // namespace
