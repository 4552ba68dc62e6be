// The error box: a red three-row box at the bottom of the screen that shows
// one message and waits for ESC.
#pragma once

#include <string_view>

namespace toolkit {

// A message is cut to 74 characters, the most a box on the screen holds.
// Saves the screen under the box and brings it back after ESC.
void ErrorBox(std::string_view message);
// The form the fatal stops use: the screen under the box is not saved.
void ErrorBoxUnsaved(std::string_view message);

}  // namespace toolkit
