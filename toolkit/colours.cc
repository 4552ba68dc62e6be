// The default colour pair and the colour switches built on it, the colour
// check of windows, and the start-up step InitColours.
#include "toolkit/colours.h"

#include "platform/console/console.h"
#include "toolkit/text_output.h"

namespace toolkit {
namespace {

namespace console = platform::console;

constexpr int kWhite = 15;
constexpr int kBlack = 0;
constexpr int kBlinkBit = 128;

// The session's plain colours, set by InitColours, that inverse and blink
// are made from.
int default_foreground = kWhite;
int default_background = kBlack;

}  // namespace

int DefaultForeground() {
  return default_foreground;
}
int DefaultBackground() {
  return default_background;
}

void ApplyDefaultColours() {
  SetTextColour(default_foreground);
  SetBackgroundColour(default_background);
}

// The background is set first: the console keeps only three background bits,
// so a light default foreground gives its dark counterpart behind the text.
void InverseOn() {
  SetBackgroundColour(default_foreground);
  SetTextColour(default_background);
}

void InverseOff() {
  SetBackgroundColour(default_background);
  SetTextColour(default_foreground);
}

void BlinkOn() {
  SetTextColour(default_foreground + kBlinkBit);
}
void BlinkOff() {
  SetTextColour(default_foreground);
}

void ValidateColours(int* foreground, int* background) {
  if (*foreground < 0 || *foreground > 15) *foreground = kWhite;
  if (*background < 0 || *background > 7) *background = kBlack;
  // A pair that would hide its text, or any pair on a monochrome adapter,
  // falls back to the one pair every display shows.
  if (*foreground == *background || !IsColourDisplay()) {
    *foreground = kWhite;
    *background = kBlack;
  }
}

bool IsColourDisplay() {
  return !console::IsMonochrome();
}

void InitColours() {
  default_foreground = kWhite;
  default_background = kBlack;
  ApplyDefaultColours();
  console::ClearWindow();
}

}  // namespace toolkit
