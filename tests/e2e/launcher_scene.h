// The scene of the launcher's end-to-end tests: a BBS drive tree with
// CALDERN.PAR in C:\MAX, caldern-comspec as COMSPEC, and CALDERN started
// there in a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/drive_tree.h"
#include "tests/support/pty_session.h"

namespace launcher_e2e {

class LauncherScene : public ::testing::Test {
 protected:
  LauncherScene() {
    tree_.MakeDirectory('C', "CDL");
    WriteParameters("DOS");
  }

  void WriteParameters(const std::string& platform_name) {
    tree_.WriteFile('C', "MAX/CALDERN.PAR",
                    platform_name + "\r\nC:\\TOOLS\\EDIT\r\nC:\\MAX\r\nC:\\CDL\r\n");
  }

  void WriteScript(const std::string& relative, const std::string& text) {
    tree_.WriteFile('C', relative, text);
    chmod(tree_.HostPath('C', relative).c_str(), 0755);
  }

  // A file the stand-in programs write, outside the drives.
  std::string LogPath(const std::string& name) const { return tree_.Top() + "/" + name; }
  std::string Log(const std::string& name) const {
    std::ifstream in(LogPath(name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
  }

  // `extra` is set on top; a variable named in `unset` (COMSPEC too) is
  // left out of the program's environment.
  void Start(std::vector<std::pair<std::string, std::string>> extra = {},
             std::vector<std::string> unset = {}) {
    test_support::PtyOptions options;
    options.program = std::string(CALDERN_BIN_DIR) + "/caldern";
    options.environment = {
        {"CALDERN_DRIVES", tree_.DrivesSpec()},
        {"COMSPEC", std::string(CALDERN_BIN_DIR) + "/caldern-comspec"}};
    options.environment.insert(options.environment.end(), extra.begin(), extra.end());
    options.unset = {"DISPLAY", "WAYLAND_DISPLAY", "CALDERN_DOSBOX", "NO_COLOR"};
    for (const std::string& name : unset) {
      std::erase_if(options.environment,
                    [&](const auto& entry) { return entry.first == name; });
      options.unset.push_back(name);
    }
    options.directory = tree_.HostPath('C', "MAX");
    session_ = std::make_unique<test_support::PtySession>(options);
    ASSERT_TRUE(session_->Started()) << session_->StartError();
    ASSERT_TRUE(session_->WaitForText("Ihre Eingabe")) << session_->ScreenText();
  }

  // The menu back on the alternate screen, drawn whole.
  bool MenuBack() {
    return session_->WaitUntil([this] {
      return session_->AltScreen() && session_->RowContains(9, "1 - Menus ändern") &&
             session_->RowContains(13, "0 - ABBRUCH") &&
             session_->RowContains(22, "Ihre Eingabe");
    });
  }

  void EndWithZero() {
    session_->SendKeys("0");
    ASSERT_TRUE(session_->WaitForExit()) << session_->ScreenText();
    EXPECT_TRUE(session_->ExitedWith(0));
    std::string difference;
    EXPECT_TRUE(session_->SettingsRestored(&difference)) << difference;
  }

  test_support::DriveTree tree_{"C"};
  std::unique_ptr<test_support::PtySession> session_;
};

}  // namespace launcher_e2e
