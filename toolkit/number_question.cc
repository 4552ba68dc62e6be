/*
 * Reads console lines until one parses to a number in range; the caller's two callbacks write the
 * prompt and the messages, so no screen position is kept here.
 */
#include "toolkit/number_question.h"

#include <string>

#include "platform/console/console.h"
#include "platform/text/whole_number.h"

namespace toolkit {
namespace console = platform::console;

std::string OutOfRangeMessage(int lowest, int highest) {
  // The hex escapes end at g and r; a letter from a to f there would be read as part of them.
  return "Nur " + std::to_string(lowest) + " bis " + std::to_string(highest) +
         " m\x94glich! <ENTER> f\x81r weiter...";
}

std::optional<int> AskWholeNumber(const NumberQuestion& question) {
  question.ask();
  for (;;) {
    const std::optional<std::string> answer = console::ReadAnswer();
    if (!answer) return std::nullopt;
    int value = 0;
    std::string message;
    switch (platform::ParseWholeNumber(*answer, &value)) {
      case platform::WholeNumber::kBlankLine:
        // This continues the for loop, not the code after the switch, so neither callback runs.
        continue;
      case platform::WholeNumber::kNumber:
        // With limits 1 and 25, a typed 26 parses but gets the message.
        if (value >= question.lowest && value <= question.highest) return value;
        message = OutOfRangeMessage(question.lowest, question.highest);
        break;
      case platform::WholeNumber::kOutOfRange:
        message = OutOfRangeMessage(question.lowest, question.highest);
        break;
      case platform::WholeNumber::kNotANumber:
        message = std::string(kNoWholeNumber);
        break;
    }
    question.tell(message);
    if (!console::WaitForEnter(/*escape_leaves=*/true)) return std::nullopt;
    question.ask();
  }
}

}  // namespace toolkit
