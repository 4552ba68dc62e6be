#include "comspec/messages.h"

#include "platform/cp437.h"
#include "platform/exec_programs.h"

namespace comspec {

int Fail(const std::string& cp437_message) {
  platform::programs::WriteStandardError(
      platform::cp437::ToUtf8("caldern-comspec: " + cp437_message) + "\n");
  return 1;
}

}  // namespace comspec
