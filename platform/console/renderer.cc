#include "platform/console/renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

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

// From a known row, a column not known (after the last column) is found
// again by CR: between rows that is CR LF, two bytes against four or five
// for an absolute move.
std::string Move(int from_column, int from_row, int to_column, int to_row) {
  std::string relative;
  if (from_row != 0) {
    relative = Vertical(from_row, to_row);
    if (from_column == 0) {
      relative += '\r';
      from_column = 1;
    }
    relative += Horizontal(from_column, to_column);
    // No absolute move is shorter than ESC [ H.
    if (relative.size() <= 3) return relative;
  }
  std::string absolute = "\x1b[";
  if (to_row != 1 || to_column != 1) absolute += Number(to_row);
  if (to_column != 1) {
    absolute += ';';
    absolute += Number(to_column);
  }
  absolute += "H";
  return from_row != 0 && relative.size() < absolute.size() ? relative : absolute;
}

// What the terminal draws with: the attribute, and whether the DEC
// line-drawing set is in place of ASCII.
struct Pen {
  int attribute = -1;
  bool monochrome = false;
  const terminal_charset::GlyphTable* glyphs = nullptr;
  bool line_drawing = false;
};

void AppendCell(uint16_t cell, Pen* pen, std::string* out) {
  uint8_t attribute = static_cast<uint8_t>(cell >> 8);
  if (attribute != pen->attribute) {
    AppendPenChange(pen->attribute, attribute, pen->monochrome, out);
    if (!SamePen(pen->attribute, attribute, pen->monochrome)) pen->attribute = attribute;
  }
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

// A cell as the terminal shows it, char | attribute << 8, or kUnknown for
// a cell cleared in the terminal's own colours, which no DOS attribute
// matches.
constexpr int kUnknown = -1;
using RowCells = std::array<int, console::kColumns>;

// Whether a cell shown is the cell wanted: blanks of one attribute are
// alike, whether NUL or space (both show as a blank).
bool Shows(int shown, uint16_t wanted) {
  if (shown == kUnknown) return false;
  if (shown == wanted) return true;
  return shown >> 8 == wanted >> 8 && IsBlank(static_cast<uint16_t>(shown)) &&
         IsBlank(wanted);
}

// Where the writing stands: the pen, the cursor (a coordinate of 0 is not
// known: the column after the last one), and the bytes so far.
struct Draft {
  Pen pen;
  int column = 0, row = 0;
  std::string out;
};

// How a row may use the terminal's erase: over runs of blanks only, or
// over a span of one attribute that also covers cells to be written anyway
// (text inside a coloured bar: one erase, then the words).
enum class Erase { kBlankRuns, kSpans };

void SetPen(uint8_t attribute, Draft* draft) {
  AppendPenChange(draft->pen.attribute, attribute, draft->pen.monochrome, &draft->out);
  if (!SamePen(draft->pen.attribute, attribute, draft->pen.monochrome))
    draft->pen.attribute = attribute;
}

// Draws row y's cells that the terminal does not show yet (`shown` is the
// row as it shows it) with the cursor moves, erases and pen changes that
// cost least along the way. True when a span of kSpans would have gone
// past where a run of blanks ended (else kSpans draws the row alike).
bool DrawRow(int y, const uint16_t* wanted, RowCells shown, const Capabilities& terminal,
             Erase erase, Draft* draft) {
  bool spans_differ = false;
  constexpr int kLast = console::kColumns;
  int weighed_until = 0;  // blanks before it were found not worth an erase
  for (int x = 1; x <= kLast; ++x) {
    const int i = x - 1;
    if (Shows(shown[i], wanted[i])) continue;
    if (draft->row != y || draft->column != x) {
      std::string move = Move(draft->column, draft->row, x, y);
      // (Each cell costs a byte at least: a gap longer than the move is
      // never shorter.)
      if (draft->row == y && draft->column > 0 && draft->column < x &&
          x - draft->column <= static_cast<int>(move.size())) {
        // Writing the few cells in between, which are right already, may
        // be shorter than moving over them; counted with the cell after
        // them, since a pen changed in the gap serves it too.
        Draft gap{draft->pen, draft->column, y, {}};
        for (int between = draft->column; between < x; ++between)
          AppendCell(wanted[between - 1], &gap.pen, &gap.out);
        Pen after_gap = gap.pen, after_move = draft->pen;
        std::string gap_cell, move_cell;
        AppendCell(wanted[i], &after_gap, &gap_cell);
        AppendCell(wanted[i], &after_move, &move_cell);
        if (gap.out.size() + gap_cell.size() <= move.size() + move_cell.size()) {
          draft->out += gap.out;
          draft->pen = gap.pen;
          move.clear();
        }
      }
      draft->out += move;
      draft->row = y;
      draft->column = x;
    }
    const uint8_t attribute = static_cast<uint8_t>(wanted[i] >> 8);
    if (terminal.erase_in_pen && x >= weighed_until && IsBlank(wanted[i]) &&
        Erasable(attribute, terminal.monochrome)) {
      // The span to erase: cells of this attribute that are blanks or (for
      // kSpans) are to be written anyway, ending with a blank. Worth it when
      // the blanks it puts right cost more to write than the erase and the
      // move over them.
      int blanks = 0, end = x, span_end = x;
      for (; end <= kLast && wanted[end - 1] >> 8 == attribute; ++end) {
        const bool blank = IsBlank(wanted[end - 1]);
        if (!blank && Shows(shown[end - 1], wanted[end - 1])) break;
        if (!blank && erase == Erase::kBlankRuns) {
          spans_differ = true;
          break;
        }
        if (!blank) continue;
        if (!Shows(shown[end - 1], wanted[end - 1])) ++blanks;
        span_end = end + 1;
      }
      const bool to_the_edge = span_end > kLast && terminal.exact_window;
      const std::string sequence = to_the_edge ? "\x1b[K" : Csi(span_end - x, 'X');
      bool more = false;  // cells after the span to draw in this row
      for (int after = span_end; after <= kLast && !more; ++after)
        more = !Shows(shown[after - 1], wanted[after - 1]);
      if (blanks > static_cast<int>(sequence.size()) + (more ? 3 : 0)) {
        // The cursor stays where the erase began.
        SetPen(attribute, draft);
        draft->out += sequence;
        for (int cell = x; cell < span_end; ++cell)
          shown[cell - 1] = ' ' | attribute << 8;
        --x;  // the cell is right now: the loop goes on from it
        continue;
      }
      // A later start within the span puts fewer blanks right.
      weighed_until = span_end;
    }
    AppendCell(wanted[i], &draft->pen, &draft->out);
    shown[i] = wanted[i];
    // With autowrap off the cursor stays in the last column, which some
    // terminals handle differently: after it the column counts as unknown.
    draft->column = x < kLast ? x + 1 : 0;
  }
  return spans_differ;
}

// Draws every row that changed, each in the cheaper of its two ways.
void DrawRows(const std::array<uint16_t, kCells>& wanted,
              const std::array<int, kCells>& shown, const Capabilities& terminal,
              Draft* draft) {
  for (int y = 1; y <= console::kRows; ++y) {
    const size_t first = static_cast<size_t>(y - 1) * console::kColumns;
    RowCells row;
    bool same = true;
    for (int x = 0; x < console::kColumns; ++x) {
      row[x] = shown[first + x];
      same = same && Shows(row[x], wanted[first + x]);
    }
    if (same) continue;
    Draft best;
    bool have = false;
    for (Erase erase : {Erase::kBlankRuns, Erase::kSpans}) {
      Draft trial{draft->pen, draft->column, draft->row, {}};
      const bool spans_differ = DrawRow(y, &wanted[first], row, terminal, erase, &trial);
      if (!have || trial.out.size() < best.out.size()) best = std::move(trial);
      have = true;
      if (!spans_differ) break;
    }
    draft->out += best.out;
    draft->pen = best.pen;
    draft->column = best.column;
    draft->row = best.row;
  }
}

// The end of a frame: ASCII back in place, the cursor where the frame has
// it, shown or hidden.
void Finish(const console::Frame& frame, int cursor_visible, Draft* draft) {
  if (draft->pen.line_drawing) {
    draft->out += "\x1b(B";
    draft->pen.line_drawing = false;
  }
  if (frame.cursor_visible) {
    int to_column = std::clamp(frame.cursor_column, 1, console::kColumns);
    int to_row = std::clamp(frame.cursor_row, 1, console::kRows);
    if (draft->column != to_column || draft->row != to_row)
      draft->out += Move(draft->column, draft->row, to_column, to_row);
    draft->column = to_column;
    draft->row = to_row;
    if (cursor_visible != 1) draft->out += "\x1b[?25h";
  } else if (cursor_visible != 0) {
    draft->out += "\x1b[?25l";
  }
}

// The attributes of blank cells that an erase may fill the screen with,
// most frequent first, at most `most`.
std::vector<uint8_t> FillAttributes(const std::array<uint16_t, kCells>& wanted,
                                    bool monochrome, size_t most) {
  std::array<int, 256> count{};
  for (uint16_t cell : wanted)
    if (IsBlank(cell)) ++count[cell >> 8];
  std::vector<uint8_t> fills;
  for (int attribute = 0; attribute < 256; ++attribute)
    if (count[attribute] > 0 && Erasable(static_cast<uint8_t>(attribute), monochrome))
      fills.push_back(static_cast<uint8_t>(attribute));
  std::stable_sort(fills.begin(), fills.end(),
                   [&](uint8_t a, uint8_t b) { return count[a] > count[b]; });
  if (fills.size() > most) fills.resize(most);
  return fills;
}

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
  const int cursor_visible = shown->cursor_visible;
  // The frame at a wait is most often the one shown: then only the cursor.
  if (SameCells(frame, *shown)) {
    Draft draft{Pen{shown->pen, monochrome, nullptr},
                shown->cursor_column,
                shown->cursor_row,
                {}};
    Finish(frame, cursor_visible, &draft);
    *out += draft.out;
    shown->cursor_column = draft.column;
    shown->cursor_row = draft.row;
    shown->cursor_visible = frame.cursor_visible ? 1 : 0;
    return;
  }
  std::array<uint16_t, kCells> wanted;
  WantedCells(frame, &wanted);
  const terminal_charset::GlyphTable* glyphs =
      &terminal_charset::Glyphs(terminal.charset, terminal.line_drawing);
  std::array<int, kCells> cells;
  Draft best;
  if (shown->valid) {
    std::copy(shown->cells.begin(), shown->cells.end(), cells.begin());
    best = Draft{
        Pen{shown->pen, monochrome, glyphs}, shown->cursor_column, shown->cursor_row, {}};
    DrawRows(wanted, cells, terminal, &best);
    Finish(frame, cursor_visible, &best);
  } else {
    // A whole frame starts from a cleared screen. In the terminal's own
    // colours, every cell is then written (and cells beyond 80x25 of a
    // larger window stay blank). Where the terminal erases in the pen's
    // colour and the window is exactly 80x25, clearing it in the colour of
    // the most common blanks leaves those right already: the frame then
    // moves over them. Each way is drawn; the shortest goes out.
    std::vector<int> fills;
    if (terminal.erase_in_pen && terminal.exact_window)
      for (uint8_t attribute : FillAttributes(wanted, monochrome, 2))
        fills.push_back(attribute);
    // A clear in a frame's own blank colour costs a few bytes more than one
    // in the terminal's colours and then spares a byte for every such
    // blank: with one at hand the terminal's own is not tried.
    if (fills.empty()) fills.push_back(kUnknown);
    bool have = false;
    for (int fill : fills) {
      Draft trial{Pen{-1, monochrome, glyphs}, 0, 0, {}};
      if (fill == kUnknown) {
        trial.out = "\x1b[0m\x1b[2J";
      } else {
        SetPen(static_cast<uint8_t>(fill), &trial);
        trial.out += "\x1b[2J\x1b[H";
        trial.column = trial.row = 1;
      }
      cells.fill(fill == kUnknown ? kUnknown : ' ' | fill << 8);
      DrawRows(wanted, cells, terminal, &trial);
      Finish(frame, cursor_visible, &trial);
      if (!have || trial.out.size() < best.out.size()) best = std::move(trial);
      have = true;
    }
  }
  *out += best.out;
  shown->cells = wanted;
  shown->cursor_column = best.column;
  shown->cursor_row = best.row;
  shown->cursor_visible = frame.cursor_visible ? 1 : 0;
  shown->pen = best.pen.attribute;
  shown->valid = true;
}

}  // namespace platform::renderer
