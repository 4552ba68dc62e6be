#include "areas/settings.h"

#include "platform/dos/dos.h"
#include "platform/text/cp437.h"
#include "settings/tool_parameters.h"

namespace areas {
namespace dos = platform::dos;
using namespace platform::literals;

namespace {

// Only the first two characters count: C:CALDERN.PAR passes, while \MAX\CALDERN.PAR has no drive
// letter and goes on as a host name.
bool IsDosPath(const std::string& text) {
  return text.size() >= 2 && text[1] == ':' &&
         ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
}

}  // namespace

bool DosPathOfArgument(const std::string& argument, std::string* dos_path) {
  std::string cp437;
  if (!platform::cp437::FromUtf8(argument, &cp437)) return false;
  if (IsDosPath(cp437)) {
    *dos_path = cp437;
    return true;
  }
  // The host path is built from the argument as it was given; the CP437 form above serves only the
  // test for a drive letter and the DOS path returned there.
  std::string host = argument;
  if (host.empty() || host[0] != '/') {
    // The working directory is the start directory: the process never
    // changes it.
    std::string here = dos::HostCurrentDirectory();
    if (here.empty()) return false;
    if (here.back() != '/') here += '/';
    host = here + host;
  }
  return dos::DosPathOfHost(host, dos_path);
}

std::string NamedWithHostPath(const std::string& dos_path) {
  std::string named = dos::PlaceOf("", dos_path).substr(1);
  // The host path of a missing file is that of its name in the directory
  // that is there, as a create would take it.
  std::string host, shown;
  if ((dos::Resolve(dos_path, &host) == dos::kOk ||
       dos::ResolveForCreate(dos_path, &host) == dos::kOk) &&
      platform::cp437::FromUtf8(host, &shown))
    named += " (" + shown + ")";
  return named;
}

bool LoadSettings(const std::optional<std::string>& par_file, std::string* message) {
  std::string path = "CALDERN.PAR";
  if (par_file && !DosPathOfArgument(*par_file, &path)) {
    *message = *par_file + " liegt auf keinem Laufwerk von CALDERN_DRIVES."_cp;
    return false;
  }
  const int error = settings::ReadParameterFileIfReadable(path);
  if (error == dos::kFileNotFound || error == dos::kPathNotFound) {
    *message = NamedWithHostPath(path) +
               " nicht gefunden. caldern oder caldinst legen die Datei an."_cp;
    return false;
  }
  if (error != dos::kOk) {
    *message = NamedWithHostPath(path) + " kann nicht gelesen werden (DOS-Fehler "_cp +
               std::to_string(error) + ").";
    return false;
  }
  if (settings::ToolParameters().MaxDir.empty()) {
    *message = dos::PlaceOf("", path).substr(1) + " nennt kein Maximus-Verzeichnis."_cp;
    return false;
  }
  settings::TrustMaxDirDrive();  // the sysop's own tree: its links are followed
  return true;
}

}  // namespace areas
