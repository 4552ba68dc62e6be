#include "platform/exec/program_options.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The program's own lines, then the options and the manual page.
void WriteUsage(std::FILE* out, const char* program, const char* usage) {
  std::fprintf(out,
               "%s\n"
               "  --help     diese Hilfe\n"
               "  --version  Name und Version\n"
               "\n"
               "Mehr in der Handbuchseite: man %s\n",
               usage, program);
}

}  // namespace

const char* ProgramVersion() {
  return CALDERN_VERSION;
}

void HandleProgramOptions(int argc, char** argv, const char* program, const char* usage) {
  if (argc < 2 || std::strncmp(argv[1], "--", 2) != 0) return;
  // stdio, not iostream, as before the terminal is set up: the stream
  // library's locale set-up would be most of the statically linked program.
  if (std::strcmp(argv[1], "--help") == 0) {
    WriteUsage(stdout, program, usage);
  } else if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s (Caldern) %s\n", program, ProgramVersion());
  } else {
    std::fprintf(stderr, "%s: unbekannte Option %s\n", program, argv[1]);
    WriteUsage(stderr, program, usage);
    std::exit(2);
  }
  // A closed or full standard output is a failure the caller can see:
  // status 2, told on standard error while that can still be written.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) std::exit(0);
  const int lost = errno;
  std::fprintf(stderr, "%s: die Ausgabe kann nicht geschrieben werden (%s).\n", program,
               std::strerror(lost));
  std::exit(2);
}

}  // namespace platform
