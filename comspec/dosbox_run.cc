// RunInDosbox: one DOS program in one DOSBox, in a scratch directory of its
// own that holds the configuration, the batch file, the output and the exit
// code. The sysop sees a line that names the program, then its output, and
// gets its exit code as our status.
#include <signal.h>

#include <cerrno>

#include "comspec/command_line.h"
#include "comspec/display_choice.h"
#include "comspec/dosbox.h"
#include "comspec/messages.h"
#include "comspec/output_screen.h"
#include "comspec/program_search.h"
#include "comspec/run.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "platform/environment.h"
#include "platform/exec_programs.h"
#include "platform/exec_programs_terminal.h"

namespace comspec {
namespace {

using namespace platform::literals;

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
  job.program = program.dos_path;
  job.tail = TailAfterFirstWord(command);
  job.batch = platform::cp437::UpperAscii(program.host_path).ends_with(".BAT");
  job.headless = !DisplayAnswers(platform::GetEnvironment("DISPLAY").value_or(""));

  // Watched from before the scratch directory exists: whatever signal comes,
  // it is removed before we end.
  platform::programs::StartSignalWatch();
  std::string scratch;
  if (!platform::programs::MakeScratchDirectory(&scratch)) {
    platform::programs::EndSignalWatch();
    return Fail("Kein Platz für ein temporäres Verzeichnis."_cp);
  }
  job.scratch_root = scratch;
  job.config_file = scratch + "/dosbox.conf";
  std::vector<std::string> dosbox_arguments;
  std::string refusal;
  if (!DosboxArguments(job, &dosbox_arguments, &refusal) ||
      !platform::programs::WriteHostFile(job.config_file, DosboxConfig(job.headless)) ||
      !platform::programs::WriteHostFile(scratch + "/" + std::string(kBatchFile),
                                         DosboxBatch(job))) {
    platform::programs::RemoveTree(scratch);
    platform::programs::EndSignalWatch();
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

  // Keys typed while DOSBox runs would scribble over the screen.
  platform::programs::HideTypedKeys();
  Announce((job.headless
                ? "DOSBox führt "_cp + job.program + " aus"_cp
                : "DOSBox führt "_cp + job.program + " in seinem Fenster aus"_cp) +
           ", im Verzeichnis "_cp + current + ".");
  int dosbox_status = 0;
  int error = platform::programs::RunAndWait(request, &dosbox_status);
  platform::programs::RestoreTypedKeys();
  std::string log, output, status_file;
  platform::programs::ReadHostFile(request.output_file, &log);
  platform::programs::ReadHostFile(scratch + "/" + std::string(kOutputFile), &output);
  platform::programs::ReadHostFile(scratch + "/" + std::string(kStatusFile),
                                   &status_file);
  platform::programs::RemoveTree(scratch);

  int signal_number = platform::programs::WatchedSignal();
  if (signal_number != 0 && signal_number != SIGINT)
    platform::programs::EndBySignal(signal_number);
  if (error == EINTR) return 128 + SIGINT;  // Ctrl+C before DOSBox started
  if (error != 0) {
    platform::programs::EndSignalWatch();
    platform::programs::DiscardTypedKeys();
    if (error == ENOENT)
      return Fail(
          "DOSBox ist nicht installiert; es führt die DOS-Programme aus.\n"
          "  Abhilfe: apt-get install dosbox (das Debian-Paket dosbox),\n"
          "  oder CALDERN_DOSBOX nennt das Programm."_cp);
    return Fail("DOSBox kann nicht gestartet werden: "_cp + request.program);
  }
  int code = DosExitCode(status_file);
  if (code < 0 && signal_number == 0 && dosbox_status != 0) {
    platform::programs::EndSignalWatch();
    platform::programs::DiscardTypedKeys();
    platform::programs::WriteStandardError(LastLines(log, 5));
    return Fail("DOSBox endete mit Status "_cp + std::to_string(dosbox_status) + ".");
  }

  std::string shown = OutputForTerminal(output);
  if (code < 0 && signal_number == 0)
    shown +=
        platform::cp437::ToUtf8(
            "caldern-comspec: DOSBox endete, bevor das DOS-Programm zu Ende lief."_cp) +
        "\n";
  ShowOutput(shown, 1);
  signal_number = platform::programs::WatchedSignal();
  platform::programs::EndSignalWatch();
  if (signal_number != 0 && signal_number != SIGINT)
    platform::programs::EndBySignal(signal_number);
  if (signal_number == SIGINT) return 128 + SIGINT;
  return code < 0 ? 1 : code;
}

}  // namespace comspec
