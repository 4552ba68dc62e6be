// A set-up scene: drive C in a temporary tree, the headless console with
// the toolkit started as CALDERN starts it, the program's end turned into a
// ProgramEnded exception.
#pragma once

#include <gtest/gtest.h>

#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "platform/process/program_end.h"
#include "settings/tool_parameters.h"
#include "tests/support/drive_tree.h"
#include "tests/support/module_resets.h"
#include "tests/support/program_end_capture.h"
#include "toolkit/screen_stack.h"
#include "toolkit/start.h"

namespace setup_test {

using test_support::EndOf;

class SetupScene : public ::testing::Test {
 protected:
  SetupScene() : drives_("C") {
    platform::headless::Start();
    platform::ThrowOnEnd();
    test_support::ResetAllModules();
    toolkit::Start();
  }
  ~SetupScene() override { platform::SetEndHook(nullptr); }

  // The four answers and the ENTER after the "abgespeichert" line.
  static void Answer(std::string_view platform, std::string_view editor,
                     std::string_view max_dir, std::string_view list_dir) {
    for (std::string_view line :
         {platform, editor, max_dir, list_dir, std::string_view()})
      platform::headless::Line(line);
  }

  test_support::DriveTree drives_;
};

}  // namespace setup_test
