#include "comspec/dosbox.h"

#include "platform/text/cp437.h"

namespace comspec {
namespace {

using namespace platform::literals;

// DOSBox's parser of its -c arguments takes a quote as the end of a quoted
// word, and a line end ends a command there and in a batch file alike.
bool Misreadable(std::string_view text) {
  return text.find_first_of("\"\r\n") != std::string_view::npos;
}
bool BreaksALine(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string Mount(char letter, std::string_view host_root) {
  return std::string("MOUNT ") + letter + " \"" + std::string(host_root) + "\"";
}

// A batch file reads %NAME% as a variable; %% stands for the character.
std::string PercentsDoubled(std::string_view text) {
  std::string doubled;
  for (char c : text) {
    doubled += c;
    if (c == '%') doubled += '%';
  }
  return doubled;
}

// The variable the batch file keeps the exit code in.
constexpr std::string_view kCodeVariable = "CALDERN";

}  // namespace

char ScratchDriveLetter(const std::vector<DosboxDrive>& drives) {
  for (char letter = 'Y'; letter >= 'D'; --letter) {
    bool used = false;
    for (const DosboxDrive& drive : drives) used = used || drive.letter == letter;
    if (!used) return letter;
  }
  return 0;
}

bool DosboxArguments(const DosboxJob& job, std::vector<std::string>* arguments,
                     std::string* refusal) {
  if (job.current_drive == 'Z') {
    *refusal = "Laufwerk Z: ist in DOSBox belegt: es ist DOSBox' eigenes Laufwerk."_cp;
    return false;
  }
  std::vector<std::string> result = {"-conf", job.config_file};
  for (const DosboxDrive& drive : job.drives) {
    if (drive.letter == 'Z') continue;
    if (Misreadable(drive.host_root)) {
      *refusal =
          "DOSBox kann Laufwerk "_cp + drive.letter +
          ": nicht einbinden: sein Verzeichnis enthält ein Anführungszeichen oder einen Zeilenumbruch."_cp;
      return false;
    }
    result.insert(result.end(), {"-c", Mount(drive.letter, drive.host_root)});
  }
  char scratch = ScratchDriveLetter(job.drives);
  if (scratch == 0) {
    *refusal = "Für die Ausgabe ist kein Laufwerksbuchstabe frei."_cp;
    return false;
  }
  if (Misreadable(job.scratch_root)) {
    *refusal = "Das Verzeichnis für die Ausgabe enthält ein Anführungszeichen."_cp;
    return false;
  }
  if (BreaksALine(job.current_directory) || BreaksALine(job.program) ||
      BreaksALine(job.tail)) {
    *refusal =
        "DOSBox kann diese Befehlszeile nicht unverändert weitergeben (Zeilenumbruch)."_cp;
    return false;
  }
  const std::string drive = std::string(1, scratch) + ":\\";
  // The batch file runs in a COMMAND /C of its own: one line of DOSBox's
  // start-up commands, so the redirection holds for all the batch does.
  result.insert(result.end(), {"-c", Mount(scratch, job.scratch_root), "-c",
                               "COMMAND /C " + drive + std::string(kBatchFile) + " > " +
                                   drive + std::string(kOutputFile),
                               "-c", "EXIT"});
  *arguments = std::move(result);
  return true;
}

std::string DosboxBatch(const DosboxJob& job) {
  const std::string scratch = std::string(1, ScratchDriveLetter(job.drives)) + ":\\";
  std::vector<std::string> lines = {"@ECHO OFF", std::string(1, job.current_drive) + ":"};
  if (job.current_directory != "\\") lines.push_back("CD " + job.current_directory);
  std::string command = PercentsDoubled(job.program);
  if (!job.tail.empty()) {
    command += ' ';
    command += PercentsDoubled(job.tail);
  }
  // A CALL of a batch file from a batch file in DOSBox's COMMAND /C never
  // comes back; a COMMAND /C of its own runs it to its end and returns, with
  // the exit code 0 of COMMAND itself.
  lines.push_back(job.batch ? "COMMAND /C CALL " + command : command);
  // Each line with @, as the program's batch file may have turned echo on.
  const std::string variable(kCodeVariable);
  for (int code = 0; code <= 255; ++code)
    lines.push_back("@IF ERRORLEVEL " + std::to_string(code) + " SET " + variable + "=" +
                    std::to_string(code));
  lines.push_back("@ECHO %" + variable + "%> " + scratch + std::string(kStatusFile));
  std::string batch;
  for (const std::string& line : lines) batch += line + "\r\n";
  return batch;
}

int DosExitCode(std::string_view status_file) {
  int code = 0;
  size_t digits = 0;
  while (digits < status_file.size() && digits < 3 && status_file[digits] >= '0' &&
         status_file[digits] <= '9')
    code = code * 10 + (status_file[digits++] - '0');
  std::string_view rest = status_file.substr(digits);
  if (digits == 0 || code > 255 || (rest != "\r\n" && rest != "\n")) return -1;
  return code;
}

std::string DosboxConfig(bool headless) {
  std::string config =
      "# Written by caldern-comspec for one run of a DOS program.\n"
      "[sdl]\n"
      "fullscreen=false\n"
      "autolock=false\n"
      "[dosbox]\n"
      "machine=svga_s3\n"
      "[cpu]\n"
      "core=auto\n";
  // Headless, as fast as a fast PC, and always so: cycles=max throttles
  // itself by how busy the host looks, and on a busy one 1 MB of output took
  // ten seconds instead of under one.
  config += headless ? "cycles=fixed 100000\n" : "cycles=auto\n";
  config += "[mixer]\n";
  config += headless ? "nosound=true\n" : "nosound=false\n";
  config +=
      "[midi]\n"
      "mpu401=none\n"
      "mididevice=none\n"
      "[autoexec]\n";
  return config;
}

std::string OutputForTerminal(std::string_view dos_output) {
  std::string text;
  text.reserve(dos_output.size());
  size_t column = 0;
  for (size_t i = 0; i < dos_output.size(); ++i) {
    uint8_t byte = static_cast<uint8_t>(dos_output[i]);
    if (byte == '\r' || byte == '\n') {
      text += '\n';
      column = 0;
      if (byte == '\r' && i + 1 < dos_output.size() && dos_output[i + 1] == '\n') ++i;
    } else if (byte == '\t') {
      do text += ' ';
      while (++column % 8 != 0);
    } else {
      platform::cp437::AppendUtf8(platform::cp437::ToUnicode(byte), &text);
      ++column;
    }
  }
  return text;
}

}  // namespace comspec
