// A seeded soak of caldern-areas and the menu on one BBS: random imports
// (some with numbers that collide), undos, checks and uploads from the
// shell (caldern-areas add), one to three at a time, and now and then an
// upload or a download through the menu in a pseudo-terminal beside them, a
// fraction of all of them ended by SIGTERM, SIGINT, SIGHUP or SIGKILL at a
// random moment. After every step what import_invariants.h and
// upload_ledger.h say holds (after a SIGKILL once the next runs, a check and
// the killed upload or download done again, have finished what it left),
// the menu ended by a termination signal has put the terminal back, and
// every so often undo takes every import back to the old filearea.ctl,
// byte for byte. CALDERN_SOAK_SECONDS bounds the run (50 by default; make
// soak gives 600), CALDERN_SOAK_SEED repeats one; a failing run prints its
// seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/support/areas_child.h"
#include "tests/support/caldern_session.h"
#include "tests/support/drive_tree.h"
#include "tests/support/import_invariants.h"
#include "tests/support/pty_session.h"
#include "tests/support/upload_ledger.h"

namespace {

using test_support::ImportStateFaults;
using test_support::PtySession;
using test_support::ReadAll;
using test_support::StartChild;
using test_support::WaitForChild;

const std::string& kOld = test_support::kOneAreaCtl;

// Area 1's list before any upload, as the sysop keeps it.
const std::string kOldList = "ALT.ZIP   Aus alten Zeiten\r\nTOOL.ZIP   Ein Werkzeug\r\n";

// One run of the menu: an upload (choice C) of a source into area 1, or a
// download (choice B) of an uploaded file over its old copy in C:\DL,
// typed up to the last key (`last`: ENTER at the area, J at the question
// whether to replace); `signal` ends it when not 0.
struct MenuRun {
  bool upload = true;
  std::string name;
  int signal = 0;
  std::unique_ptr<PtySession> session;
  std::string last;
};

unsigned long FromEnvironment(const char* name, unsigned long otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoul(value, nullptr, 10)
                                            : otherwise;
}

class Soak : public ::testing::Test {
 protected:
  Soak() {
    test_support::LayOneAreaBbs(tree_);
    tree_.MakeDirectory('C', "MAX/UP");  // the imported areas' upload path
    // The menu runs FB after an upload.
    tree_.WriteFile('C', "MAX/FB.EXE", "#!/bin/sh\nexit 0\n");
    chmod(tree_.HostPath('C', "MAX/FB.EXE").c_str(), 0755);
    // Lists of every size a disc has, up to some that take a while to copy.
    const size_t sizes[] = {40, 3000, 128 * 1024, 900 * 1024, 2200 * 1024};
    for (int i = 0; i < 5; ++i) test_support::LayDiscList(tree_, i, sizes[i], "Liste ");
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

  // An upload from the shell, as the sysop types it.
  std::vector<std::string> AddArguments(const std::string& name) const {
    return {"add", "1", "C:\\SRC\\" + name, "--description", ledger_.Description(name)};
  }

  // Starts the menu and types the dialogue of the run up to its last key.
  void StartMenu(MenuRun* run) {
    run->session = std::make_unique<PtySession>(test_support::CaldernInMaxDir(tree_));
    PtySession& session = *run->session;
    ASSERT_TRUE(session.Started()) << session.StartError();
    ASSERT_TRUE(session.WaitForText("Ihre Eingabe")) << session.ScreenText();
    if (run->upload) {
      session.SendKeys("c");
      test_support::Answer(session, "Welches File kopieren", "C:\\SRC\\" + run->name);
      test_support::Answer(session, "Beschreib.:", ledger_.Description(run->name));
      ASSERT_TRUE(session.WaitForText("In welche Filearea")) << session.ScreenText();
      session.SendKeys("1");
      ASSERT_TRUE(session.WaitForText("(z.B.: 3 ) : 1")) << session.ScreenText();
      run->last = "\r";
    } else {
      session.SendKeys("b");
      test_support::Answer(session, "Welche AREA", "C:\\MAX\\FILE\\UP");
      test_support::Answer(session, "Welches File", run->name);
      test_support::Answer(session, "Wohin kopieren", "C:\\DL");
      ASSERT_TRUE(session.WaitForText("berschreiben (J/N)?")) << session.ScreenText();
      run->last = "J";
    }
  }

  // Waits for the end of a run after its last key. One ended by a
  // termination signal has the terminal as before; one left alone is back
  // at the menu with its copy made (*done) and ends by choice 0. A SIGINT
  // while the menu runs FB after an upload is FB's, as system() leaves
  // Ctrl+C to its child: the menu goes on then.
  void FinishMenu(MenuRun* run, const std::string& step, bool* done) {
    PtySession& session = *run->session;
    const std::string what =
        step + " menu " + (run->upload ? "upload " : "download ") + run->name + ":\n";
    auto back = [&session] { return session.RowContains(22, "Ihre Eingabe"); };
    const bool may_go_on = run->signal == 0 || (run->signal == SIGINT && run->upload);
    *done = false;
    if (may_go_on) {
      ASSERT_TRUE(session.WaitUntil([&] {
        return (run->signal != 0 && session.Exited()) || back();
      })) << what
          << session.ScreenText();
      *done = !session.Exited();
      if (*done) session.SendKeys("0");
    }
    ASSERT_TRUE(session.WaitForExit()) << what << session.ScreenText();
    if (*done) {
      EXPECT_TRUE(session.ExitedWith(0) || session.KilledBy(run->signal))
          << what << session.WaitStatus();
    } else {
      EXPECT_TRUE(session.KilledBy(run->signal)) << what << session.WaitStatus();
    }
    if (run->signal != SIGKILL) {
      std::string difference;
      EXPECT_TRUE(session.SettingsRestored(&difference)) << what << difference;
      EXPECT_FALSE(session.AltScreen()) << what << "still on the alternate screen";
      EXPECT_FALSE(session.MouseModesOn()) << what << "mouse reporting left on";
      EXPECT_TRUE(session.Screen().CursorVisible()) << what << "cursor left hidden";
    }
  }

  test_support::DriveTree tree_{"CF"};
  test_support::UploadLedger ledger_{tree_, "MAX/FILE/UP", kOldList};
};

TEST_F(Soak, RandomImportsUndosUploadsAndDownloadsEndedBySignalsKeepTheBbsWhole) {
  const unsigned long seed =
      FromEnvironment("CALDERN_SOAK_SEED", static_cast<unsigned long>(time(nullptr)));
  const auto bound = std::chrono::seconds(FromEnvironment("CALDERN_SOAK_SECONDS", 50));
  std::printf("soak seed %lu (CALDERN_SOAK_SEED=%lu repeats it)\n", seed, seed);
  SCOPED_TRACE("CALDERN_SOAK_SEED=" + std::to_string(seed));
  std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  auto chance = [&](int percent) { return pick(0, 99) < percent; };
  auto signal_or_none = [&](int percent) {
    const int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGKILL};
    return chance(percent) ? kSignals[pick(0, 3)] : 0;
  };
  // Sources of every size an upload has, up to some that take a while.
  auto source_size = [&]() -> size_t {
    const int kind = pick(0, 9);
    return kind < 6   ? pick(1, 8 * 1024)
           : kind < 9 ? pick(64 * 1024, 512 * 1024)
                      : pick(1024 * 1024, 2560 * 1024);
  };
  const int kFirst[] = {10, 20, 30, 20};  // the last one collides
  const auto start = std::chrono::steady_clock::now();
  int steps = 0, sent = 0, ended = 0, imported = 0, uploads = 0, menu_runs = 0;
  while (std::chrono::steady_clock::now() - start < bound) {
    ++steps;
    std::string step = "step " + std::to_string(steps) + ":";
    // Now and then the menu beside the shell's runs, typed up to its last
    // ENTER before they start.
    MenuRun menu;
    if (chance(5)) {
      menu.name = chance(50) ? ledger_.Downloadable(pick(0, 1 << 20)) : "";
      menu.upload = menu.name.empty();
      if (menu.upload)
        menu.name = ledger_.NewSource(source_size());
      else
        ledger_.PrepareDownload(menu.name);
      menu.signal = signal_or_none(35);
      step += std::string(" menu-") + (menu.upload ? "upload " : "download ") + menu.name;
      ASSERT_NO_FATAL_FAILURE(StartMenu(&menu)) << step;
      ++menu_runs;
    }
    std::vector<test_support::StartedChild> children;
    std::vector<int> signals;
    std::vector<std::string> added;  // the upload's name of each add, else ""
    std::vector<bool> importing;
    const int together = pick(1, 3);
    for (int i = 0; i < together; ++i) {
      std::vector<std::string> arguments;
      std::string name;
      const int kind = pick(0, 99);
      if (kind < 45) {
        const int first = kFirst[pick(0, 3)];
        arguments = {"import",   "f:", "--first",  std::to_string(first), "--info", "cd",
                     "--access", "",   "--upload", "C:\\MAX\\UP\\"};
        step += " import" + arguments[3];
      } else if (kind < 67) {
        arguments = {"undo"};
        step += " undo";
      } else if (kind < 75) {
        arguments = {"check", "--quiet"};
        step += " check";
      } else {
        name = ledger_.NewSource(source_size());
        arguments = AddArguments(name);
        step += " add " + name;
        ++uploads;
      }
      added.push_back(name);
      importing.push_back(arguments[0] == "import");
      children.push_back(Start(arguments, i));
      signals.push_back(signal_or_none(30));
    }
    if (menu.session) menu.session->SendKeys(menu.last);
    // Half the moments early, where a small upload or an undo still runs.
    usleep(chance(50) ? pick(0, 2000) : pick(0, 15000));
    bool killed = false;
    for (size_t i = 0; i < children.size(); ++i)
      if (signals[i] != 0) {
        kill(children[i].pid, signals[i]);
        ++sent;
        step.append(" ").append(sigabbrev_np(signals[i]));
        killed |= signals[i] == SIGKILL;
      }
    if (menu.signal != 0) {
      menu.session->Signal(menu.signal);
      ++sent;
      step.append(" menu ").append(sigabbrev_np(menu.signal));
      killed |= menu.signal == SIGKILL;
    }
    // What was ended by a SIGKILL in the middle of an upload or download is
    // done again once the step is over, as the sysop would.
    std::vector<std::string> again_added;
    for (size_t i = 0; i < children.size(); ++i) {
      const int status = WaitForChild(children[i]);
      ended += status >= 128;
      // A run that was not ended from outside ends in one of its own ways,
      // a refusal at most (a range that collides, nothing to take back, a
      // finding); an upload of a new name into an area that takes files is
      // made.
      if (signals[i] == 0) {
        EXPECT_LE(status, added[i].empty() ? 1 : 0)
            << step << ": " << ReadAll(children[i].err_path);
      }
      imported += importing[i] && status == 0;
      if (added[i].empty()) continue;
      ledger_.Touched(added[i]);
      if (status == 0) ledger_.Reported(added[i]);
      if (status == 128 + SIGKILL) again_added.push_back(added[i]);
    }
    if (menu.session) {
      bool done = false;
      ASSERT_NO_FATAL_FAILURE(FinishMenu(&menu, step, &done));
      ended += menu.session->WaitStatus() != 0;
      if (menu.upload) {
        ++uploads;
        ledger_.Touched(menu.name);
        if (done) ledger_.Reported(menu.name);
        if (menu.signal == SIGKILL) again_added.push_back(menu.name);
      } else if (done) {
        EXPECT_TRUE(ledger_.Downloaded(menu.name)) << step;
      }
    }
    ASSERT_EQ(ledger_.Faults(), "") << step;
    if (killed) {
      ASSERT_EQ(ImportStateFaults(tree_, kOld, true), "") << step;
      int status = 0;
      Run({"check", "--quiet"}, &status);
      for (const std::string& name : again_added) {
        const std::string said = Run(AddArguments(name), &status);
        // Refused only for a file the killed run had copied whole.
        ASSERT_TRUE(status == 0 ||
                    (status == 1 && tree_.Exists('C', "MAX/FILE/UP/" + name)))
            << step << ", add " << name << " again: " << said;
        ledger_.Touched(name);
        if (status == 0) ledger_.Reported(name);
      }
      if (!menu.upload && menu.signal == SIGKILL) {
        MenuRun again{false, menu.name, 0, nullptr, ""};
        ASSERT_NO_FATAL_FAILURE(StartMenu(&again)) << step;
        again.session->SendKeys(again.last);
        bool done = false;
        ASSERT_NO_FATAL_FAILURE(FinishMenu(&again, step + " again", &done));
        EXPECT_TRUE(done && ledger_.Downloaded(menu.name)) << step << ", download again";
      }
      ASSERT_EQ(ledger_.Faults(), "") << step << ", after the next runs";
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
    // The uploads' area cleared out when it grows large.
    if (ledger_.AreaBytes() > 48 * 1024 * 1024) ledger_.Empty();
  }
  RecordProperty("steps", steps);
  RecordProperty("signals_sent", sent);
  RecordProperty("ended_by_signals", ended);
  RecordProperty("imports_made", imported);
  RecordProperty("uploads", uploads);
  RecordProperty("menu_runs", menu_runs);
  std::printf(
      "soak: %d steps, %d signals sent, %d runs ended by a signal, %d imports made, %d "
      "uploads, %d menu runs\n",
      steps, sent, ended, imported, uploads, menu_runs);
  // A soak whose imports were all refused would hold its invariants for
  // nothing.
  EXPECT_GT(imported, 0) << "no import was made";
}

}  // namespace
