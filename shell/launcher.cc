// The program launcher: the editor on a control file, and SILT, FB and MAX
// in the Maximus directory, each started through COMSPEC with "/C ...".
#include "shell/launcher.h"

#include <cstddef>
#include <optional>
#include <string>

#include "fileareas/maximus_commands.h"
#include "fileareas/unix_prefix.h"
#include "platform/console/console.h"
#include "platform/exec/display_choice.h"
#include "platform/exec/exec.h"
#include "platform/exec/program_location.h"
#include "platform/process/environment.h"
#include "platform/text/cp437.h"
#include "settings/file_checks.h"
#include "settings/tool_parameters.h"
#include "shell/program_report.h"
#include "toolkit/text_output.h"

namespace shell {
namespace {

// A command tail is a short string; the program started sees no more than
// DOS's command line holds.
constexpr size_t kTailLimit = 255;
constexpr size_t kHandedOverLimit = 126;
// DOS kept only so much of COMSPEC for the file name of the interpreter.
constexpr size_t kComspecLimit = 79;

constexpr std::string_view kNoWindow =
    "Lokal-Login braucht ein Fenster (DISPLAY)! <ENTER> f\x81r weiter...";

constexpr std::string_view kNoInterpreter =
    "Kein Kommandointerpreter startbar (COMSPEC)! <ENTER> f\x81r weiter...";

bool ForUnixPort() {
  return settings::ToolParameters().Platform == "UNX";
}

// What the launcher hands COMSPEC for a command: "/C " before its line.
std::string Tail(const std::optional<fileareas::MaximusCommand>& command) {
  return command ? "/C " + command->Line() : "";
}

// Steps 1 to 3 of SILT, FB and MAX: the change into MaxDir guards the start,
// and a platform that is none of DOS, OS/2 and UNX starts nothing. The Unix
// port's prefix must hold the program (else a message), and the program
// finds its system through MAXIMUS. Gives whether the change succeeded.
bool RunInMaxDir(const std::string& tail, std::string_view unix_program) {
  if (!settings::ChangeToDirectory(settings::ToolParameters().MaxDir)) return false;
  if (tail.empty()) return true;
  if (!ForUnixPort()) {
    RunCommand(tail);
    return true;
  }
  if (!fileareas::UnixPrefixHolds(unix_program)) return true;
  const bool maximus_set_here = fileareas::UseMaximusVariable();
  // What silt and fb found is told only in their output; max is a session
  // at the keyboard and is never copied.
  const bool copied = unix_program != "max" && StartOutputCopy();
  RunCommand(tail);
  if (copied) EndOutputCopy(unix_program);
  fileareas::EndMaximusVariable(maximus_set_here);
  return true;
}

// What COMSPEC names, read afresh at every start: unset or empty, the
// caldern-comspec installed beside this program; a bare name (no '\\', no
// '/', no drive letter) looked up on PATH, as Linux does; else the value,
// a DOS or host path. The environment holds host text; the program's texts
// are CP437, and a value CP437 cannot show names no program DOS could have
// started.
std::optional<std::string> Interpreter() {
  std::string comspec;
  if (!platform::cp437::FromUtf8(platform::GetEnvironment("COMSPEC").value_or(""),
                                 &comspec))
    return std::nullopt;
  comspec = comspec.substr(0, kComspecLimit);
  std::string host_path;
  if (comspec.empty()) {
    if (!platform::exec::OwnDirectory(&host_path)) return std::nullopt;
    host_path += "/caldern-comspec";
  } else if (comspec.find_first_of("\\/") == std::string::npos &&
             !(comspec.size() >= 2 && comspec[1] == ':')) {
    if (!platform::exec::FindOnPath(platform::cp437::ToUtf8(comspec), &host_path))
      return std::nullopt;
  } else {
    return comspec;
  }
  std::string shown;
  if (!platform::cp437::FromUtf8(host_path, &shown)) return std::nullopt;
  return shown;
}

}  // namespace

std::string EditorTail(std::string_view control_file) {
  const settings::ToolParameterSet& parameters = settings::ToolParameters();
  if (ForUnixPort())
    return "/C " + parameters.EditorPath + " " + fileareas::UnixControlFile(control_file);
  return "/C " + parameters.EditorPath + " " + parameters.MaxDir + "\\" +
         std::string(control_file);
}

std::string SiltTail() {
  return Tail(fileareas::SiltCommand());
}
std::string FbTail() {
  return Tail(fileareas::FbCommand());
}
std::string MaxTail() {
  return Tail(fileareas::MaxCommand());
}

std::vector<std::string> FbTails(const std::vector<int>& new_areas) {
  std::vector<std::string> tails;
  for (const fileareas::MaximusCommand& command : fileareas::FbCommands(new_areas))
    tails.push_back(Tail(command));
  return tails;
}

void RunCommand(std::string_view tail) {
  std::string_view kept = tail.substr(0, kTailLimit);
  // Neither the program's exit status nor anything it did is looked at; an
  // interpreter that cannot be started at all is said, or every choice would
  // silently do nothing.
  const std::optional<std::string> interpreter = Interpreter();
  if (!interpreter ||
      platform::exec::RunComspec(*interpreter, kept.substr(0, kHandedOverLimit)) < 0) {
    toolkit::WriteAt(3, 21, kNoInterpreter);
    platform::console::WaitForEnter();
  }
}

void EditControlFile(std::string_view name) {
  RunCommand(EditorTail(name));
}

void RunSilt() {
  if (RunInMaxDir(SiltTail(), "silt")) platform::console::ClearWindow();
}

void RunFB() {
  RunFBForNewAreas({});
}

void RunFBForNewAreas(const std::vector<int>& new_areas) {
  bool changed = true;
  const std::vector<std::string> tails = FbTails(new_areas);
  for (const std::string& tail : tails) changed = RunInMaxDir(tail, "fb") && changed;
  if (tails.empty()) changed = RunInMaxDir("", "fb");
  if (changed) platform::console::ClearWindow();
}

// A DOS Maximus is run by caldern-comspec in DOSBox, which without a window
// would show the local session nothing and take none of its keys.
bool LocalLoginLacksAWindow() {
  if (settings::ToolParameters().Platform != "DOS") return false;
  const std::optional<std::string> interpreter = Interpreter();
  if (!interpreter) return false;
  const size_t slash = interpreter->find_last_of("\\/");
  const std::string name =
      interpreter->substr(slash == std::string::npos ? 0 : slash + 1);
  return name == "caldern-comspec" &&
         !platform::programs::DisplayAnswers(
             platform::GetEnvironment("DISPLAY").value_or(""));
}

void StartMaximusLocal() {
  if (LocalLoginLacksAWindow()) {
    toolkit::WriteAt(3, 21, kNoWindow);
    platform::console::WaitForEnter();
    return;
  }
  RunInMaxDir(MaxTail(), "max");
}

}  // namespace shell
