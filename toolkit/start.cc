// The order matters: the start screen pushed is the one the colours cleared,
// and the cursor shape is read once the screen stands.
#include "toolkit/start.h"

#include "toolkit/colours.h"
#include "toolkit/cursor_and_tone.h"
#include "toolkit/screen_stack.h"
#include "toolkit/windows.h"

namespace toolkit {

void Start() {
  InitColours();
  InitWindows();
  InitStartScreen();
  InitCursor();
}

}  // namespace toolkit
