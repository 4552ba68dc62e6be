/*
 * Copies the value out of the process environment and keeps an unset variable (nullopt) apart from
 * an empty one.
 */
#include "platform/environment.h"

#include <cstdlib>
#include <string>

namespace platform {

std::optional<std::string> GetEnvironment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace platform
