// caldern-areas: the file areas of a Maximus BBS checked, listed and
// imported from the shell, and an import taken back. No terminal mode and
// no question ever, so that it runs from cron and in pipes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "areas/run.h"
#include "platform/cp437.h"
#include "platform/program_end.h"

namespace {

// CP437 to the terminal's UTF-8. Line ends and tabs are the output's own;
// every other control byte of a name or value (a CR, an ESC) shows as its
// CP437 glyph, never raw.
void WriteAll(std::FILE* stream, const std::string& cp437) {
  std::string utf8;
  size_t start = 0;
  for (size_t at = 0; at <= cp437.size(); ++at) {
    if (at < cp437.size() && cp437[at] != '\n' && cp437[at] != '\t') continue;
    utf8 += platform::cp437::ToUtf8(std::string_view(cp437).substr(start, at - start));
    if (at < cp437.size()) utf8 += cp437[at];
    start = at + 1;
  }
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
  WriteAll(stdout, output.out);
  WriteAll(stderr, output.err);
  return status;
}
