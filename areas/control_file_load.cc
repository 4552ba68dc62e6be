// The one reading of filearea.ctl that every command starts from.
#include "areas/commands.h"
#include "areas/text_lines.h"
#include "fileareas/bbs_layout.h"
#include "platform/dos.h"
#include "shell/tool_parameters.h"

namespace areas {
namespace dos = platform::dos;

std::string ControlFilePath() {
  const std::string given = fileareas::BbsControlFile("filearea.ctl");
  std::string absolute;
  return dos::Normalise(given, &absolute) ? absolute : given;
}

HostKind Host() {
  return HostKindOf(shell::ToolParameters().Platform);
}

bool LoadControlFile(Output* output, ControlFile* file) {
  const std::string path = ControlFilePath();
  std::string bytes;
  if (int error = ReadWholeFile(path, &bytes); error != dos::kOk) {
    output->err += "caldern-areas: " + path + " kann nicht gelesen werden (DOS-Fehler " +
                   std::to_string(error) + ").\n";
    return false;
  }
  *file = ReadControlFile(bytes, Host());
  return true;
}

}  // namespace areas
