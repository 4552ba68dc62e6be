// The scene of the file-area scenario tests: drives C (the BBS, MaxDir
// C:\MAX with its UPLOAD directory, CdListDir C:\!MAXFILE) and F (a CD),
// the headless console with the main menu's interior as the current window,
// so that the tools' row 21 is screen row 22 from screen column 4, and
// program ends caught.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"
#include "tests/support/drive_tree.h"
#include "tests/support/module_resets.h"
#include "tests/support/program_end_capture.h"
#include "toolkit/windows.h"

namespace fileareas {

using test_support::EndOf;

class AreaScenario : public ::testing::Test {
 protected:
  // The tools' row 21 inside the menu's window (columns 2-79, rows 2-23).
  static constexpr int kScreenRow = 22;
  static constexpr int kScreenColumn = 4;

  AreaScenario() : drives_("CF") {
    test_support::ResetAllModules();
    StartConsole();
    platform::ThrowOnEnd();
    settings::ToolParameterSet& parameters = settings::ToolParameters();
    parameters.Platform = "DOS";
    parameters.EditorPath = "C:\\EDIT";
    parameters.MaxDir = "C:\\MAX";
    parameters.CdListDir = "C:\\!MAXFILE";
    drives_.MakeDirectory('C', "MAX");
    drives_.MakeDirectory('C', "!MAXFILE");
    // The upload directory the import's answers name.
    drives_.MakeDirectory('C', "MAX/UPLOAD");
  }
  ~AreaScenario() override {
    test_support::ResetAllModules();
    platform::SetEndHook(nullptr);
  }

  // A fresh headless console with the menu's interior as the window; also
  // after a program end, which gives the terminal back.
  static void StartConsole() {
    platform::headless::Start();
    toolkit::ResetWindows();
    toolkit::SetWindow(2, 2, 79, 23);
  }

  // The text at the start of a window row (window columns from 1).
  static std::string WindowRow(int row, size_t length) {
    return platform::headless::RowText(row + 1, 2, 1 + static_cast<int>(length));
  }

  // The tools' row as the sysop sees it, from its first column on.
  std::string PromptRow(size_t length) const {
    return platform::headless::RowText(kScreenRow, kScreenColumn,
                                       kScreenColumn + static_cast<int>(length) - 1);
  }

  std::string C(std::string_view relative) const {
    return drives_.ReadFile('C', relative);
  }

  test_support::DriveTree drives_;
};

}  // namespace fileareas
