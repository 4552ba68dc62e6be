#include "comspec/command_line.h"

#include <gtest/gtest.h>

namespace comspec {
namespace {

TEST(CommandAfterSwitch, TakesWhatFollowsTheSwitch) {
  struct Case {
    const char* line;
    bool ok;
    const char* command;
  } cases[] = {
      {"/C C:\\MAX\\SILT.EXE MAX ", true,
       "C:\\MAX\\SILT.EXE MAX "},          // trailing blank kept
      {"/c dir", true, "dir"},             // small letter
      {"   /C   prog a", true, "prog a"},  // blanks around
      {"/CDIR", true, "DIR"},              // no blank needed
      {"/C", true, ""},                    // nothing to run
      {"C:\\MAX\\SILT.EXE", false, ""},    // no switch
      {"/K prog", false, ""},              // another switch
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string command;
    EXPECT_EQ(CommandAfterSwitch(c.line, &command), c.ok) << c.line;
    if (c.ok) {
      EXPECT_EQ(command, c.command) << c.line;
    }
  }
}

TEST(SplitWords, SplitsAtBlanksOnly) {
  struct Case {
    const char* command;
    std::vector<std::string> words;
  } cases[] = {
      {"C:\\MAX\\SILT.EXE MAX ", {"C:\\MAX\\SILT.EXE", "MAX"}},
      {"  a \t b  ", {"a", "b"}},  // runs of blanks and tabs
      {"", {}},
      // Nothing a shell would act on means anything here.
      {"C:\\M;TOUCH X\\SILT.EXE", {"C:\\M;TOUCH", "X\\SILT.EXE"}},
      {"C:\\$(touch x)\\FB.EXE", {"C:\\$(touch", "x)\\FB.EXE"}},
      {"\"a b\" `c`", {"\"a", "b\"", "`c`"}},  // quotes group nothing, as on DOS
  };
  for (const Case& c : cases) EXPECT_EQ(SplitWords(c.command), c.words) << c.command;
}

TEST(TailAfterFirstWord, KeepsTheTailAsTyped) {
  EXPECT_EQ(TailAfterFirstWord("SILT.EXE MAX "), "MAX ");
  EXPECT_EQ(TailAfterFirstWord("  RUN  SILTP.EXE  MAX"), "SILTP.EXE  MAX");
  EXPECT_EQ(TailAfterFirstWord("FB"), "");
}

}  // namespace
}  // namespace comspec
