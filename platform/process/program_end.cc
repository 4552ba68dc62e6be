#include "platform/process/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/text/cp437.h"

namespace platform {
namespace {
// What the program's end (normal, run-time error or signal) runs: set up
// once by each room that owns something to put back.
EndHook end_hook;
// Few rooms have a step; a fixed table needs no allocation on the way out.
EndStep end_steps[8];
int end_step_count = 0;
}  // namespace

void AddEndStep(EndStep step) {
  for (int i = 0; i < end_step_count; ++i)
    if (end_steps[i] == step) return;
  if (end_step_count < static_cast<int>(std::size(end_steps)))
    end_steps[end_step_count++] = step;
}

void RunEndSteps() {
  for (int i = end_step_count - 1; i >= 0; --i) end_steps[i]();
}

void SetEndHook(EndHook hook) {
  end_hook = std::move(hook);
}

void ThrowOnEnd() {
  SetEndHook([](const ProgramEnded& ended) { throw ended; });
}

void RuntimeError(int code, std::string_view place) {
  RunEndSteps();
  // The place holds DOS paths in CP437; standard error is read on a UTF-8
  // terminal.
  std::string report =
      "Runtime error " + std::to_string(code) + " at " + cp437::ToUtf8(place);
  if (end_hook) {
    end_hook(ProgramEnded{code, report});
    std::abort();  // a hook that returns breaks the contract
  }
  std::fprintf(stderr, "%s\n", report.c_str());
  std::fflush(stderr);
  std::exit(code);
}

void EndProgram(int status) {
  RunEndSteps();
  if (end_hook) {
    end_hook(ProgramEnded{status, ""});
    std::abort();
  }
  std::fflush(stdout);
  std::exit(status);
}

}  // namespace platform
