// The headless backend for tests: keys and mouse reports come from a script,
// presentations are counted, and asking for input once the script is used up
// throws HeadlessInputExhausted so that a test fails loudly instead of
// spinning.
//
// Timing: each script entry is what the terminal would deliver in one read.
// An entry arrives only after the program has waited once with nothing
// queued, as a person's next key comes after the 20 ms wait of the test for
// a waiting key. Keys typed ahead of a read belong in the same entry.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace platform::headless {

struct HeadlessInputExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Installs the headless backend over a freshly reset console and an empty
// script.
void Start();

// Script entries.
void Keys(std::string_view dos_bytes);         // one entry of raw DOS key bytes
void Line(std::string_view dos_text);          // the text and CR, one entry
void Extended(uint8_t scan_code);              // 0 and the scan code, one entry
void Mouse(int column, int row, int buttons);  // one report, one entry
// Several reports that arrive in one read (a press and its release).
void MouseBurst(std::initializer_list<console::MouseReport> reports);

bool ScriptUsedUp();
int Presentations();
int Beeps();
int Suspensions();

// Reading the buffer back.
uint8_t CharAt(int column, int row);       // absolute
uint8_t AttributeAt(int column, int row);  // absolute
// The CP437 bytes of a screen row, columns first..last inclusive.
std::string RowText(int row, int first = 1, int last = 80);

}  // namespace platform::headless
