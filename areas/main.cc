// caldern-areas: the file areas of a Maximus BBS checked, listed and
// imported from the shell, and an import taken back. No terminal mode and
// no question ever, so that it runs from cron and in pipes.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "areas/file_diff.h"
#include "areas/run.h"
#include "platform/exec/programs.h"
#include "platform/process/program_end.h"
#include "platform/process/signals.h"

namespace {

// False when the stream did not take it all (a full disk, a closed pipe).
bool WriteBytes(std::FILE* stream, const std::string& bytes) {
  const size_t put = std::fwrite(bytes.data(), 1, bytes.size(), stream);
  return std::fflush(stream) == 0 && put == bytes.size() && !std::ferror(stream);
}

bool WriteAll(std::FILE* stream, const std::string& cp437) {
  return WriteBytes(stream, areas::TerminalText(cp437));
}

}  // namespace

int main(int argc, char** argv) {
  // A fault of the disk met in the shared readers is a run-time error
  // there; here it is what cannot be read: its report, and status 2.
  platform::SetEndHook([](const platform::ProgramEnded& ended) {
    std::fprintf(stderr, "caldern-areas: %s\n", ended.report.c_str());
    std::fflush(stderr);
    std::_Exit(ended.report.empty() ? ended.status : 2);
  });
  // A termination signal ends the command at its next file call, with
  // what an import or undo was writing finished first.
  platform::signals::InstallHandlers();
  areas::Output output;
  const int status = areas::Run(std::vector<std::string>(argv + 1, argv + argc), &output);
  // A diff into a file or a pipe is for patch: the control file's own
  // bytes. Output that is lost is a failure a cron job must see.
  const bool diff_written = platform::programs::StandardOutputIsTerminal()
                                ? WriteAll(stdout, areas::DiffForTerminal(output.diff))
                                : WriteBytes(stdout, output.diff);
  const bool written = diff_written && WriteAll(stdout, output.out);
  if (!written)
    output.err += "caldern-areas: die Ausgabe kann nicht geschrieben werden (" +
                  std::string(std::strerror(errno)) + ").\n";
  const bool told = WriteAll(stderr, output.err);
  return written && told ? status : 2;
}
