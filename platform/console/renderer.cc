#include "platform/console/renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace platform::renderer {
namespace {

constexpr int kCells = console::kColumns * console::kRows;

// DOS colour n as ANSI colour: the PC's order has red and blue swapped.
constexpr int kAnsiColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Luminance of the sixteen colours of the PC palette (0.299 R + 0.587 G +
// 0.114 B, times 1000), to tell a light background from a dark foreground.
constexpr int kLuminance[16] = {0,      19380,  99790,  119170, 50830,  70210,
                                100725, 170000, 85000,  104380, 184790, 204170,
                                135830, 155210, 235620, 255000};

int Foreground(uint8_t attribute) {
  return attribute & 0x0F;
}
int Background(uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}
bool Blinks(uint8_t attribute) {
  return (attribute & 0x80) != 0;
}

// What a monochrome adapter makes of an attribute.
struct Mono {
  bool bold, inverse, blink;
};
Mono MonoOf(uint8_t attribute) {
  return Mono{Foreground(attribute) >= 8,
              kLuminance[Background(attribute)] > kLuminance[Foreground(attribute)],
              Blinks(attribute)};
}

// Whether two attributes look the same on the terminal.
bool SamePen(int a, int b, bool monochrome) {
  if (a < 0 || b < 0) return false;
  if (!monochrome) return a == b;
  Mono x = MonoOf(static_cast<uint8_t>(a)), y = MonoOf(static_cast<uint8_t>(b));
  return x.bold == y.bold && x.inverse == y.inverse && x.blink == y.blink;
}

int ForegroundCode(uint8_t attribute) {
  int colour = Foreground(attribute);
  return (colour < 8 ? 30 : 90) + kAnsiColour[colour & 7];
}
int BackgroundCode(uint8_t attribute) {
  return 40 + kAnsiColour[Background(attribute)];
}

void AppendSgr(const std::string& parts, std::string* out) {
  if (parts.empty()) return;
  *out += "\x1b[";
  out->append(parts, 1, std::string::npos);  // parts begins with ';'
  *out += 'm';
}

void Part(int code, std::string* parts) {
  *parts += ';';
  *parts += std::to_string(code);
}

// The SGR that changes the pen from `from` (-1: unknown) to `to`.
void AppendPenChange(int from, uint8_t to, bool monochrome, std::string* out) {
  if (SamePen(from, to, monochrome)) return;
  std::string parts;
  if (monochrome) {
    Mono want = MonoOf(to);
    if (from < 0) {
      Part(0, &parts);
      if (want.bold) Part(1, &parts);
      if (want.inverse) Part(7, &parts);
      if (want.blink) Part(5, &parts);
    } else {
      Mono have = MonoOf(static_cast<uint8_t>(from));
      if (have.bold != want.bold) Part(want.bold ? 1 : 22, &parts);
      if (have.inverse != want.inverse) Part(want.inverse ? 7 : 27, &parts);
      if (have.blink != want.blink) Part(want.blink ? 5 : 25, &parts);
    }
  } else if (from < 0) {
    // 0 first: whatever the terminal had (bold, underline, inverse) goes.
    Part(0, &parts);
    Part(ForegroundCode(to), &parts);
    Part(BackgroundCode(to), &parts);
    if (Blinks(to)) Part(5, &parts);
  } else {
    uint8_t have = static_cast<uint8_t>(from);
    if (Foreground(have) != Foreground(to)) Part(ForegroundCode(to), &parts);
    if (Background(have) != Background(to)) Part(BackgroundCode(to), &parts);
    if (Blinks(have) != Blinks(to)) Part(Blinks(to) ? 5 : 25, &parts);
  }
  AppendSgr(parts, out);
}

std::string Number(int n) {
  return std::to_string(n);
}

// ESC [ count final. Built by appending: g++ 12 takes "literal" + string
// in a Release build for an overlapping copy (-Wrestrict, a false alarm).
std::string Csi(int count, char final) {
  std::string sequence = "\x1b[";
  sequence += Number(count);
  sequence += final;
  return sequence;
}

// Cursor movement. Positions are 1-based; a column or row of 0 is unknown.

std::string Horizontal(int from, int to) {
  if (from == to) return "";
  if (to == 1) return "\r";
  if (to > from) return to - from == 1 ? "\x1b[C" : Csi(to - from, 'C');
  if (from - to == 1) return "\b";
  std::string back = Csi(from - to, 'D');
  std::string again = "\r";
  again += Horizontal(1, to);
  return again.size() < back.size() ? again : back;
}

std::string Vertical(int from, int to) {
  if (from == to) return "";
  if (to > from) {
    // LF moves straight down: the tty adds no CR in raw mode, and the rows
    // stay above the bottom margin, so nothing scrolls.
    int rows = to - from;
    std::string down = Csi(rows, 'B');
    return rows <= static_cast<int>(down.size()) ? std::string(rows, '\n') : down;
  }
  return from - to == 1 ? "\x1b[A" : Csi(from - to, 'A');
}

std::string Move(int from_column, int from_row, int to_column, int to_row) {
  std::string absolute = "\x1b[";
  if (to_row != 1 || to_column != 1) absolute += Number(to_row);
  if (to_column != 1) {
    absolute += ';';
    absolute += Number(to_column);
  }
  absolute += "H";
  if (from_column == 0 || from_row == 0) return absolute;
  std::string relative = Vertical(from_row, to_row) + Horizontal(from_column, to_column);
  return relative.size() < absolute.size() ? relative : absolute;
}

// What the terminal draws with: the attribute, and whether the DEC
// line-drawing set is in place of ASCII.
struct Pen {
  int attribute;
  bool monochrome;
  const terminal_charset::GlyphTable* glyphs;
  bool line_drawing = false;
};

void AppendCell(uint16_t cell, Pen* pen, std::string* out) {
  uint8_t attribute = static_cast<uint8_t>(cell >> 8);
  AppendPenChange(pen->attribute, attribute, pen->monochrome, out);
  if (!SamePen(pen->attribute, attribute, pen->monochrome)) pen->attribute = attribute;
  const terminal_charset::Glyph& glyph = (*pen->glyphs)[cell & 0xFF];
  if (glyph.line_drawing != pen->line_drawing) {
    *out += glyph.line_drawing ? "\x1b(0" : "\x1b(B";
    pen->line_drawing = glyph.line_drawing;
  }
  *out += glyph.bytes;
}

// The cells as the terminal is to show them: the buffer with the pointer.
void WantedCells(const console::Frame& frame, std::array<uint16_t, kCells>* wanted) {
  for (int i = 0; i < kCells; ++i)
    (*wanted)[i] =
        static_cast<uint16_t>((*frame.cells)[2 * i] | (*frame.cells)[2 * i + 1] << 8);
  if (frame.pointer_visible && frame.pointer_column >= 1 &&
      frame.pointer_column <= console::kColumns && frame.pointer_row >= 1 &&
      frame.pointer_row <= console::kRows) {
    uint16_t& cell =
        (*wanted)[(frame.pointer_row - 1) * console::kColumns + frame.pointer_column - 1];
    cell = static_cast<uint16_t>((cell & 0xFF) | PointerAttribute(cell >> 8) << 8);
  }
}

bool IsBlank(uint16_t cell) {
  return (cell & 0xFF) == ' ' || (cell & 0xFF) == 0;
}

// Whether an erased cell shows exactly as a blank written in this pen: only
// the colours reach an erased cell, never blink, bold or inverse.
bool Erasable(uint8_t attribute, bool monochrome) {
  if (!monochrome) return !Blinks(attribute);
  Mono mono = MonoOf(attribute);
  return !mono.bold && !mono.inverse && !mono.blink;
}

// Below this many blanks, writing them costs no more than erasing them and
// moving the cursor over them.
constexpr int kShortestErase = 9;

}  // namespace

std::string PenSequence(uint8_t attribute, bool monochrome) {
  std::string out;
  AppendPenChange(-1, attribute, monochrome, &out);
  return out;
}

void Render(const console::Frame& frame, bool monochrome, Shown* shown,
            std::string* out) {
  Render(frame, Capabilities{.monochrome = monochrome}, shown, out);
}

bool SameCells(const console::Frame& frame, const Shown& shown) {
  if (!shown.valid) return false;
  if constexpr (std::endian::native == std::endian::little) {
    // A shown cell is laid out as the buffer's two bytes are, character
    // first: one memcmp around the pointer's cell tells, without a copy.
    // Every wait for a key asks this once, so it is kept cheap.
    const uint8_t* buffer = frame.cells->data();
    const uint8_t* cells = reinterpret_cast<const uint8_t*>(shown.cells.data());
    const bool pointer = frame.pointer_visible && frame.pointer_column >= 1 &&
                         frame.pointer_column <= console::kColumns &&
                         frame.pointer_row >= 1 && frame.pointer_row <= console::kRows;
    if (!pointer) return std::memcmp(buffer, cells, console::kBufferBytes) == 0;
    const size_t at =
        2 * static_cast<size_t>((frame.pointer_row - 1) * console::kColumns +
                                frame.pointer_column - 1);
    return std::memcmp(buffer, cells, at) == 0 &&
           std::memcmp(buffer + at + 2, cells + at + 2, console::kBufferBytes - at - 2) ==
               0 &&
           cells[at] == buffer[at] && cells[at + 1] == PointerAttribute(buffer[at + 1]);
  } else {
    std::array<uint16_t, kCells> wanted;
    WantedCells(frame, &wanted);
    return wanted == shown.cells;
  }
}

void Render(const console::Frame& frame, const Capabilities& terminal, Shown* shown,
            std::string* out) {
  const bool monochrome = terminal.monochrome;
  bool all = !shown->valid;
  // The frame at a wait is most often the one shown: then only the cursor.
  const bool unchanged = SameCells(frame, *shown);
  std::array<uint16_t, kCells> wanted;
  if (!unchanged) WantedCells(frame, &wanted);
  // The glyphs only for cells to write: most frames at a wait have none.
  Pen pen{shown->pen, monochrome,
          unchanged ? nullptr
                    : &terminal_charset::Glyphs(terminal.charset, terminal.line_drawing)};
  int column = shown->cursor_column, row = shown->cursor_row;
  if (all) {
    // Clear in the terminal's own colours, so that cells beyond 80x25 of a
    // larger window are blank, then draw every cell.
    *out += "\x1b[0m\x1b[2J";
    pen.attribute = -1;
    column = row = 0;
  }

  for (int y = 1; y <= console::kRows && !unchanged; ++y) {
    for (int x = 1; x <= console::kColumns; ++x) {
      int index = (y - 1) * console::kColumns + x - 1;
      if (!all && shown->cells[index] == wanted[index]) continue;
      if (row != y || column != x) {
        std::string move = Move(column, row, x, y);
        if (row == y && column > 0 && column < x) {
          // Writing the few unchanged cells in between may be shorter than
          // moving over them.
          std::string gap;
          Pen gap_pen = pen;
          for (int between = column; between < x; ++between)
            AppendCell(wanted[index - (x - between)], &gap_pen, &gap);
          if (gap.size() <= move.size()) {
            *out += gap;
            pen = gap_pen;
            move.clear();
          }
        }
        *out += move;
      }
      const uint8_t attribute = static_cast<uint8_t>(wanted[index] >> 8);
      int run = 1;
      if (terminal.erase_in_pen && IsBlank(wanted[index]) &&
          Erasable(attribute, monochrome))
        while (x + run <= console::kColumns && IsBlank(wanted[index + run]) &&
               wanted[index + run] >> 8 == attribute)
          ++run;
      if (run >= kShortestErase) {
        // The cursor stays at the run's first cell.
        AppendPenChange(pen.attribute, attribute, monochrome, out);
        if (!SamePen(pen.attribute, attribute, monochrome)) pen.attribute = attribute;
        *out += Csi(run, 'X');
        std::copy_n(&wanted[index], run, &shown->cells[index]);
        row = y;
        column = x;
        x += run - 1;
        continue;
      }
      AppendCell(wanted[index], &pen, out);
      shown->cells[index] = wanted[index];
      row = y;
      // With autowrap off the cursor stays in the last column, which some
      // terminals handle differently: after it the position counts as unknown.
      column = x < console::kColumns ? x + 1 : 0;
    }
  }

  if (pen.line_drawing) *out += "\x1b(B";

  if (frame.cursor_visible) {
    int to_column = std::clamp(frame.cursor_column, 1, console::kColumns);
    int to_row = std::clamp(frame.cursor_row, 1, console::kRows);
    if (column != to_column || row != to_row)
      *out += Move(column, row, to_column, to_row);
    column = to_column;
    row = to_row;
    if (shown->cursor_visible != 1) *out += "\x1b[?25h";
    shown->cursor_visible = 1;
  } else {
    if (shown->cursor_visible != 0) *out += "\x1b[?25l";
    shown->cursor_visible = 0;
  }
  shown->cursor_column = column;
  shown->cursor_row = row;
  shown->pen = pen.attribute;
  shown->valid = true;
}

}  // namespace platform::renderer
