// The process environment, read through one place so that the program's own
// modules never call getenv.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The value of a variable, or nullopt when it is not set.
std::optional<std::string> GetEnvironment(std::string_view name);
// Sets or removes a variable of this process, which the programs it starts
// inherit. Both texts are host text.
void SetEnvironment(std::string_view name, std::string_view value);
void UnsetEnvironment(std::string_view name);

}  // namespace platform
