// The scene of the reliability tests: a BBS on drive C (MaxDir C:\MAX,
// CdListDir C:\!MAXFILE), a CD on drive F and a floppy on drive A, the
// headless console, CALDERN or CALDINST run whole from their start-up, and
// program ends caught. COMSPEC names /bin/true, so SILT, FB and the editor
// start and end at once.
//
// Files are tracked by what they may hold after any way out: a file the
// program replaces is whole, old or new; a list the program appends lines
// to holds whole lines; filearea.ctl holds whole area blocks.
#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "installer/caldinst.h"
#include "platform/console/backend.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"
#include "shell/caldern.h"
#include "tests/support/drive_tree.h"
#include "tests/support/module_resets.h"
#include "toolkit/screen_stack.h"

namespace reliability {
namespace fs = std::filesystem;

// How a run ended.
struct Outcome {
  enum Kind { kEnded, kRuntimeError, kWaiting } kind = kEnded;
  int status = 0;
  std::string report;  // the run-time error line
};
inline std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::kEnded:
      return out << "ended with status " << outcome.status;
    case Outcome::kRuntimeError:
      return out << "ended with status " << outcome.status << ": " << outcome.report;
    case Outcome::kWaiting:
      return out << "still waiting for input";
  }
  return out;
}

// A run-time error report as the DOS program wrote it: "Runtime error N at
// PLACE" with N the exit status; for a file or directory failure N is a DOS
// error number (never a raw errno) and PLACE an operation and its DOS path,
// for a typed number that is none 106 (201 out of range) and PLACE the prompt.
inline void ExpectSoundReport(const Outcome& outcome, const std::string& when) {
  if (outcome.kind != Outcome::kRuntimeError) return;
  static const std::regex kReport(R"(Runtime error (\d+) at (.+))");
  static const std::regex kFilePlace(R"([A-Za-z ]+ [A-Z]:\\.*)");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(outcome.report, match, kReport))
      << when << ": " << outcome;
  const int code = std::stoi(match[1]);
  EXPECT_EQ(code, outcome.status) << when;
  if (code == 106 || code == 201) return;
  EXPECT_TRUE(std::regex_match(match[2].str(), kFilePlace)) << when << ": " << outcome;
  EXPECT_TRUE(code == 2 || code == 3 || code == 4 || code == 5 || code == 6 ||
              code == 15 || code == 100 || code == 101)
      << when << ": " << outcome;
}

// What a tracked file may hold.
enum class Shape {
  kWhole,       // what it held before, or what a run without faults leaves
  kLines,       // what it held before and whole lines of what the run adds
  kBlocks,      // what it held before and whole area blocks of what the run adds
  kParameters,  // what it held before, or four lines each ended by CR LF
};

struct Tracked {
  char drive;
  std::string path;  // below the drive's root, '/' between names
  Shape shape;
  std::optional<std::string> before;  // nullopt: not there before the run
  std::optional<std::string> after;   // as a run without faults leaves it
  std::vector<std::string> also;      // other contents a whole file may have
};

// What a run added to a list or to filearea.ctl: whole lines, or whole
// area blocks of nine lines from "Area N" to "End Area" and an empty line
// (a block after a last line without line end begins with CR LF).
inline void ExpectWholeUnits(const std::string& added, Shape shape,
                             const std::string& what) {
  if (added.empty()) return;
  if (shape == Shape::kLines) {
    EXPECT_EQ(added.substr(added.size() - std::min<size_t>(2, added.size())), "\r\n")
        << what << " ends in the middle of a line";
    return;
  }
  static const std::regex kBlocks(
      R"(((\r\n)?Area -?\d+\r\n {9}FileAccess {6}[^\r\n]*\r\n\r\n)"
      R"( {9}FileInfo {8}[^\r\n]*\r\n {9}FileList {8}[^\r\n]*\r\n)"
      R"( {9}Download {8}[^\r\n]*\r\n {9}Upload {10}[^\r\n]*\r\nEnd Area\r\n\r\n)+)");
  EXPECT_TRUE(std::regex_match(added, kBlocks))
      << what << " holds no whole area blocks:\n"
      << added;
}

// An area 5 whose Download names FILE\TOOLS\ below MaxDir.
inline constexpr std::string_view kFileAreaCtl =
    "; Maximus file areas\r\n"
    "Area 5\r\n"
    "         FileAccess      NORMAL\r\n"
    "\r\n"
    "         FileInfo        Werkzeuge\r\n"
    "         Download        FILE\\TOOLS\\\r\n"
    "End Area\r\n"
    "\r\n";
inline constexpr std::string_view kParameterFile =
    "DOS\r\nC:\\EDIT\r\nC:\\MAX\r\nC:\\!MAXFILE\r\n";

// Stands in front of the headless backend and calls `arm` when the program
// first waits for input (the menu, after the start-up has read its files),
// so that a fault can be aimed at what an action does.
class ArmingBackend : public platform::console::Backend {
 public:
  ArmingBackend(platform::console::Backend* inner, std::function<void()> arm)
      : inner_(inner), arm_(std::move(arm)) {}
  void Present(const platform::console::Frame& frame, bool forced) override {
    inner_->Present(frame, forced);
  }
  void Poll(bool block) override {
    if (arm_) std::exchange(arm_, nullptr)();
    inner_->Poll(block);
  }
  void Beep() override { inner_->Beep(); }
  void Delay(int milliseconds) override { inner_->Delay(milliseconds); }
  void Suspend() override { inner_->Suspend(); }
  void Resume() override { inner_->Resume(); }
  void Shutdown() override { inner_->Shutdown(); }

 private:
  platform::console::Backend* inner_;
  std::function<void()> arm_;
};

// The sysop's answers of one action, from the menu's key on (the scene's
// BBS, CD and floppy); each answer is one line. The import's last ENTER
// ends its summary.
inline void ImportAnswers() {
  platform::headless::Keys("A");
  for (const char* answer : {"F", "20", "cd1", "", "C:\\MAX\\UPLOAD\\", ""})
    platform::headless::Line(answer);
}
inline void UploadAnswers() {
  platform::headless::Keys("C");
  for (const char* answer : {"f:\\upload.zip", "Neu hochgeladen", "5"})
    platform::headless::Line(answer);
}
inline void DownloadAnswers() {
  platform::headless::Keys("B");
  for (const char* answer : {"C:\\MAX\\FILE\\TOOLS", "TOOL.ZIP", "A:"})
    platform::headless::Line(answer);
}
// The set-up screen's four answers and the ENTER that has them saved.
inline void SetupAnswers() {
  for (const char* answer : {"dos", "C:\\EDIT", "c:\\max", "c:\\!maxfile", ""})
    platform::headless::Line(answer);
}

class Scene : public ::testing::Test {
 protected:
  Scene() : drives_("CFA") {
    platform::headless::Start();
    platform::ThrowOnEnd();
    test_support::ResetAllModules();
    if (const char* old = getenv("COMSPEC")) old_comspec_ = old;
    setenv("COMSPEC", "/bin/true", 1);
  }
  ~Scene() override {
    platform::dos::ClearFaults();
    test_support::ResetAllModules();
    platform::SetEndHook(nullptr);
    if (old_comspec_)
      setenv("COMSPEC", old_comspec_->c_str(), 1);
    else
      unsetenv("COMSPEC");
  }

  void LayBbs(bool with_parameter_file = true) {
    drives_.MakeDirectory('C', "MAX/FILE/TOOLS");
    drives_.MakeDirectory('C', "MAX/UPLOAD");
    drives_.MakeDirectory('C', "!MAXFILE");
    drives_.WriteFile('C', "MAX/filearea.ctl", std::string(kFileAreaCtl));
    drives_.WriteFile('C', "MAX/FILE/TOOLS/FILES.BBS", "TOOL.ZIP   Ein Werkzeug\r\n");
    drives_.WriteFile('C', "MAX/FILE/TOOLS/TOOL.ZIP", std::string(3000, 'T'));
    if (with_parameter_file)
      drives_.WriteFile('C', "MAX/CALDERN.PAR", std::string(kParameterFile));
  }
  void LayCd() {
    drives_.WriteFile('F', "FILES.BBS", "ALLES.ZIP   Alles\r\n");
    drives_.WriteFile('F', "GAMES/FILES.BBS", std::string(1500, 'g') + "\r\n");
    drives_.WriteFile('F', "GAMES/DOS/FILES.BBS", "DOOM.ZIP   Ein Spiel\r\n");
    drives_.WriteFile('F', "UPLOAD.ZIP", std::string(2500, 'u'));
  }

  // CALDERN from its start-up, started in MaxDir, until it ends; `script`
  // lays the keys (platform::headless) on the fresh console.
  Outcome RunCaldern(const std::function<void()>& script) {
    return Run("C:\\MAX", toolkit::kCaldernHeapBytes, script,
               [] { shell::RunCaldern(); });
  }
  // CALDINST the same way, started in C:\DELIVER.
  Outcome RunCaldinst(const std::function<void()>& script) {
    return Run("C:\\DELIVER", toolkit::kScreenStackLimit * toolkit::kScreenBytes, script,
               [] { installer::RunCaldinst(); });
  }

  void Track(char drive, std::string path, Shape shape,
             std::vector<std::string> also = {}) {
    tracked_.push_back({drive, path, shape, Contents(drive, path), std::nullopt, also});
  }
  void TakeBaseline() {
    for (Tracked& file : tracked_) file.after = Contents(file.drive, file.path);
  }
  bool FilesAsBaseline() const {
    for (const Tracked& file : tracked_)
      if (Contents(file.drive, file.path) != file.after) return false;
    return true;
  }
  // Lays the tracked files back as they were before the run, and takes away
  // what the run made beside them (the area directories of an import).
  void Restore(const std::vector<std::string>& made_directories = {}) {
    for (const std::string& directory : made_directories) {
      std::error_code ignored;
      fs::remove_all(drives_.HostPath('C', directory), ignored);
    }
    for (const Tracked& file : tracked_) {
      const std::string host = drives_.HostPath(file.drive, file.path);
      if (file.before)
        drives_.WriteFile(file.drive, file.path, *file.before);
      else
        fs::remove(host);
    }
  }

  void ExpectFilesSound(const std::string& when) {
    for (const Tracked& file : tracked_) {
      const std::optional<std::string> now = Contents(file.drive, file.path);
      const std::string name = std::string(1, file.drive) + ":" + file.path;
      if (now == file.before || now == file.after) continue;
      ASSERT_TRUE(now.has_value()) << when << ": " << name << " is gone";
      if (file.shape == Shape::kParameters) {
        // Written anew by a set-up that the run took for a missing file.
        static const std::regex kFourLines("([^\r\n\x1A]*\r\n){4}");
        EXPECT_TRUE(std::regex_match(*now, kFourLines))
            << when << ": " << name << " is no whole parameter file: " << *now;
        continue;
      }
      if (file.shape == Shape::kWhole) {
        // A whole copy of another of the allowed sources (an import whose
        // scan skipped a directory numbers the later lists anew).
        EXPECT_NE(std::find(file.also.begin(), file.also.end(), *now), file.also.end())
            << when << ": " << name << " is no whole file";
        continue;
      }
      const std::string before = file.before.value_or("");
      ASSERT_EQ(now->compare(0, before.size(), before), 0)
          << when << ": " << name << " lost what it held";
      ExpectWholeUnits(now->substr(before.size()), file.shape, when + ": " + name);
    }
    for (const auto& entry : fs::recursive_directory_iterator(drives_.Top()))
      EXPECT_EQ(entry.path().filename().string().find(".~"), std::string::npos)
          << when << ": a temporary file is left: " << entry.path();
  }

  std::optional<std::string> Contents(char drive, const std::string& path) const {
    if (!fs::is_regular_file(drives_.HostPath(drive, path))) return std::nullopt;
    return drives_.ReadFile(drive, path);
  }

  test_support::DriveTree drives_;
  std::vector<Tracked> tracked_;
  // Called once the drives are set up, right before the program starts:
  // where a test injects its faults.
  std::function<void()> arm_;
  // Called when the program first waits for input.
  std::function<void()> arm_at_menu_;

 private:
  Outcome Run(const char* start, size_t heap_bytes, const std::function<void()>& script,
              const std::function<void()>& program) {
    platform::headless::Start();
    script();
    test_support::ResetAllModules(heap_bytes);
    platform::dos::Reset();
    std::string error;
    EXPECT_TRUE(platform::dos::ConfigureDrives(drives_.DrivesSpec(), &error)) << error;
    EXPECT_EQ(platform::dos::ChangeDirectory(start), 0);
    if (arm_) arm_();
    platform::console::Backend* headless_backend = platform::console::CurrentBackend();
    ArmingBackend arming(headless_backend, arm_at_menu_);
    if (arm_at_menu_) platform::console::InstallBackend(&arming);
    Outcome outcome;
    try {
      program();
    } catch (const platform::ProgramEnded& ended) {
      outcome = {ended.report.empty() ? Outcome::kEnded : Outcome::kRuntimeError,
                 ended.status, ended.report};
    } catch (const platform::headless::HeadlessInputExhausted&) {
      outcome.kind = Outcome::kWaiting;
    }
    platform::console::InstallBackend(headless_backend);
    return outcome;
  }

  std::optional<std::string> old_comspec_;
};

}  // namespace reliability
