// A fresh headless console and toolkit for every toolkit test, with the
// program's end turned into a ProgramEnded exception, and short readers of
// the screen for failure messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>

#include "platform/console/backend.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/process/program_end.h"
#include "tests/support/module_resets.h"
#include "tests/support/screen_cells.h"
#include "toolkit/mouse/mouse.h"
#include "toolkit/screen_stack.h"
#include "toolkit/start.h"

namespace toolkit_test {

namespace headless = platform::headless;

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::Start();
    test_support::ResetAllModules();
    platform::ThrowOnEnd();
  }
  void TearDown() override { platform::SetEndHook(nullptr); }
};

using test_support::AttributeRun;
using test_support::Glyphs;
using test_support::Repeated;

// The cursor as absolute column and row.
struct Position {
  int column, row;
  bool operator==(const Position&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const Position& p) {
  return out << "(" << p.column << ", " << p.row << ")";
}
inline Position AbsoluteCursor() {
  const platform::console::Rect w = platform::console::Window();
  return {w.left + platform::console::CursorColumn() - 1,
          w.top + platform::console::CursorRow() - 1};
}

// A backend that answers every wait for a key with ESC and keeps the screen
// as it stood at the last such wait: what a sysop sees in a box that waits.
class ScreenAtWait : public platform::console::Backend {
 public:
  ScreenAtWait() { platform::console::InstallBackend(this); }
  ~ScreenAtWait() override { platform::console::InstallBackend(nullptr); }
  void Present(const platform::console::Frame&, bool) override {}
  void Poll(bool) override {
    seen = platform::console::Video();
    ++waits;
    platform::console::QueueKeys("\x1b");
  }
  void Beep() override {}
  void Suspend() override {}
  void Resume() override {}
  void Shutdown() override {}

  std::string RowText(int row, int first, int last) const {
    std::string text;
    for (int column = first; column <= last; ++column)
      text.push_back(static_cast<char>(
          seen[static_cast<size_t>(((row - 1) * 80 + column - 1) * 2)]));
    return text;
  }

  platform::console::VideoBuffer seen{};
  int waits = 0;
};

}  // namespace toolkit_test
