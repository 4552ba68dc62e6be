// The error box: rows 23 to 25, centred on column 40, white on red, with the
// title ">> Fehler <<"; it beeps and waits for ESC, every other key dropped.
#include "toolkit/error_box.h"

#include "platform/console/console.h"
#include "toolkit/colours.h"
#include "toolkit/cursor_and_tone.h"
#include "toolkit/key_codes.h"
#include "toolkit/screen_stack.h"
#include "toolkit/text_output.h"
#include "toolkit/windows.h"

namespace toolkit {
namespace {

constexpr int kCentreColumn = 40;
constexpr int kTopRow = 23;
constexpr int kMessageRow = 24;
constexpr int kBottomRow = 25;
// The box is the message and five columns wide (frame, blank, text, blank,
// frame); a message of 74 characters makes it columns 1 to 79. A longer one
// would need a column left of the screen, so it is cut to that width.
constexpr size_t kLongestMessage = 74;
constexpr int kNarrowestHalfWidth = 17 / 2;
constexpr size_t kShortestWidened = 12;
constexpr int kWhite = 15;
constexpr int kRed = 4;
constexpr uint8_t kSingleLines = 196;

void ShowBox(std::string_view message, bool save_screen) {
  message = message.substr(0, kLongestMessage);
  const bool cursor_was_visible = CursorVisible();
  int left, top, right, bottom, column, row;
  GetWindowState(&left, &top, &right, &bottom, &column, &row);
  if (save_screen) PushScreen();
  FullScreenWindow();

  const int length = static_cast<int>(message.size());
  const int half =
      message.size() >= kShortestWidened ? (length + 5) / 2 : kNarrowestHalfWidth;
  const int box_left = kCentreColumn - half;
  const int box_right = kCentreColumn + half;
  SetTextColour(kWhite);
  SetBackgroundColour(kRed);
  DrawFrame(box_left, kTopRow, box_right, kBottomRow, kSingleLines, false, ">> Fehler <<",
            "");
  DrawHorizontalRun(box_left + 1, kMessageRow, box_right - box_left - 1, ' ');
  WriteCentred(box_left + 1, box_right - 1, kMessageRow, message, false, false);
  HideCursor();
  Beep();
  WaitForKeyCode(kKeyEsc);

  if (cursor_was_visible) ShowCursor();
  if (save_screen) PopScreen();
  ApplyDefaultColours();
  SetWindowState(left, top, right, bottom, column, row);
}

}  // namespace

void ErrorBox(std::string_view message) {
  ShowBox(message, true);
}
void ErrorBoxUnsaved(std::string_view message) {
  ShowBox(message, false);
}

}  // namespace toolkit
