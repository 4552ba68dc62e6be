// A question whose answer is a whole number, asked until one in its range is
// typed or ESC leaves it. A typed answer never ends the program: the old
// runtime's error 106 (no whole number) and 201 (out of range) become a short
// message in the dialogue and the question again.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

namespace toolkit {

struct NumberQuestion {
  // Writes the prompt; the answer is typed where the cursor then stands.
  std::function<void()> ask;
  // Shows a message about a wrong answer where the dialogue shows its
  // messages; the question then waits for ENTER before it asks again.
  std::function<void(std::string_view)> tell;
  int lowest = -32768;
  int highest = 32767;
};

// The messages, CP437, each ending in the wait for ENTER.
inline constexpr std::string_view kNoWholeNumber =
    "Das ist keine ganze Zahl! <ENTER> f\x81r weiter...";
// "Nur " lowest " bis " highest " m\x94glich! <ENTER> f\x81r weiter..."
std::string OutOfRangeMessage(int lowest, int highest);

// Asks, reads lines as the old Read of an Integer did (lines of only blanks
// are skipped: the prompt waits on the next line), and gives the number.
// No whole number or one outside lowest..highest: the message, a wait for
// ENTER, the question again. ESC at the question or at the message's wait
// leaves: nullopt.
std::optional<int> AskWholeNumber(const NumberQuestion& question);

}  // namespace toolkit
