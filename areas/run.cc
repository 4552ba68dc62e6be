/*
 * Turns a command line into the run of one command and gathers its text and exit status. Both
 * entry points parse first, so a wrong line, help, version and describe are answered before drives
 * are set up or settings read. Run then configures the drive table and after it the start
 * directory, while RunOnDrives takes both as they stand. From there both go through RunCommand,
 * which loads the settings before it hands over to the command. Text only collects in Output;
 * TerminalText converts such text separately.
 */
#include "areas/run.h"

#include "areas/adopt_command.h"
#include "areas/check_command.h"
#include "areas/describe_command.h"
#include "areas/import_command.h"
#include "areas/invocation.h"
#include "areas/list_command.h"
#include "areas/settings.h"
#include "areas/undo_command.h"
#include "platform/dos/dos.h"
#include "platform/exec/program_options.h"
#include "platform/text/cp437.h"

namespace areas {
namespace {

constexpr char kProgram[] = "caldern-areas";

// The drive table's messages are UTF-8; everything else here is CP437.
std::string FromUtf8(const std::string& utf8) {
  std::string cp437;
  // A message that cannot be converted goes out in its UTF-8 bytes rather than being lost.
  return platform::cp437::FromUtf8(utf8, &cp437) ? cp437 : utf8;
}

int Refuse(Output* output, const std::string& message, int status) {
  output->err += std::string(kProgram) + ": " + message + "\n";
  return status;
}

// Help and version need no drive; a wrong line gives the usage.
bool Parse(const std::vector<std::string>& arguments, Invocation* invocation,
           Output* output, int* status) {
  std::string reason;
  if (!ParseInvocation(arguments, invocation, &reason)) {
    output->err += std::string(kProgram) + ": " + reason + "\n" + UsageText();
    *status = 2;
    // False ends the run with *status, which is not always an error: help and version below set 0.
    // On true *status is left as it was.
    return false;
  }
  if (invocation->command == Command::kHelp || invocation->command == Command::kVersion) {
    // The version all the programs carry, in the form theirs has.
    output->out +=
        invocation->command == Command::kHelp
            ? std::string(UsageText())
            : std::string(kProgram) + " (Caldern) " + platform::ProgramVersion() + "\n";
    *status = 0;
    return false;
  }
  return true;
}

int RunCommand(const Invocation& invocation, Output* output) {
  platform::dos::OperationScope operation;  // what it reads is kept for it alone
  std::string message;
  // This message is CP437 already, so unlike the drive table's it does not pass through FromUtf8.
  if (!LoadSettings(invocation.par_file, &message)) return Refuse(output, message, 2);
  switch (invocation.command) {
    case Command::kCheck:
      return RunCheck(invocation, output);
    case Command::kList:
      return RunList(invocation, output);
    case Command::kUndo:
      return RunUndo(invocation, output);
    case Command::kImport:
      return RunImport(invocation, output);
    case Command::kAdd:
      return RunAdd(invocation, output);
    case Command::kAdopt:
      return RunAdopt(invocation, output);
    default:
      return Refuse(output, "noch nicht gebaut", 2);
  }
}

}  // namespace

int Run(const std::vector<std::string>& arguments, Output* output) {
  Invocation invocation;
  int status = 0;
  if (!Parse(arguments, &invocation, output, &status)) return status;
  // What the menu asks of an upload needs neither drives nor settings.
  if (invocation.command == Command::kDescribe) return RunDescribe(invocation, output);
  std::string message;
  if (!platform::dos::ConfigureDrivesFromEnvironment(&message))
    return Refuse(output, "CALDERN_DRIVES: " + FromUtf8(message), 2);
  if (!platform::dos::StartInHostDirectory(&message))
    return Refuse(output, FromUtf8(message), 2);
  return RunCommand(invocation, output);
}

std::string TerminalText(const std::string& cp437) {
  std::string utf8;
  size_t start = 0;
  // The index runs one past the last byte so that the piece after the last separator is converted
  // too. For "A\tB" the tab at 1 flushes "A" and sets start to 2, and the end at 3 flushes "B".
  for (size_t at = 0; at <= cp437.size(); ++at) {
    if (at < cp437.size() && cp437[at] != '\n' && cp437[at] != '\t') continue;
    utf8 += platform::cp437::ToUtf8(std::string_view(cp437).substr(start, at - start));
    // Line ends and tabs are copied raw, outside the conversion, which would show them as glyphs.
    if (at < cp437.size()) utf8 += cp437[at];
    start = at + 1;
  }
  return utf8;
}

int RunOnDrives(const std::vector<std::string>& arguments, Output* output) {
  Invocation invocation;
  int status = 0;
  if (!Parse(arguments, &invocation, output, &status)) return status;
  if (invocation.command == Command::kDescribe) return RunDescribe(invocation, output);
  return RunCommand(invocation, output);
}

}  // namespace areas
