// SILT, FB and MAX as the platform starts them, and FB's runs for the
// syntax filearea.ctl is written in.
#include "fileareas/maximus_commands.h"

#include "fileareas/bbs_layout.h"
#include "fileareas/compiled_areas.h"
#include "platform/dos/dos.h"
#include "settings/tool_parameters.h"

namespace fileareas {
namespace {

// DOS hands a program 126 characters of its line, COMSPEC's "/C " among them.
constexpr size_t kHandedOverLimit = 126;
constexpr size_t kComspecSwitch = 3;

enum class Target { kDos, kOs2, kUnx, kNone };

// "DOS", "OS2" and "UNX" exactly, capitals included; "dos" starts nothing.
Target PlatformTarget() {
  const std::string& platform_name = settings::ToolParameters().Platform;
  if (platform_name == "DOS") return Target::kDos;
  if (platform_name == "OS2") return Target::kOs2;
  if (platform_name == "UNX") return Target::kUnx;
  return Target::kNone;
}

std::string Below(std::string_view name) {
  return settings::ToolParameters().MaxDir + "\\" + std::string(name);
}

// A program of Maximus: `dos` in MaxDir on DOS; on OS/2 RUN.EXE starting
// `os2` with /D= MaxDir behind the arguments; `unix` in bin\ of the prefix
// for the Unix port, whose programs take paths relative to the prefix,
// which is current.
std::optional<MaximusCommand> Maximus(std::string_view dos, std::string_view os2,
                                      std::string_view unix,
                                      std::vector<std::string> arguments) {
  MaximusCommand command;
  switch (PlatformTarget()) {
    case Target::kDos:
      command.program = Below(dos);
      command.arguments = std::move(arguments);
      command.closing_blank = true;
      return command;
    case Target::kOs2:
      command.program = Below("RUN");
      command.arguments.push_back(std::string(os2));
      command.arguments.insert(command.arguments.end(), arguments.begin(),
                               arguments.end());
      command.arguments.push_back("/D=" + settings::ToolParameters().MaxDir);
      return command;
    case Target::kUnx:
      command.program = Below("bin\\" + std::string(unix));
      command.arguments = std::move(arguments);
      return command;
    case Target::kNone:
      break;
  }
  return std::nullopt;
}

std::optional<MaximusCommand> Fb(std::vector<std::string> arguments) {
  return Maximus("FB.EXE", "FBP.EXE", "fb", std::move(arguments));
}

bool FitsHandedOver(const MaximusCommand& command) {
  return kComspecSwitch + command.Line().size() <= kHandedOverLimit;
}

bool InMaximus3Syntax() {
  AreaSyntax syntax;
  return FileAreaSyntaxOf(BbsControlFile("filearea.ctl"), &syntax) ==
             platform::dos::kOk &&
         syntax == AreaSyntax::kFileArea;
}

// The areas by name behind `fixed` (the Unix port's -p), in runs that fit.
// A name that fits no run goes alone on the Unix port; elsewhere it makes
// the one -s run, not a name cut to another area's.
std::vector<MaximusCommand> ByName(const std::vector<int>& areas,
                                   const std::vector<std::string>& fixed) {
  const bool unix_port = PlatformTarget() == Target::kUnx;
  // OS/2 keeps /D= at the end: the names go before it.
  const long kept_last = PlatformTarget() == Target::kOs2 ? 1 : 0;
  const MaximusCommand empty = *Fb(fixed);
  std::vector<MaximusCommand> runs;
  MaximusCommand run = empty;
  for (int area : areas) {
    MaximusCommand tried = run;
    tried.arguments.insert(tried.arguments.end() - kept_last, std::to_string(area));
    const bool alone = run.arguments.size() == empty.arguments.size();
    if (FitsHandedOver(tried) || (alone && unix_port)) {
      run = std::move(tried);
      continue;
    }
    if (alone) return {*Fb({"-s"})};
    runs.push_back(std::move(run));
    run = empty;
    run.arguments.insert(run.arguments.end() - kept_last, std::to_string(area));
  }
  if (run.arguments.size() > empty.arguments.size()) runs.push_back(std::move(run));
  return runs;
}

}  // namespace

std::string MaximusCommand::Line() const {
  std::string line = program;
  for (const std::string& argument : arguments) line += " " + argument;
  if (closing_blank) line += ' ';
  return line;
}

std::optional<MaximusCommand> SiltCommand() {
  const Target target = PlatformTarget();
  return Maximus("SILT.EXE", "SILTP.EXE", "silt",
                 target == Target::kUnx ? std::vector<std::string>{"etc/max", "-x", "-u"}
                                        : std::vector<std::string>{"MAX"});
}

std::optional<MaximusCommand> FbCommand() {
  return Fb(PlatformTarget() == Target::kUnx
                ? std::vector<std::string>{"-petc/max.prm", "-s"}
                : std::vector<std::string>{});
}

std::optional<MaximusCommand> MaxCommand() {
  return Maximus("MAX.EXE", "MAXP", "max",
                 PlatformTarget() == Target::kUnx ? std::vector<std::string>{"-k"}
                                                  : std::vector<std::string>{});
}

std::vector<MaximusCommand> FbCommands(const std::vector<int>& new_areas) {
  const Target target = PlatformTarget();
  if (target == Target::kNone) return {};
  if (target == Target::kUnx) {
    // Without -s: the new areas are CD areas, which -s passes over.
    if (new_areas.empty()) return {*FbCommand()};
    return ByName(new_areas, {"-petc/max.prm"});
  }
  if (!InMaximus3Syntax()) return {*FbCommand()};
  if (new_areas.empty()) return {*Fb({"-s"})};
  return ByName(new_areas, {});
}

}  // namespace fileareas
