/*
 * Builds DOS paths below MaxDir for the Unix port, checks them before a program is started, and
 * lends that program the MAXIMUS variable. The variable is process-wide state: the result of
 * UseMaximusVariable has to reach EndMaximusVariable once the program has ended, or the setting
 * stays behind.
 */
#include "fileareas/unix_prefix.h"

#include <array>

#include "fileareas/bbs_layout.h"
#include "fileareas/prompt_row.h"
#include "platform/dos/dos.h"
#include "platform/process/environment.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"

namespace fileareas {
namespace {

namespace dos = platform::dos;
using namespace platform::literals;

constexpr std::string_view kMaximusVariable = "MAXIMUS";

struct SpellingRow {
  std::string_view menu_name, port_name;
};
// The port's own install tree spells the colour file the American way.
constexpr std::array<SpellingRow, 1> kPortSpellings = {{{"colours.ctl", "colors.ctl"}}};

std::string Below(std::string_view part) {
  return settings::ToolParameters().MaxDir + "\\" + std::string(part);
}

void Tell(const std::string& message) {
  // ShowAndWaitForEnter does not clear the row, so 67 blanks first cover columns 3 to 69.
  WriteOnPromptRow(std::string(67, ' '));
  ShowAndWaitForEnter(message + " <ENTER> für weiter..."_cp);
}

}  // namespace

std::string UnixControlFile(std::string_view name) {
  for (const SpellingRow& row : kPortSpellings)
    if (row.menu_name == name) name = row.port_name;
  return Below("etc\\" + std::string(name));
}

bool UnixPrefixHolds(std::string_view program) {
  // The directories come first, so a missing bin is told as such and not as a missing program;
  // only the first problem found is shown.
  for (std::string_view directory : {"etc", "bin"}) {
    if (const std::string missing = MissingPrefixDirectory(directory); !missing.empty()) {
      Tell(missing);
      return false;
    }
  }
  const std::string path = Below("bin\\" + std::string(program));
  bool executable = false;
  if (dos::IsExecutable(path, &executable) != dos::kOk || !executable) {
    Tell(path + " fehlt oder ist nicht ausführbar!"_cp);
    return false;
  }
  return true;
}

bool UseMaximusVariable() {
  // False here keeps EndMaximusVariable from removing a value the sysop set.
  if (platform::GetEnvironment(kMaximusVariable)) return false;
  // The file need not exist yet: silt writes it on its first run.
  std::string host;
  if (dos::ResolveForCreate(Below("etc\\max.prm"), &host) != dos::kOk) return false;
  platform::SetEnvironment(kMaximusVariable, host);
  return true;
}

void EndMaximusVariable(bool was_set_here) {
  if (was_set_here) platform::UnsetEnvironment(kMaximusVariable);
}

}  // namespace fileareas
