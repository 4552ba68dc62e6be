// EntryFromArchive: caldern-areas describe NAME, the archive as its
// standard input (opened here by the DOS layer's rules), its output in a
// scratch file that goes at once.
#include "fileareas/archive_entry.h"

#include "fileareas/archive_names.h"
#include "platform/dos/dos.h"
#include "platform/exec/program_location.h"
#include "platform/exec/spawn.h"
#include "platform/text/cp437.h"

namespace fileareas {
namespace dos = platform::dos;
namespace exec = platform::exec;

namespace {

bool Helper(std::string* program) {
  if (exec::OwnDirectory(program)) {
    *program += "/caldern-areas";
    if (dos::IsRegularHostFile(*program)) return true;
  }
  return exec::FindOnPath("caldern-areas", program);
}

// The helper's output: the notice, then the entry's lines.
bool Run(const dos::File& source, std::string_view file_name, std::string* output) {
  exec::SpawnRequest request;
  if (!Helper(&request.program)) return false;
  std::string scratch;
  if (dos::MakeScratchDirectory("caldern-describe", &scratch) != dos::kOk) return false;
  request.arguments = {request.program, "describe", platform::cp437::ToUtf8(file_name)};
  request.output_file = scratch + "/entry";
  request.input_descriptor = source.fd;
  pid_t pid = 0;
  bool described = exec::Spawn(request, &pid) == 0 &&
                   exec::ExitStatusOf(exec::WaitFor(pid)) == 0 &&
                   dos::ReadHostFile(request.output_file, output) == dos::kOk;
  dos::RemoveHostTree(scratch);
  return described;
}

}  // namespace

ArchiveEntry EntryFromArchive(std::string_view source_path, std::string_view file_name) {
  if (!ArchiveLikeName(file_name)) return {};
  dos::File source;
  if (dos::OpenForReading(source_path, &source) != dos::kOk) return {};
  std::string utf8, text;
  if (!Run(source, file_name, &utf8) || !platform::cp437::FromUtf8(utf8, &text))
    return {};
  const size_t first_end = text.find('\n');
  if (first_end == std::string::npos || first_end + 1 >= text.size()) return {};
  ArchiveEntry entry;
  entry.notice = text.substr(0, first_end);
  // The lines as AppendBlock takes them, each ended by CR LF.
  for (size_t at = first_end + 1; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    entry.lines += text.substr(at, end - at) + "\r\n";
    at = end + 1;
  }
  return entry;
}

}  // namespace fileareas
