// DOS paths as the sysop types them, as parameter files hold them and as
// COMSPEC names them: normalised against the drives' current directories and
// resolved to host paths.
//
// The input is a series of paths, one a line; a line starting with "!"
// changes the directory to the rest of it first, so that relative paths meet
// other current directories.
//
// Properties: a normalised path is "X:\" and names that are never empty, "."
// or ".."; normalising it again changes nothing; it stays on the drive it
// named (or the current drive); a resolved host path never leaves its drive's
// root (no "." or ".." or empty name below it), and neither does the current
// directory after any change.
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"
#include "tests/fuzz/fuzz_support.h"

namespace {
namespace dos = platform::dos;

void CheckDosForm(std::string_view path, std::string_view absolute) {
  const std::string shown = fuzz::Shown(path) + " gave " + fuzz::Shown(absolute);
  FUZZ_REQUIRE(absolute.size() >= 3 && absolute[0] >= 'A' && absolute[0] <= 'Z' &&
                   absolute[1] == ':' && absolute[2] == '\\',
               "a normalised path begins with its drive and the root", shown);
  FUZZ_REQUIRE(absolute.find('/') == std::string_view::npos,
               "a normalised path holds backslashes only", shown);
  if (absolute.size() == 3) return;
  FUZZ_REQUIRE(absolute.back() != '\\', "only the root ends in a backslash", shown);
  size_t start = 3;
  while (start <= absolute.size()) {
    size_t end = absolute.find('\\', start);
    if (end == std::string_view::npos) end = absolute.size();
    const std::string_view name = absolute.substr(start, end - start);
    FUZZ_REQUIRE(!name.empty() && name != "." && name != "..",
                 "no empty, \".\" or \"..\" name is left", shown);
    start = end + 1;
  }
}

void CheckHostPath(char drive, std::string_view path, std::string_view host) {
  const std::string root = fuzz::Drives::Get().Root(drive);
  const std::string shown = fuzz::Shown(path) + " gave " + fuzz::Shown(host);
  FUZZ_REQUIRE(host.substr(0, root.size()) == root &&
                   (host.size() == root.size() || host[root.size()] == '/'),
               "a host path lies under its drive's root", shown);
  size_t start = root.size() + 1;
  while (start < host.size()) {
    size_t end = host.find('/', start);
    if (end == std::string_view::npos) end = host.size();
    const std::string_view name = host.substr(start, end - start);
    FUZZ_REQUIRE(!name.empty() && name != "." && name != "..",
                 "a host path climbs out by no name", shown);
    start = end + 1;
  }
}

void CheckPath(std::string_view path) {
  const char current = dos::CurrentDrive();
  std::string absolute;
  const bool named = dos::Normalise(path, &absolute);
  const bool drive_given = path.size() >= 2 && path[1] == ':';
  if (!named) {
    FUZZ_REQUIRE(drive_given, "only a named drive can be unknown", fuzz::Shown(path));
    return;
  }
  CheckDosForm(path, absolute);
  const char drive = drive_given ? static_cast<char>(path[0] & ~0x20) : current;
  FUZZ_REQUIRE(absolute[0] == drive, "a path stays on its drive", fuzz::Shown(path));
  std::string again;
  FUZZ_REQUIRE(dos::Normalise(absolute, &again) && again == absolute,
               "normalising twice changes nothing", fuzz::Shown(path));

  std::string host;
  if (dos::Resolve(path, &host) == dos::kOk) CheckHostPath(drive, path, host);
  if (dos::ResolveForCreate(path, &host) == dos::kOk) CheckHostPath(drive, path, host);
}

void ChangeAndCheck(std::string_view path) {
  dos::ChangeDirectory(path);
  const std::string current = dos::CurrentDirectory();
  CheckDosForm(path, current);
  CheckHostPath(current[0], path, dos::HostCurrentDirectory());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Drives& drives = fuzz::Drives::Get();
  // A small tree with case variants, laid once; every input starts at the
  // roots.
  static const bool laid = [&drives] {
    drives.MakeDirectory('C', "MAX/FILE/TOOLS");
    drives.MakeDirectory('C', "max/file");
    drives.MakeDirectory('C', "!MAXFILE/20");
    drives.WriteFile('C', "MAX/filearea.ctl", "Area 1\r\n");
    drives.MakeDirectory('F', "GAMES/DOS");
    drives.WriteFile('F', "GAMES/FILES.BBS", "");
    return true;
  }();
  (void)laid;
  drives.FreshTable();

  fuzz::Input input(data, size);
  for (int count = 0; !input.Empty() && count < 64; ++count) {
    const std::string line = input.Until('\n');
    if (!line.empty() && line[0] == '!')
      ChangeAndCheck(std::string_view(line).substr(1));
    else
      CheckPath(line);
  }
  return 0;
}
