#include "comspec/dosbox.h"

#include "platform/cp437.h"

namespace comspec {
namespace {

using namespace platform::literals;

// DOSBox's command parser takes a quote as the end of a quoted word and a
// line end as the end of the command; neither can be passed through.
bool Misreadable(std::string_view text) {
  return text.find_first_of("\"\r\n") != std::string_view::npos;
}

std::string Mount(char letter, std::string_view host_root) {
  return std::string("MOUNT ") + letter + " \"" + std::string(host_root) + "\"";
}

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
  char scratch = 0;
  if (job.headless) {
    scratch = ScratchDriveLetter(job.drives);
    if (scratch == 0) {
      *refusal = "Für die Ausgabe ist kein Laufwerksbuchstabe frei."_cp;
      return false;
    }
    if (Misreadable(job.scratch_root)) {
      *refusal = "Das Verzeichnis für die Ausgabe enthält ein Anführungszeichen."_cp;
      return false;
    }
    result.insert(result.end(), {"-c", Mount(scratch, job.scratch_root)});
  }
  if (Misreadable(job.current_directory) || Misreadable(job.command)) {
    *refusal =
        "DOSBox kann diese Befehlszeile nicht unverändert weitergeben (Anführungszeichen oder Zeilenumbruch)."_cp;
    return false;
  }
  result.insert(result.end(), {"-c", std::string(1, job.current_drive) + ":"});
  if (job.current_directory != "\\")
    result.insert(result.end(), {"-c", "CD " + job.current_directory});

  // A batch file run from DOSBox's start-up commands would only be queued
  // and its lines would escape the redirection; a COMMAND /C of its own runs
  // it to its end inside the one line.
  std::string line = job.batch ? "COMMAND /C CALL " + job.command : job.command;
  if (job.headless)
    line += std::string(" > ") + scratch + ":\\" + std::string(kOutputFile);
  result.insert(result.end(), {"-c", line, "-c", "EXIT"});
  *arguments = std::move(result);
  return true;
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
  config += headless ? "cycles=max\n" : "cycles=auto\n";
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
  for (size_t i = 0; i < dos_output.size(); ++i) {
    uint8_t byte = static_cast<uint8_t>(dos_output[i]);
    if (byte == 0x1A) break;
    if (byte == '\r') {
      text += '\n';
      if (i + 1 < dos_output.size() && dos_output[i + 1] == '\n') ++i;
    } else if (byte == '\n') {
      text += '\n';
    } else if (byte == '\t') {
      text += '\t';
    } else if (byte >= 0x20 && byte != 0x7F) {
      text += platform::cp437::ToUtf8(std::string_view(&dos_output[i], 1));
    }
  }
  return text;
}

}  // namespace comspec
