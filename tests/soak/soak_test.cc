// A seeded soak of caldern-areas on one BBS: random imports (some with
// numbers that collide), undos and checks, one to three at a time, a
// fraction of them ended by SIGTERM, SIGINT, SIGHUP or SIGKILL at a random
// moment. After every step what import_invariants.h says holds (after a
// SIGKILL once the next run, a check, has finished what it left), and
// every so often undo takes every import back to the old filearea.ctl,
// byte for byte. CALDERN_SOAK_SECONDS bounds the run (50 by default; make
// soak gives 600), CALDERN_SOAK_SEED repeats one; a failing run prints its
// seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

const std::string kOld =
    "; Dateibereiche der Box\r\n"
    "Area 1\r\n"
    "    FileInfo  Uploads\r\n"
    "    Download  C:\\MAX\\FILE\\UP\\\r\n"
    "End Area\r\n";

unsigned long FromEnvironment(const char* name, unsigned long otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoul(value, nullptr, 10)
                                            : otherwise;
}

class Soak : public ::testing::Test {
 protected:
  Soak() {
    tree_.WriteFile('C', "MAX/CALDERN.PAR", "DOS\r\nC:\\EDIT\r\nC:\\MAX\r\nC:\\CDL\r\n");
    tree_.WriteFile('C', "MAX/filearea.ctl", kOld);
    tree_.MakeDirectory('C', "CDL");
    // Lists of every size a disc has, up to some that take a while to copy.
    const size_t sizes[] = {40, 3000, 128 * 1024, 900 * 1024, 2200 * 1024};
    for (int i = 0; i < 5; ++i) {
      std::string text;
      for (int line = 0; text.size() < sizes[i]; ++line)
        text +=
            "DATEI" + std::to_string(line) + ".ZIP  Liste " + std::to_string(i) + "\r\n";
      tree_.WriteFile(
          'F', std::string("D").append(std::to_string(i)).append("/FILES.BBS"), text);
    }
  }

  test_support::StartedChild Start(const std::vector<std::string>& arguments, int id) {
    const std::string stem = tree_.Top() + "/run" + std::to_string(id);
    return StartChild(CALDERN_BIN_DIR "/caldern-areas", arguments,
                      tree_.HostPath('C', "MAX"), tree_.DrivesSpec(), stem + ".out",
                      stem + ".err");
  }
  std::string Run(const std::vector<std::string>& arguments, int* status) {
    const auto child = Start(arguments, 9);
    *status = WaitForChild(child);
    return ReadAll(child.out_path) + ReadAll(child.err_path);
  }

  test_support::DriveTree tree_{"CF"};
};

TEST_F(Soak, RandomImportsAndUndosEndedBySignalsKeepTheBbsWhole) {
  const unsigned long seed =
      FromEnvironment("CALDERN_SOAK_SEED", static_cast<unsigned long>(time(nullptr)));
  const auto bound = std::chrono::seconds(FromEnvironment("CALDERN_SOAK_SECONDS", 50));
  std::printf("soak seed %lu (CALDERN_SOAK_SEED=%lu repeats it)\n", seed, seed);
  SCOPED_TRACE("CALDERN_SOAK_SEED=" + std::to_string(seed));
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  auto chance = [&](int percent) {
    return std::uniform_int_distribution<int>(0, 99)(random) < percent;
  };
  const int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGKILL};
  const int kFirst[] = {10, 20, 30, 20};  // the last one collides
  const auto start = std::chrono::steady_clock::now();
  int steps = 0, ended = 0;
  while (std::chrono::steady_clock::now() - start < bound) {
    ++steps;
    std::string step = "step " + std::to_string(steps) + ":";
    std::vector<test_support::StartedChild> children;
    std::vector<int> signals;
    const int together = std::uniform_int_distribution<int>(1, 3)(random);
    for (int i = 0; i < together; ++i) {
      std::vector<std::string> arguments;
      const int kind = std::uniform_int_distribution<int>(0, 9)(random);
      if (kind < 6) {
        const int first = kFirst[std::uniform_int_distribution<int>(0, 3)(random)];
        arguments = {"import",   "f:", "--first",  std::to_string(first), "--info", "cd",
                     "--access", "",   "--upload", "C:\\MAX\\UP\\"};
      } else if (kind < 9) {
        arguments = {"undo"};
      } else {
        arguments = {"check", "--quiet"};
      }
      step += " " + arguments[0] + (arguments.size() > 4 ? arguments[3] : "");
      children.push_back(Start(arguments, i));
      signals.push_back(
          chance(30) ? kSignals[std::uniform_int_distribution<int>(0, 3)(random)] : 0);
    }
    usleep(std::uniform_int_distribution<int>(0, 15000)(random));
    bool killed = false;
    for (size_t i = 0; i < children.size(); ++i)
      if (signals[i] != 0) {
        kill(children[i].pid, signals[i]);
        step.append(" ").append(sigabbrev_np(signals[i]));
        killed |= signals[i] == SIGKILL;
      }
    for (size_t i = 0; i < children.size(); ++i) {
      const int status = WaitForChild(children[i]);
      ended += status >= 128;
      // A run that was not ended from outside ends in one of its own ways.
      if (signals[i] == 0) {
        EXPECT_LE(status, 2) << step << ": " << ReadAll(children[i].err_path);
      }
    }
    if (killed) {
      ASSERT_EQ(ImportStateFaults(tree_, kOld, true), "") << step;
      int status = 0;
      Run({"check", "--quiet"}, &status);
    }
    ASSERT_EQ(ImportStateFaults(tree_, kOld), "") << step;
    // Every so often, and when the journal grows long, everything back.
    if (chance(10) || ReadAll(tree_.HostPath('C', "CDL/IMPORT.JNL")).size() > 40000) {
      for (int round = 0; round < 30 && tree_.Exists('C', "CDL/IMPORT.JNL"); ++round) {
        int status = 0;
        const std::string said = Run({"undo"}, &status);
        ASSERT_EQ(status, 0) << step << ", undo: " << said;
      }
      ASSERT_EQ(tree_.ReadFile('C', "MAX/filearea.ctl"), kOld) << step;
      ASSERT_EQ(ImportStateFaults(tree_, kOld), "") << step;
    }
  }
  RecordProperty("steps", steps);
  RecordProperty("ended_by_signals", ended);
  std::printf("soak: %d steps, %d runs ended by a signal\n", steps, ended);
}

}  // namespace
