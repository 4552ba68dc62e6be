#include "platform/exec/program_end.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/console/backend.h"
#include "platform/console/cp437.h"
#include "platform/dos/dos.h"

namespace platform {
namespace {
EndHook end_hook;
}  // namespace

void SetEndHook(EndHook hook) {
  end_hook = std::move(hook);
}

void ThrowOnEnd() {
  SetEndHook([](const ProgramEnded& ended) { throw ended; });
}

void RuntimeError(int code, std::string_view place) {
  dos::DiscardAllReplacements();
  console::Shutdown();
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
  dos::DiscardAllReplacements();
  console::Shutdown();
  if (end_hook) {
    end_hook(ProgramEnded{status, ""});
    std::abort();
  }
  std::fflush(stdout);
  std::exit(status);
}

}  // namespace platform
