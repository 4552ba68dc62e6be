/*
 * Wraps the C environment calls, copying each view into a string because they need null-terminated
 * text.
 */
#include "platform/process/environment.h"

#include <cstdlib>
#include <string>

namespace platform {

std::optional<std::string> GetEnvironment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  // A variable set to nothing gives an empty string, not nullopt.
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

void SetEnvironment(std::string_view name, std::string_view value) {
  ::setenv(std::string(name).c_str(), std::string(value).c_str(), 1);
}

void UnsetEnvironment(std::string_view name) {
  ::unsetenv(std::string(name).c_str());
}

}  // namespace platform
