// The import and the undo of caldern-areas ended from outside, end to end:
// two imports at once, each ended by SIGTERM, SIGINT, SIGHUP or SIGKILL at a
// random moment (the seed in the trace), an undo ended so, and output that
// cannot be written. After every end the BBS holds what
// import_invariants.h says, and undo then restores filearea.ctl byte for
// byte.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "tests/support/areas_child.h"
#include "tests/support/drive_tree.h"
#include "tests/support/import_invariants.h"

namespace {

using test_support::ImportStateFaults;
using test_support::ReadAll;
using test_support::StartChild;
using test_support::WaitForChild;

const std::string& kOld = test_support::kOneAreaCtl;

class ImportEndsE2e : public ::testing::Test {
 protected:
  ImportEndsE2e() {
    test_support::LayOneAreaBbs(tree_);
    tree_.MakeDirectory('C', "MAX/UPLOAD");
  }
  // Lists of about the size `bytes` in F:\D0 ... F:\D<n-1>.
  void LayCd(int lists, size_t bytes) {
    for (int i = 0; i < lists; ++i)
      test_support::LayDiscList(tree_, i, bytes, "Eine Datei der Liste ");
  }
  test_support::StartedChild Start(const std::vector<std::string>& arguments,
                                   int id = 0) {
    const std::string stem = tree_.Top() + "/run" + std::to_string(id);
    return StartChild(CALDERN_BIN_DIR "/caldern-areas", arguments,
                      tree_.HostPath('C', "MAX"), tree_.DrivesSpec(), stem + ".out",
                      stem + ".err");
  }
  static std::vector<std::string> Import(int first) {
    return {"import",   "f:", "--first",  std::to_string(first), "--info", "cd",
            "--access", "",   "--upload", "C:\\MAX\\UPLOAD\\"};
  }
  int Run(const std::vector<std::string>& arguments, std::string* out = nullptr) {
    const test_support::StartedChild child = Start(arguments, 9);
    const int status = WaitForChild(child);
    if (out != nullptr) *out = ReadAll(child.out_path) + ReadAll(child.err_path);
    return status;
  }
  // Every import taken back, last first: filearea.ctl is its old text.
  void UndoAll(const std::string& when) {
    for (int round = 0; round < 20 && tree_.Exists('C', "CDL/IMPORT.JNL"); ++round) {
      std::string said;
      ASSERT_EQ(Run({"undo"}), 0) << when << ": " << said;
    }
    EXPECT_EQ(tree_.ReadFile('C', "MAX/filearea.ctl"), kOld) << when;
    EXPECT_EQ(ImportStateFaults(tree_, kOld), "") << when;
  }

  test_support::DriveTree tree_{"CF"};
};

// Each scans into cdfiles.dat under its lock and makes its areas from its
// own scan: neither reads the other's, neither says it found no list.
TEST_F(ImportEndsE2e, TwoImportsAtOnceEachMakeTheirOwnAreas) {
  LayCd(3, 2000);
  for (int round = 0; round < 15; ++round) {
    SCOPED_TRACE(round);
    const auto first = Start(Import(10), 1);
    const auto second = Start(Import(20), 2);
    EXPECT_EQ(WaitForChild(first), 0) << ReadAll(first.err_path);
    EXPECT_EQ(WaitForChild(second), 0) << ReadAll(second.err_path);
    for (const auto& child : {first, second})
      EXPECT_EQ(ReadAll(child.out_path).find("Keine Dateiliste"), std::string::npos);
    const std::string ctl = tree_.ReadFile('C', "MAX/filearea.ctl");
    for (const char* area : {"Area 10\r", "Area 12\r", "Area 20\r", "Area 22\r"})
      EXPECT_NE(ctl.find(area), std::string::npos) << area;
    ASSERT_EQ(ImportStateFaults(tree_, kOld), "");
    ASSERT_NO_FATAL_FAILURE(UndoAll("round " + std::to_string(round)));
  }
}

std::string SignalName(const ::testing::TestParamInfo<int>& signal) {
  return sigabbrev_np(signal.param);
}

class ImportSignalE2e : public ImportEndsE2e,
                        public ::testing::WithParamInterface<int> {};

// Ended at a random moment: no area, or whole areas that the journal
// names and undo takes back. After SIGKILL the next run (check) finishes
// the record first and says so.
TEST_P(ImportSignalE2e, AnImportEndedAtAnyMomentLeavesWholeAreasOnly) {
  const int signal_number = GetParam();
  const unsigned seed = 1000u + static_cast<unsigned>(signal_number);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  LayCd(2, 2200 * 1024);
  int cut = 0;
  for (int round = 0; round < 12; ++round) {
    const std::string when = "round " + std::to_string(round);
    const auto import = Start(Import(20));
    usleep(std::uniform_int_distribution<int>(0, 12000)(random));
    kill(import.pid, signal_number);
    const int status = WaitForChild(import);
    if (signal_number == SIGKILL) {
      ASSERT_EQ(ImportStateFaults(tree_, kOld, true), "") << when;
      std::string said;
      Run({"check"}, &said);
      if (status == 128 + SIGKILL && said.find("aufgeräumt") != std::string::npos) ++cut;
    } else if (status == 128 + signal_number) {
      ++cut;
    }
    ASSERT_EQ(ImportStateFaults(tree_, kOld), "") << when << ", status " << status;
    ASSERT_NO_FATAL_FAILURE(UndoAll(when));
  }
  RecordProperty("imports_cut", cut);
}

INSTANTIATE_TEST_SUITE_P(EachSignal, ImportSignalE2e,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGKILL), SignalName);

class UndoSignalE2e : public ImportEndsE2e, public ::testing::WithParamInterface<int> {};

// Ended at a random moment, the undo leaves the import whole or gone, no
// temporary and no directory without its record (after SIGKILL once the
// next run has finished the undo it marked).
TEST_P(UndoSignalE2e, AnUndoEndedAtAnyMomentLeavesTheStateBeforeOrAfter) {
  const int signal_number = GetParam();
  const unsigned seed = 2000u + static_cast<unsigned>(signal_number);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  LayCd(6, 64 * 1024);
  for (int round = 0; round < 12; ++round) {
    const std::string when = "round " + std::to_string(round);
    ASSERT_EQ(Run(Import(20)), 0) << when;
    const std::string imported = tree_.ReadFile('C', "MAX/filearea.ctl");
    const auto undo = Start({"undo"});
    usleep(std::uniform_int_distribution<int>(0, 3000)(random));
    kill(undo.pid, signal_number);
    WaitForChild(undo);
    if (signal_number == SIGKILL) Run({"check", "--quiet"});
    ASSERT_EQ(ImportStateFaults(tree_, kOld), "") << when;
    const std::string now = tree_.ReadFile('C', "MAX/filearea.ctl");
    EXPECT_TRUE(now == kOld || now == imported) << when;
    ASSERT_NO_FATAL_FAILURE(UndoAll(when));
  }
}

INSTANTIATE_TEST_SUITE_P(EachSignal, UndoSignalE2e,
                         ::testing::Values(SIGTERM, SIGINT, SIGHUP, SIGKILL), SignalName);

// Output that is lost is a failure a cron job sees: status 2, in every
// command and option of caldern-areas and in the options of the other
// programs.
TEST_F(ImportEndsE2e, OutputThatCannotBeWrittenIsStatusTwo) {
  LayCd(2, 100);
  const std::vector<std::vector<std::string>> runs = {
      {CALDERN_BIN_DIR "/caldern-areas", "list"},
      {CALDERN_BIN_DIR "/caldern-areas", "list", "--tsv"},
      {CALDERN_BIN_DIR "/caldern-areas", "check"},
      {CALDERN_BIN_DIR "/caldern-areas", "import", "f:", "--first", "20", "--info", "cd",
       "--access", "", "--upload", "C:\\MAX\\UPLOAD\\", "--dry-run"},
      {CALDERN_BIN_DIR "/caldern-areas", "--help"},
      {CALDERN_BIN_DIR "/caldern-areas", "--version"},
      {CALDERN_BIN_DIR "/caldern-comspec", "--help"},
      {CALDERN_BIN_DIR "/caldern-comspec", "--version"},
      {CALDERN_BIN_DIR "/caldinst", "--help"},
      {CALDERN_BIN_DIR "/caldinst", "--version"},
      {CALDERN_BIN_DIR "/caldern", "--version"},
  };
  for (const auto& run : runs) {
    std::string line;
    for (const std::string& word : run) line += word + " ";
    SCOPED_TRACE(line);
    const std::string err = tree_.Top() + "/full.err";
    const auto child =
        StartChild(run[0], std::vector<std::string>(run.begin() + 1, run.end()),
                   tree_.HostPath('C', "MAX"), tree_.DrivesSpec(), "/dev/full", err);
    EXPECT_EQ(WaitForChild(child), 2);
    EXPECT_NE(ReadAll(err).find("Ausgabe kann nicht geschrieben werden"),
              std::string::npos)
        << ReadAll(err);
  }
  EXPECT_EQ(tree_.ReadFile('C', "MAX/filearea.ctl"), kOld) << "the dry run wrote";
}

}  // namespace
