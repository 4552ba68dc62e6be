// --help and --version of the three programs, run as a sysop runs them from
// a shell script: standard input not a terminal, nothing set up. Both answer
// on standard output with status 0 before any terminal check; an unknown
// option gives the usage on standard error and status 2; any other first
// argument is no option.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "tests/docs/child_process.h"

namespace docs_test {
namespace {

const char* const kPrograms[] = {"caldern", "caldinst", "caldern-comspec",
                                 "caldern-areas"};

TEST(ProgramOptions, HelpAndVersionNeedNoTerminal) {
  for (const std::string program : kPrograms) {
    SCOPED_TRACE(program);
    const std::string path = std::string(CALDERN_BIN_DIR) + "/" + program;

    const ChildResult help = RunChild({path, "--help", "ignored"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Aufruf: " + program + " ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("Handbuchseite: man " + program + "\n"), std::string::npos)
        << help.out;
    // Below the usage, what the program is for, then the two options.
    const size_t described = help.out.find("\n\n");
    EXPECT_NE(described, std::string::npos) << help.out;
    EXPECT_GT(help.out.find("  --help     diese Hilfe\n"), described + 2) << help.out;
    EXPECT_EQ(help.err, "");

    const ChildResult version = RunChild({path, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(std::regex_match(
        version.out, std::regex(program + " \\(Caldern\\) [0-9]+\\.[0-9]+\\.[0-9]+\n")))
        << version.out;
    EXPECT_EQ(version.err, "");

    for (const char* unknown : {"--hilfe", "--", "--help=1"}) {
      const ChildResult wrong = RunChild({path, unknown});
      EXPECT_EQ(wrong.status, 2) << unknown;
      EXPECT_EQ(wrong.out, "") << unknown;
      EXPECT_NE(wrong.err.find("Aufruf: " + program), std::string::npos) << unknown;
    }
  }
}

// A first argument that does not begin with "--" is no option: the screen
// programs go on to their terminal check (none here: status 1), and for
// caldern-comspec it is the command tail, so "--help" behind it is a word
// of the command.
TEST(ProgramOptions, OtherArgumentsAreNoOptions) {
  for (const char* program : {"caldern", "caldinst"}) {
    const ChildResult run =
        RunChild({std::string(CALDERN_BIN_DIR) + "/" + program, "-h"});
    EXPECT_EQ(run.status, 1) << program;
    EXPECT_NE(run.err.find("Kein Terminal"), std::string::npos) << program << run.err;
  }
  const ChildResult tail =
      RunChild({std::string(CALDERN_BIN_DIR) + "/caldern-comspec", "/C nirgends --help"});
  EXPECT_EQ(tail.status, 1);
  EXPECT_NE(tail.err.find("Programm nicht gefunden: nirgends"), std::string::npos)
      << tail.err;
}

}  // namespace
}  // namespace docs_test
