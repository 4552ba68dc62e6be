/*
 * Runs a libvterm terminal in memory and turns its state into values a test can compare. Bytes
 * given to Feed go two ways: TrackModes scans them for private mode switches and fills modes_,
 * then libvterm parses them and reports property changes, bells and answers through callbacks into
 * the same VtermScreen. The reading methods query libvterm on demand and shift its 0-based
 * positions to 1-based ones. libvterm holds the object's address, so the object has to stay where
 * it was built.
 */
#include "tests/support/vterm_screen.h"

#include <vterm.h>

#include <algorithm>
#include <vector>

#include "platform/text/cp437.h"

namespace test_support {

// Stays outside the unnamed namespace, because the class befriends this very name in test_support
// and the callbacks write its private fields.
struct VtermScreenCallbacks {
  static int SetTermProp(VTermProp prop, VTermValue* value, void* user) {
    auto* self = static_cast<VtermScreen*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        self->cursor_visible_ = value->boolean != 0;
        break;
      case VTERM_PROP_ALTSCREEN:
        self->alt_screen_ = value->boolean != 0;
        break;
      case VTERM_PROP_MOUSE:
        self->mouse_ = value->number;
        break;
      default:
        break;
    }
    return 1;
  }
  static int Bell(void* user) {
    ++static_cast<VtermScreen*>(user)->bells_;
    return 1;
  }
  static void Output(const char* bytes, size_t length, void* user) {
    auto* self = static_cast<VtermScreen*>(user);
    if (self->answer_) self->answer_(std::string_view(bytes, length));
  }
};

namespace {

// The entries are matched by position, and libvterm keeps the pointer, so the table needs static
// lifetime.
const VTermScreenCallbacks kCallbacks = {
    nullptr,  // damage
    nullptr,  // moverect
    nullptr,  // movecursor
    &VtermScreenCallbacks::SetTermProp,
    &VtermScreenCallbacks::Bell,
    nullptr,  // resize
    nullptr,  // sb_pushline
    nullptr,  // sb_popline
};

int ColourIndex(const VTermColor& colour, bool foreground) {
  // A default colour carries a concrete value too, so its flag has to be tested before the kind of
  // colour.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour)
                 : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a direct colour, which our programs never send
}

}  // namespace

VtermScreen::VtermScreen(int columns, int rows) : columns_(columns), rows_(rows) {
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(vt_, &VtermScreenCallbacks::Output, this);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // Without this libvterm has no second buffer and ignores a switch to the alternate screen.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
  vterm_free(vt_);
}

void VtermScreen::SetAnswer(std::function<void(std::string_view)> answer) {
  answer_ = std::move(answer);
}

void VtermScreen::Feed(std::string_view bytes) {
  TrackModes(bytes);
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

void VtermScreen::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vt_, rows, columns);
}

// Puts what the last feed left unfinished before the new bytes, so a sequence may be split
// anywhere: "ESC [ ? 10" and then "49h" set mode 1049. One sequence can switch several modes, as
// "ESC [ ? 1000;1006h" does.
void VtermScreen::TrackModes(std::string_view bytes) {
  std::string text = pending_ + std::string(bytes);
  pending_.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\x1b') continue;
    if (text.size() - i < 3) {
      pending_ = text.substr(i);
      return;
    }
    if (text[i + 1] != '[' || text[i + 2] != '?') continue;
    size_t j = i + 3;
    std::vector<int> numbers{0};
    while (j < text.size() && ((text[j] >= '0' && text[j] <= '9') || text[j] == ';')) {
      if (text[j] == ';')
        numbers.push_back(0);
      else
        numbers.back() = std::min(numbers.back() * 10 + (text[j] - '0'), 100000);
      ++j;
    }
    if (j == text.size()) {
      // The limit keeps pending_ from growing without end when a sequence never finishes.
      if (j - i < 64) pending_ = text.substr(i);
      return;
    }
    if (text[j] == 'h' || text[j] == 'l')
      for (int number : numbers) modes_[number] = text[j] == 'h';
    i = j;
  }
}

bool VtermScreen::Mode(int number) const {
  // A mode the output has not mentioned counts as off, whatever the terminal starts with.
  auto found = modes_.find(number);
  return found != modes_.end() && found->second;
}

ScreenCell VtermScreen::Cell(int column, int row) const {
  ScreenCell result;
  // A position off the screen gives the default cell, so RowText of such a row is all blanks.
  if (column < 1 || column > columns_ || row < 1 || row > rows_) return result;
  VTermScreenCell cell;
  VTermPos position{row - 1, column - 1};
  if (!vterm_screen_get_cell(screen_, position, &cell)) return result;
  result.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  result.foreground = ColourIndex(cell.fg, true);
  result.background = ColourIndex(cell.bg, false);
  result.bold = cell.attrs.bold;
  result.blink = cell.attrs.blink;
  result.reverse = cell.attrs.reverse;
  return result;
}

std::string VtermScreen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns_; ++column)
    platform::cp437::AppendUtf8(Cell(column, row).glyph, &text);
  return text;
}

std::string VtermScreen::Text() const {
  std::string text;
  for (int row = 1; row <= rows_; ++row) text += RowText(row) + "\n";
  return text;
}

int VtermScreen::CursorColumn() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return position.col + 1;
}

int VtermScreen::CursorRow() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return position.row + 1;
}

}  // namespace test_support
