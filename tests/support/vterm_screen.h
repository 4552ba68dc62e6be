// A terminal screen for tests: libvterm fed with what a program wrote, read
// back cell by cell. It also keeps the DEC private modes the output set
// (alternate screen 1049, autowrap 7, mouse 1000/1002/1006, ...), read from
// the byte stream itself, so a test can tell which modes are on.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace test_support {

// One cell as the terminal shows it. Colours are palette indexes 0-15, or
// -1 for the terminal's default colour.
struct ScreenCell {
  char32_t glyph = U' ';
  int foreground = -1;
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

class VtermScreen {
 public:
  VtermScreen(int columns, int rows);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  // What the program wrote.
  void Feed(std::string_view bytes);
  // What the terminal answers (device reports) goes here; default: dropped.
  void SetAnswer(std::function<void(std::string_view)> answer);
  void Resize(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // Positions are 1-based.
  ScreenCell Cell(int column, int row) const;
  // A row as UTF-8, trailing blanks kept.
  std::string RowText(int row) const;
  // The whole screen, one line per row, for failure messages.
  std::string Text() const;

  int CursorColumn() const;
  int CursorRow() const;
  bool CursorVisible() const { return cursor_visible_; }
  bool AltScreen() const { return alt_screen_; }
  // The last state the output set for a DEC private mode ("ESC [ ? n h/l").
  bool Mode(int number) const;
  // Whether any mouse reporting is on (libvterm's own view).
  bool MouseOn() const { return mouse_ != 0; }
  int Bells() const { return bells_; }

 private:
  friend struct VtermScreenCallbacks;
  void TrackModes(std::string_view bytes);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int columns_, rows_;
  bool cursor_visible_ = true;
  bool alt_screen_ = false;
  int mouse_ = 0;
  int bells_ = 0;
  std::map<int, bool> modes_;
  std::string pending_;  // an unfinished "ESC [ ? ..." at the end of a feed
  std::function<void(std::string_view)> answer_;
};

}  // namespace test_support
