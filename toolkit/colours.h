// The default colour pair (white on black) and the switches built on it:
// inverse and blinking text, the colour check of windows, and the start-up
// step that sets the pair and clears the screen in it.
#pragma once

namespace toolkit {

// The default pair's foreground (0-15) and background (0-7).
int DefaultForeground();
int DefaultBackground();
// The default pair as the console's current colours.
void ApplyDefaultColours();
// Default foreground and background swapped, and back.
void InverseOn();
void InverseOff();
// The default foreground blinking, and steady again.
void BlinkOn();
void BlinkOff();
// A foreground outside 0-15 or a background outside 0-7 becomes white or
// black; a pair that would hide its text, or any pair on a monochrome
// display, becomes white on black.
void ValidateColours(int* foreground, int* background);
// False on a monochrome display.
bool IsColourDisplay();

// Start-up step: the pair set to white on black and the current window
// cleared in it.
void InitColours();

}  // namespace toolkit
