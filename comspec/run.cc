#include "comspec/run.h"

#include <cerrno>
#include <csignal>
#include <cstring>

#include "comspec/arguments.h"
#include "comspec/command_line.h"
#include "comspec/dosbox_run.h"
#include "comspec/messages.h"
#include "comspec/program_kind.h"
#include "comspec/program_search.h"
#include "platform/dos/dos.h"
#include "platform/exec/output_copy.h"
#include "platform/exec/programs.h"
#include "platform/process/environment.h"
#include "platform/text/cp437.h"

namespace comspec {
namespace {

using namespace platform::literals;

std::string WhyNotStarted(int error) {
  switch (error) {
    case platform::dos::kAccessDenied:
      return "keine Berechtigung zum Ausführen"_cp;
    case platform::dos::kBadFormat:
      return "kein ausführbares Programm"_cp;
    case platform::dos::kFileNotFound:
      return "nicht vorhanden (oder sein Interpreter fehlt)"_cp;
    case platform::programs::kSignalCameFirst:
      // Ctrl+C just before the start: the C library's words for it.
      return std::string(std::strerror(EINTR));
    default:
      return "DOS-Fehler "_cp + std::to_string(error);
  }
}

int RunNative(const FoundProgram& program, const std::vector<std::string>& words) {
  std::vector<std::string> arguments = {program.host_path};
  for (size_t i = 1; i < words.size(); ++i) arguments.push_back(HostArgument(words[i]));
  // CALDERN names a file for the output of the BBS's compiler and file-base
  // builder, whose exit status tells nothing of what they found.
  const std::string copy_path =
      platform::GetEnvironment(platform::programs::kOutputCopyVariable).value_or("");
  if (!copy_path.empty()) {
    int status = 0;
    platform::programs::StartSignalWatch();
    const int error = platform::programs::RunCopyingOutput(program.host_path, arguments,
                                                           copy_path, &status);
    platform::programs::EndSignalWatch();
    // Ctrl+C ended only the program; any other watched signal ends us too.
    if (const int signal_number = platform::programs::WatchedSignal();
        signal_number != 0 && signal_number != SIGINT)
      platform::programs::EndBySignal(signal_number);
    if (error == 0) return status;
    if (error != platform::programs::kNoOutputCopy)
      return Fail(words[0] + " kann nicht gestartet werden: "_cp + WhyNotStarted(error));
  }
  int error = platform::programs::ReplaceProcess(program.host_path, arguments);
  return Fail(words[0] + " kann nicht gestartet werden: "_cp + WhyNotStarted(error));
}

}  // namespace

int Run(const std::vector<std::string>& arguments) {
  std::string joined;
  for (size_t i = 1; i < arguments.size(); ++i) {
    if (i > 1) joined += ' ';
    joined += arguments[i];
  }
  std::string line;
  if (!platform::cp437::FromUtf8(joined, &line))
    return Fail(
        "Die Befehlszeile enthält Zeichen, die es in Codepage 437 nicht gibt."_cp);

  std::string error;
  if (!platform::dos::ConfigureDrivesFromEnvironment(&error))
    return Fail("CALDERN_DRIVES: "_cp + error);
  // Outside every drive only PATH can find a program; that is no reason to
  // refuse a command that names one there.
  platform::dos::StartInHostDirectory(&error);
  // The interpreter is started in MaxDir: that drive's links are the
  // sysop's own (the BBS's programs kept elsewhere) and are followed.
  platform::dos::TrustDrive(platform::dos::CurrentDrive());

  std::string command;
  if (!CommandAfterSwitch(line, &command))
    return Fail("Aufruf: caldern-comspec /C Befehl [Argumente]"_cp);
  std::vector<std::string> words = SplitWords(command);
  if (words.empty()) return 0;

  FoundProgram program;
  if (!FindProgram(words[0], &program))
    return Fail("Programm nicht gefunden: "_cp + words[0]);
  std::string head;
  if (platform::dos::ReadHostHead(program.host_path, kHeadBytes, &head) !=
      platform::dos::kOk)
    return Fail(words[0] + " kann nicht gelesen werden."_cp);
  if (KindOf(program.host_path, head) == ProgramKind::kDos)
    return RunInDosbox(program, command);
  return RunNative(program, words);
}

}  // namespace comspec
