// The sysop sees a line that names the program, then its output, and gets
// its exit code as our status.
#include "comspec/dosbox_run.h"

#include <signal.h>

#include "comspec/command_line.h"
#include "comspec/dosbox.h"
#include "comspec/messages.h"
#include "comspec/output_screen.h"
#include "comspec/program_search.h"
#include "platform/dos/dos.h"
#include "platform/exec/display_choice.h"
#include "platform/exec/programs.h"
#include "platform/exec/programs_terminal.h"
#include "platform/process/environment.h"
#include "platform/text/cp437.h"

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

// The job for the program found and the command line as typed; false,
// with the message in *refusal, for a program DOSBox cannot be given.
bool JobFor(const FoundProgram& program, const std::string& command, DosboxJob* job,
            std::string* refusal) {
  std::string current = platform::dos::CurrentDirectory();
  if (current.size() < 3 || program.dos_path.empty()) {
    *refusal = SplitWords(command).front() +
               " ist ein DOS-Programm außerhalb der DOS-Laufwerke."_cp;
    return false;
  }
  if (!HasDosExtension(program.host_path)) {
    *refusal =
        program.dos_path +
        " ist ein DOS-Programm ohne die Endung .COM, .EXE oder .BAT, die DOS zum Start braucht."_cp;
    return false;
  }
  job->drives = ConfiguredDrives();
  job->current_drive = current[0];
  job->current_directory = current.substr(2);
  job->program = program.dos_path;
  job->tail = TailAfterFirstWord(command);
  job->batch = platform::cp437::UpperAscii(program.host_path).ends_with(".BAT");
  job->headless = !platform::programs::DisplayAnswers(
      platform::GetEnvironment("DISPLAY").value_or(""));
  return true;
}

// The configuration and the batch file into the scratch directory, and the
// request that starts DOSBox on them.
bool Prepare(DosboxJob* job, const std::string& scratch,
             platform::exec::SpawnRequest* request, std::string* refusal) {
  job->scratch_root = scratch;
  job->config_file = scratch + "/dosbox.conf";
  std::vector<std::string> arguments;
  if (!DosboxArguments(*job, &arguments, refusal)) return false;
  if (platform::dos::WriteHostFile(job->config_file, DosboxConfig(job->headless)) !=
          platform::dos::kOk ||
      platform::dos::WriteHostFile(scratch + "/" + std::string(kBatchFile),
                                   DosboxBatch(*job)) != platform::dos::kOk) {
    *refusal = "Die DOSBox-Konfiguration kann nicht geschrieben werden."_cp;
    return false;
  }
  request->program = platform::GetEnvironment("CALDERN_DOSBOX").value_or("");
  if (request->program.empty()) request->program = "dosbox";
  request->search_path = request->program.find('/') == std::string::npos;
  request->arguments = {request->program};
  request->arguments.insert(request->arguments.end(), arguments.begin(), arguments.end());
  if (job->headless)
    request->extra_environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
  // DOSBox's own chatter would land on the sysop's terminal.
  request->output_file = scratch + "/dosbox.log";
  return true;
}

std::string Announcement(const DosboxJob& job) {
  std::string line = "DOSBox führt "_cp + job.program;
  line += job.headless ? " aus"_cp : " in seinem Fenster aus"_cp;
  line += ", im Verzeichnis "_cp;
  line += job.current_drive;
  line += ':';
  line += job.current_directory;
  line += '.';
  return line;
}

// What a run left in the scratch directory, read before it goes.
struct Leftovers {
  std::string log, output, status_file;
};

Leftovers TakeLeftovers(const std::string& scratch) {
  Leftovers left;
  // What is missing stays empty: a run that went wrong is told by its status.
  platform::dos::ReadHostFile(scratch + "/dosbox.log", &left.log);
  platform::dos::ReadHostFile(scratch + "/" + std::string(kOutputFile), &left.output);
  platform::dos::ReadHostFile(scratch + "/" + std::string(kStatusFile),
                              &left.status_file);
  platform::dos::RemoveHostTree(scratch);
  return left;
}

// A message after the run: the signal watch ends first, so the wait for
// ENTER is an ordinary one, and keys typed meanwhile do not answer it.
int FailAfterRun(const std::string& cp437_message) {
  platform::programs::EndSignalWatch();
  platform::programs::DiscardTypedKeys();
  return Fail(cp437_message);
}

// SIGTERM, SIGHUP and SIGQUIT end us by the same signal, the scratch
// directory gone; Ctrl+C ends only the program.
void EndByAWatchedSignal() {
  int signal_number = platform::programs::WatchedSignal();
  if (signal_number != 0 && signal_number != SIGINT)
    platform::programs::EndBySignal(signal_number);
}

}  // namespace

int RunInDosbox(const FoundProgram& program, const std::string& command) {
  DosboxJob job;
  std::string refusal;
  if (!JobFor(program, command, &job, &refusal)) return Fail(refusal);

  // Watched from before the scratch directory exists: whatever signal comes,
  // it is removed before we end.
  platform::programs::StartSignalWatch();
  std::string scratch;
  if (platform::dos::MakeScratchDirectory("caldern-comspec", &scratch) !=
      platform::dos::kOk) {
    platform::programs::EndSignalWatch();
    return Fail("Kein Platz für ein temporäres Verzeichnis."_cp);
  }
  platform::exec::SpawnRequest request;
  if (!Prepare(&job, scratch, &request, &refusal)) {
    platform::dos::RemoveHostTree(scratch);
    platform::programs::EndSignalWatch();
    return Fail(refusal);
  }

  // Keys typed while DOSBox runs would scribble over the screen.
  platform::programs::HideTypedKeys();
  Announce(Announcement(job));
  // Without a window nothing the sysop types reaches the program: a program
  // that waits for a key would look hung.
  int rows_in_use = 1;
  if (job.headless && platform::programs::AtTerminal()) {
    platform::programs::WriteStandardOutput(
        "Ohne Fenster: Tasten erreichen das Programm nicht. Beenden mit Ctrl+C.\n");
    rows_in_use = 2;
  }
  int dosbox_status = 0;
  int error = platform::programs::RunAndWait(request, &dosbox_status);
  platform::programs::RestoreTypedKeys();
  Leftovers left = TakeLeftovers(scratch);

  EndByAWatchedSignal();
  const bool interrupted = platform::programs::WatchedSignal() == SIGINT;
  if (error == platform::programs::kSignalCameFirst) {  // Ctrl+C before DOSBox started
    platform::programs::EndSignalWatch();
    return 128 + SIGINT;
  }
  if (error == platform::dos::kFileNotFound)
    return FailAfterRun(
        "DOSBox ist nicht installiert; es führt die DOS-Programme aus.\n"
        "  Abhilfe: apt-get install dosbox (das Debian-Paket dosbox),\n"
        "  oder CALDERN_DOSBOX nennt das Programm."_cp);
  if (error != 0)
    return FailAfterRun("DOSBox kann nicht gestartet werden: "_cp + request.program);
  int code = DosExitCode(left.status_file);
  if (code < 0 && !interrupted && dosbox_status != 0) {
    platform::programs::WriteStandardError(LastLines(left.log, 5));
    return FailAfterRun("DOSBox endete mit Status "_cp + std::to_string(dosbox_status) +
                        ".");
  }

  std::string shown = OutputForTerminal(left.output);
  if (code < 0 && !interrupted) {
    shown += platform::cp437::ToUtf8(
        "caldern-comspec: DOSBox endete, bevor das DOS-Programm zu Ende lief."_cp);
    shown += '\n';
  }
  ShowOutput(shown, rows_in_use);
  EndByAWatchedSignal();
  const bool ended_by_ctrl_c = platform::programs::WatchedSignal() == SIGINT;
  platform::programs::EndSignalWatch();
  if (ended_by_ctrl_c) return 128 + SIGINT;
  return code < 0 ? 1 : code;
}

}  // namespace comspec
