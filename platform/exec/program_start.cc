#include "platform/exec/program_start.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console/terminal.h"
#include "platform/dos/dos.h"

namespace platform {
namespace {

// Before the terminal is set up a message goes plainly to standard error
// (stdio, not iostream: the stream library's locale set-up would be most of
// the statically linked program).
[[noreturn]] void Refuse(const char* program, const std::string& message, int status) {
  std::fprintf(stderr, "%s: %s\n", program, message.c_str());
  std::exit(status);
}

}  // namespace

void StartProgram(const char* program, bool with_mouse) {
  std::string error;
  if (!dos::ConfigureDrivesFromEnvironment(&error)) Refuse(program, error, 1);
  if (!dos::StartInHostDirectory(&error)) Refuse(program, error, dos::kInvalidDrive);
  if (!terminal::Start(with_mouse, &error)) Refuse(program, error, 1);
}

}  // namespace platform
