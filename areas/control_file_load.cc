// The one reading of filearea.ctl that every command starts from.
#include "areas/control_file_load.h"

#include "areas/settings.h"
#include "fileareas/bbs_layout.h"
#include "fileareas/whole_file.h"
#include "platform/dos/dos.h"
#include "settings/tool_parameters.h"

namespace areas {
namespace dos = platform::dos;

std::string ControlFilePath() {
  const std::string given = fileareas::BbsControlFile("filearea.ctl");
  std::string absolute;
  return dos::Normalise(given, &absolute) ? absolute : given;
}

int ReadUnderImportLock(const std::string& path, std::string* bytes) {
  // The import holds filearea.ctl's lock while it appends, so a file read
  // under it has whole blocks only. The lock is taken on a file of its own;
  // the bytes are read through another.
  dos::File locked;
  if (int error = dos::OpenForReading(path, &locked); error != dos::kOk) return error;
  int error = dos::LockFile(locked, true);
  if (error == dos::kOk) error = fileareas::ReadWholeFile(path, bytes);
  dos::Close(locked);
  return error;
}

bool LoadControlFile(Output* output, ControlFile* file) {
  const std::string path = ControlFilePath();
  std::string bytes;
  int error = ReadUnderImportLock(path, &bytes);
  if (error != dos::kOk) {
    output->err += "caldern-areas: " + NamedWithHostPath(path) +
                   " kann nicht gelesen werden (DOS-Fehler " + std::to_string(error) +
                   ").\n";
    return false;
  }
  *file = ReadControlFile(bytes, fileareas::CurrentBbsPlatform());
  return true;
}

}  // namespace areas
