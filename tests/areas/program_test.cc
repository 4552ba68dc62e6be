// The built caldern-areas as a cron job or a pipe runs it: no terminal,
// standard input closed, standard output a pipe. Its statuses and where
// its words go.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/exec/program_options.h"
#include "tests/docs/child_process.h"
#include "tests/support/lock_waits.h"

namespace {

namespace fs = std::filesystem;

// A status of -1 with both texts empty means the pipes could not be made and no child ran.
struct Piped {
  int status = -1;
  std::string out;
  std::string err;
};

// Reads until end of file, which comes only once every write end of the pipe is closed, so callers
// close their own copy first. Takes over fd and closes it.
std::string Drain(int fd) {
  std::string text;
  char block[4096];
  for (ssize_t got; (got = read(fd, block, sizeof block)) > 0;) text.append(block, got);
  close(fd);
  return text;
}

// Forks, points the child's output at two pipes, and gives it the directory and CALDERN_DRIVES
// before the exec, so the test process keeps its own directory and environment.
Piped RunPiped(const std::vector<std::string>& arguments, const fs::path& directory,
               const std::string& drives) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {};
  const std::string program = std::string(CALDERN_BIN_DIR) + "/caldern-areas";
  pid_t child = fork();
  if (child == 0) {
    close(0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(out[0]);
    close(err[0]);
    // _exit skips the exit handlers and stdio buffers copied from the test process. 126 and 127
    // stay apart from the 0, 1 and 2 the cases expect.
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("CALDERN_DRIVES", drives.c_str(), 1);
    std::vector<char*> argv = {const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
      argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // With these write ends left open here, Drain would never see the end of the output.
  close(out[1]);
  close(err[1]);
  Piped result;
  // The output is read before waitpid because a child blocked on a full pipe would never exit.
  result.out = Drain(out[0]);
  result.err = Drain(err[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal gets 128 plus its number, as in a shell: signal 11 gives 139.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(AreasProgram, RunsWithoutATerminalAndGivesItsStatuses) {
  docs_test::ScratchDirectory scratch;
  const fs::path bbs = scratch.path() / "bbs";
  Write(bbs / "CALDERN.PAR", "DOS\nvi\nC:\\MAX\nC:\\CDFILES\n");
  // The misspelt keyword stands on the third line, hence the :3: in the finding below.
  Write(bbs / "MAX/filearea.ctl",
        "FileArea 1\n\tDesc\tDateien\n\tDownlod\tFile\\\nEnd FileArea\n");
  fs::create_directories(scratch.path() / "elsewhere");
  // C: is the only drive. The directory elsewhere lies beside bbs, not under it, so it has no DOS
  // path.
  const std::string drives = "C=" + bbs.string();
  const std::string finding =
      "C:\\MAX\\filearea.ctl:3: Unbekannte Anweisung \"Downlod\": Maximus 3 kennt sie "
      "nicht\n";

  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    fs::path directory;
    int status;
    std::string out;        // exactly, unless empty_out_ok
    std::string err_holds;  // a part of standard error ("" for none at all)
  };
  // The rows started in MAX have no CALDERN.PAR in their working directory; with --par the same
  // finding appears, since the parameter file names C:\MAX in full.
  const std::vector<Case> cases = {
      {"help", {"--help"}, bbs, 0, "", ""},
      {"version",
       {"--version"},
       bbs,
       0,
       std::string("caldern-areas (Caldern) ") + platform::ProgramVersion() + "\n",
       ""},
      {"no command", {}, bbs, 2, "", "Aufruf: caldern-areas check"},
      {"an unknown option",
       {"check", "--schnell"},
       bbs,
       2,
       "",
       "unbekannte Option --schnell"},
      {"a missing value", {"check", "--area"}, bbs, 2, "", "Wert fehlt bei --area"},
      {"an import without its options",
       {"import", "F:", "--first", "10"},
       bbs,
       2,
       "",
       "Aufruf:"},
      {"check with a finding", {"check"}, bbs, 1, finding, ""},
      {"check quiet", {"check", "--quiet"}, bbs, 1, "", ""},
      {"no CALDERN.PAR here",
       {"check"},
       bbs / "MAX",
       2,
       "",
       "C:\\MAX\\CALDERN.PAR (" + (bbs / "MAX" / "CALDERN.PAR").string() +
           ") nicht gefunden"},
      {"--par by its host path",
       {"check", "--par", (bbs / "CALDERN.PAR").string()},
       bbs / "MAX",
       1,
       finding,
       ""},
      {"--par on no drive",
       {"check", "--par", "../../elsewhere/CALDERN.PAR"},
       bbs / "MAX",
       2,
       "",
       "liegt auf keinem Laufwerk"},
      {"a working directory on no drive",
       {"check"},
       scratch.path() / "elsewhere",
       2,
       "",
       ""},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    const Piped run = RunPiped(entry.arguments, entry.directory, drives);
    EXPECT_EQ(run.status, entry.status);
    // The help text is compared by its beginning only: rfind with position 0 matches nowhere else.
    if (entry.name == std::string("help")) {
      EXPECT_EQ(run.out.rfind("Aufruf: caldern-areas check", 0), 0u) << run.out;
    } else {
      EXPECT_EQ(run.out, entry.out);
    }
    // Status 2 goes with words on standard error, while 0 and 1 must leave it empty. An empty
    // err_holds is found in any text, so the last row rests on its status and its empty output.
    if (entry.status == 2)
      EXPECT_NE(run.err.find(entry.err_holds), std::string::npos) << run.err;
    else
      EXPECT_EQ(run.err, "");
  }
}

// While an import holds filearea.ctl's lock it may be half-way through
// its blocks: check waits for the lock, and reads the file whole after it.
TEST(AreasProgram, CheckWaitsForTheImportsLock) {
  docs_test::ScratchDirectory scratch;
  const fs::path bbs = scratch.path() / "bbs";
  Write(bbs / "CALDERN.PAR", "DOS\nvi\nC:\\MAX\nC:\\CDFILES\n");
  Write(bbs / "MAX/filearea.ctl", "FileArea 1\n\tDesc\tDateien\n");
  // O_APPEND puts the later write behind the two lines already there.
  const int held = open((bbs / "MAX/filearea.ctl").c_str(), O_RDWR | O_APPEND);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const std::string program = std::string(CALDERN_BIN_DIR) + "/caldern-areas";
  const std::string drives = "C=" + bbs.string();
  pid_t child = fork();
  if (child == 0) {
    dup2(out[1], 1);
    close(out[0]);
    // A flock belongs to the open file that fork shares. If the child kept this copy, the parent's
    // close would not release the lock and check would wait on itself.
    close(held);
    if (chdir(bbs.c_str()) != 0) _exit(126);
    setenv("CALDERN_DRIVES", drives.c_str(), 1);
    execl(program.c_str(), program.c_str(), "check", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // EXPECT lets the test go on after a failure, so the lock is still released and the child
  // reaped.
  EXPECT_TRUE(test_support::AwaitLockWait(child)) << "check did not wait for the lock";
  int status = 0;
  // The import's last block, then its lock goes.
  ASSERT_EQ(write(held, "End FileArea\n", 13), 13);
  // This has to come before Drain: the child ends its output only after it has had the lock.
  close(held);
  const std::string text = Drain(out[0]);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Silence and status 0 show that check saw the area with its End FileArea, written only while it
  // was waiting.
  EXPECT_EQ(WEXITSTATUS(status), 0) << text;
  EXPECT_EQ(text, "");
}

}  // namespace
