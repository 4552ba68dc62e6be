// caldern-areas: the file areas of a Maximus BBS checked, listed and
// imported from the shell, and an import taken back. No terminal mode and
// no question ever, so that it runs from cron and in pipes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "areas/file_diff.h"
#include "areas/run.h"
#include "platform/exec/programs.h"
#include "platform/process/program_end.h"

namespace {

void WriteAll(std::FILE* stream, const std::string& cp437) {
  const std::string utf8 = areas::TerminalText(cp437);
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
  std::fflush(stream);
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
  areas::Output output;
  const int status = areas::Run(std::vector<std::string>(argv + 1, argv + argc), &output);
  // A diff into a file or a pipe is for patch: the control file's own bytes.
  if (platform::programs::StandardOutputIsTerminal()) {
    WriteAll(stdout, areas::DiffForTerminal(output.diff));
  } else {
    std::fwrite(output.diff.data(), 1, output.diff.size(), stdout);
  }
  WriteAll(stdout, output.out);
  WriteAll(stderr, output.err);
  return status;
}
