// RunInDosbox: one DOS program in one DOSBox, in a scratch directory of its
// own that holds the configuration and, without a display, the output.
#include <signal.h>

#include <cerrno>

#include "comspec/command_line.h"
#include "comspec/dosbox.h"
#include "comspec/messages.h"
#include "comspec/program_search.h"
#include "comspec/run.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/environment.h"
#include "platform/exec_programs.h"

namespace comspec {
namespace {

using namespace platform::literals;

bool IsSet(std::string_view name) {
  return !platform::GetEnvironment(name).value_or("").empty();
}

std::vector<DosboxDrive> ConfiguredDrives() {
  std::vector<DosboxDrive> drives;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root;
    if (!platform::dos::DriveExists(letter)) continue;
    if (platform::dos::Resolve(std::string(1, letter) + ":\\", &root) !=
        platform::dos::kOk)
      continue;
    drives.push_back({letter, root});
  }
  return drives;
}

// The end of DOSBox's own report, for a run that went wrong.
std::string LastLines(const std::string& text, int count) {
  size_t start = text.size();
  while (count-- > 0 && start > 0) {
    size_t line_end = text.find_last_not_of('\n', start - 1);
    if (line_end == std::string::npos) return text;
    start = text.rfind('\n', line_end);
    start = start == std::string::npos ? 0 : start;
  }
  return text.substr(start);
}

}  // namespace

int RunInDosbox(const FoundProgram& program, const std::string& command) {
  DosboxJob job;
  job.drives = ConfiguredDrives();
  std::string current = platform::dos::CurrentDirectory();
  if (current.size() < 3 || program.dos_path.empty())
    return Fail(SplitWords(command).front() +
                " ist ein DOS-Programm außerhalb der DOS-Laufwerke."_cp);
  job.current_drive = current[0];
  job.current_directory = current.substr(2);
  if (!HasDosExtension(program.host_path))
    return Fail(
        program.dos_path +
        " ist ein DOS-Programm ohne die Endung .COM, .EXE oder .BAT, die DOS zum Start braucht."_cp);
  // As typed, unless the program was found where DOSBox cannot look: then it
  // is named by its place on the drives.
  job.command = program.through_search_path
                    ? program.dos_path + " " + TailAfterFirstWord(command)
                    : command;
  job.batch = platform::cp437::UpperAscii(program.host_path).ends_with(".BAT");
  job.headless = !IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY");

  std::string scratch;
  if (!platform::programs::MakeScratchDirectory(&scratch))
    return Fail("Kein Platz für ein temporäres Verzeichnis."_cp);
  job.scratch_root = scratch;
  job.config_file = scratch + "/dosbox.conf";
  std::vector<std::string> dosbox_arguments;
  std::string refusal;
  if (!DosboxArguments(job, &dosbox_arguments, &refusal) ||
      !platform::programs::WriteHostFile(job.config_file, DosboxConfig(job.headless))) {
    platform::programs::RemoveTree(scratch);
    return Fail(refusal.empty()
                    ? "Die DOSBox-Konfiguration kann nicht geschrieben werden."_cp
                    : refusal);
  }

  platform::exec::SpawnRequest request;
  request.program = platform::GetEnvironment("CALDERN_DOSBOX").value_or("");
  if (request.program.empty()) request.program = "dosbox";
  request.search_path = request.program.find('/') == std::string::npos;
  request.arguments = {request.program};
  request.arguments.insert(request.arguments.end(), dosbox_arguments.begin(),
                           dosbox_arguments.end());
  if (job.headless)
    request.extra_environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  // DOSBox's own chatter would land on the sysop's terminal.
  request.output_file = scratch + "/dosbox.log";

  int status = 0, forwarded = 0;
  int error = platform::programs::RunAndWait(request, &status, &forwarded);
  if (forwarded != 0) {
    platform::programs::RemoveTree(scratch);
    platform::programs::EndBySignal(forwarded);
  }
  if (error != 0) {
    platform::programs::RemoveTree(scratch);
    if (error == ENOENT)
      return Fail(
          "DOSBox ist nicht installiert; es führt die DOS-Programme aus.\n"
          "  Abhilfe: apt-get install dosbox (das Debian-Paket dosbox),\n"
          "  oder CALDERN_DOSBOX nennt das Programm."_cp);
    return Fail("DOSBox kann nicht gestartet werden: "_cp + request.program);
  }

  std::string log, output;
  platform::programs::ReadHostFile(request.output_file, &log);
  if (job.headless) {
    platform::programs::ReadHostFile(scratch + "/" + std::string(kOutputFile), &output);
    platform::programs::WriteStandardOutput(OutputForTerminal(output));
  }
  platform::programs::RemoveTree(scratch);
  if (status != 0) {
    platform::programs::WriteStandardError(LastLines(log, 5));
    return Fail("DOSBox endete mit Status "_cp + std::to_string(status) + ".");
  }
  if (job.headless) WaitForEnter();
  // DOSBox does not report the DOS program's exit code.
  return 0;
}

}  // namespace comspec
