#include "comspec/messages.h"

#include "platform/cp437.h"
#include "platform/exec_programs.h"

namespace comspec {

using namespace platform::literals;

int Fail(const std::string& cp437_message) {
  platform::programs::WriteStandardError(
      platform::cp437::ToUtf8("caldern-comspec: " + cp437_message) + "\n");
  if (platform::programs::AtTerminal()) WaitForEnter();
  return 1;
}

void WaitForEnter() {
  platform::programs::WriteStandardOutput(
      "\n" + platform::cp437::ToUtf8("--- Weiter mit ENTER ---"_cp) + " ");
  platform::programs::WaitForLine();
}

}  // namespace comspec
