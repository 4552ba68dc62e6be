// The whole-number question: asked until a number in its range is typed,
// a wrong answer told and asked again after ENTER, ESC leaving.
#include <string>
#include <vector>

#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/number_question.h"

namespace toolkit_test {
namespace {

class NumberQuestionTest : public ToolkitTest {
 protected:
  // Runs the question over the typed entries; records each ask and message.
  std::optional<int> Ask(const std::vector<std::string>& entries, int lowest = 1,
                         int highest = 32767) {
    // All keys are queued before the question starts, so the entries must also hold the keys that
    // answer its messages.
    for (const std::string& entry : entries) headless::Keys(entry);
    return toolkit::AskWholeNumber({
        .ask = [this] { events_.push_back("ask"); },
        .tell = [this](std::string_view message) { events_.emplace_back(message); },
        .lowest = lowest,
        .highest = highest,
    });
  }
  // Asks and messages share one list, so their order is checked too. Ask only appends, and a test
  // clears the list between runs.
  std::vector<std::string> events_;
};

TEST_F(NumberQuestionTest, AnswersAndWhatTheSysopIsTold) {
  const std::string no_number(toolkit::kNoWholeNumber);
  const std::string range = toolkit::OutOfRangeMessage(1, 32767);
  struct Case {
    const char* what;
    std::vector<std::string> entries;
    std::optional<int> result;
    std::vector<std::string> events;
  };
  // After a wrong answer the next "\r" dismisses the message, whereas in the blank lines case it
  // is an empty answer that brings neither a message nor a new ask. The Ctrl+C literal is split
  // because "\x035" would be read as a single hex escape; the control character is ignored and 1
  // and 5 join to 15.
  const Case cases[] = {
      {"a number", {"20\r"}, 20, {"ask"}},
      {"blank lines wait on", {"  \r", "\r", " 7 rest\r"}, 7, {"ask"}},
      {"a word, ENTER, a number", {"drei\r", "\r", "3\r"}, 3, {"ask", no_number, "ask"}},
      {"below the range", {"0\r", "\r", "1\r"}, 1, {"ask", range, "ask"}},
      {"past 16 bits", {"99999\r", "\r", "32767\r"}, 32767, {"ask", range, "ask"}},
      {"ESC at the question", {"12\x1b"}, std::nullopt, {"ask"}},
      {"ESC at the message", {"x\r", "\x1b"}, std::nullopt, {"ask", no_number}},
      {"Ctrl+C inside the answer",
       {"1\x03"
        "5\r"},
       15,
       {"ask"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    events_.clear();
    headless::Start();
    EXPECT_EQ(Ask(c.entries), c.result);
    EXPECT_EQ(events_, c.events);
    // A key left over would mean the question returned too early.
    EXPECT_TRUE(headless::ScriptUsedUp());
  }
  // The message is in CP437, where 0x94 is ö and 0x81 is ü.
  EXPECT_EQ(range, "Nur 1 bis 32767 m\x94glich! <ENTER> f\x81r weiter...");
}

}  // namespace
}  // namespace toolkit_test
