// What the console's line editor (line_editor.cc) needs of the screen and
// the key queue beyond the public calls. Internal to platform/console/.
#pragma once

#include <cstdint>

namespace platform::console::internal {

// A glyph at the cursor in the current attribute; the cursor advances as
// Write moves it, with no presentation of its own.
void PutCharacter(uint8_t byte);
// The cell before the cursor blanked and the cursor moved onto it, also
// back across a row a line wrapped onto; nothing at the window's top left.
void EraseBack();
// Takes the first queued key when it is `key`, without waiting or asking
// the backend: true then.
bool TakeQueued(uint8_t key);
// The tone of a key refused.
void Refuse();

}  // namespace platform::console::internal
