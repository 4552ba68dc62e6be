// The ways a program ends: the run-time error report and the plain end with
// a status. Both restore the terminal first. Tests install a hook that throws
// instead of ending the process, so that one test process can run many
// scenarios and look at how each one ended.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// What every end of the program undoes first: each room that holds
// something for the way out (the terminal, a temporary not yet under its
// name) adds its step once; later adds of the same step do nothing. The
// ends below and the end by a signal run the steps, the newest first.
using EndStep = void (*)();
void AddEndStep(EndStep step);
void RunEndSteps();

// Restores the terminal, writes "Runtime error N at PLACE" as one line to
// standard error and ends with exit status N. PLACE names the operation and
// its DOS path, e.g. "Create C:\MAX\CALDERN.PAR".
[[noreturn]] void RuntimeError(int code, std::string_view place);

// Restores the terminal and ends with the status.
[[noreturn]] void EndProgram(int status);

// What a test sees instead of the end of the process.
struct ProgramEnded {
  int status;
  std::string report;  // the run-time error line without its line end, or empty
};

// With a hook set, RuntimeError and EndProgram restore the terminal and then
// call the hook (which must not return; a test's hook throws ProgramEnded).
using EndHook = std::function<void(const ProgramEnded&)>;
void SetEndHook(EndHook hook);
// The hook tests use: throws the ProgramEnded it is given.
void ThrowOnEnd();

}  // namespace platform
