// How a step that must end the program ended: the tests install
// platform::ThrowOnEnd, so a run-time error report or the program's end
// arrives as a thrown ProgramEnded.
#pragma once

#include <gtest/gtest.h>

#include "platform/process/program_end.h"

namespace test_support {

// Runs `step`, which must end the program, and gives how it ended; a step
// that returns fails the test.
template <typename Step>
platform::ProgramEnded EndOf(Step step) {
  try {
    step();
  } catch (const platform::ProgramEnded& ended) {
    return ended;
  }
  ADD_FAILURE() << "the program did not end";
  return {-1, ""};
}

}  // namespace test_support
