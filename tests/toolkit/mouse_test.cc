// The mouse layer over the driver stand-in: positions and the left button
// as the menu reads them, and the shared register set.
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/console/mouse_driver.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/mouse/mouse.h"

namespace toolkit_test {
namespace {

namespace console = platform::console;
namespace driver = platform::mouse_driver;

using MouseTest = ToolkitTest;

// Moves the pointer as a terminal report would and lets the console apply it.
void Report(int column, int row, int buttons) {
  console::QueueMouse({column, row, buttons});
  console::KeyPressed();
}

TEST_F(MouseTest, PositionsAreTheTopLeftPixelOfTheCellUnderThePointer) {
  struct Case {
    int column, row;
    uint16_t x, y;
  } cases[] = {
      {1, 1, 0, 0},     {5, 9, 32, 64},     {52, 13, 408, 96},
      {5, 20, 32, 152}, {80, 25, 632, 192},
  };
  for (const Case& c : cases) {
    Report(c.column, c.row, 0);
    EXPECT_EQ(toolkit::MouseX(), c.x) << "column " << c.column;
    EXPECT_EQ(toolkit::MouseY(), c.y) << "row " << c.row;
  }
}

TEST_F(MouseTest, LeftPressedMeansTheLeftButtonAlone) {
  struct Case {
    int buttons;
    bool left_alone;
  } cases[] = {
      {0, false}, {1, true}, {2, false}, {3, false}, {4, false}, {5, false},
  };
  for (const Case& c : cases) {
    Report(10, 10, c.buttons);
    EXPECT_EQ(toolkit::MouseLeftPressed(), c.left_alone) << "buttons " << c.buttons;
  }
}

TEST_F(MouseTest, TheMenusOrderOfCallsLeavesTheThresholdAtOneHundred) {
  toolkit::MouseReset();
  toolkit::MouseSetPosition(100, 100);
  toolkit::MouseSetSensitivity();
  toolkit::MouseShow();
  int horizontal, vertical, threshold;
  driver::Sensitivity(&horizontal, &vertical, &threshold);
  EXPECT_EQ(horizontal, 90);
  EXPECT_EQ(vertical, 160);
  EXPECT_EQ(threshold, 100);  // the DX that MouseSetPosition left
  // The pointer stands on screen column 13, row 13, and shows.
  EXPECT_EQ(toolkit::MouseX(), 96);
  EXPECT_EQ(toolkit::MouseY(), 96);
  EXPECT_TRUE(driver::PointerState().shown);
  toolkit::MouseHide();
  EXPECT_FALSE(driver::PointerState().shown);
}

TEST_F(MouseTest, TheRegisterSetKeepsWhatTheLastCallLeft) {
  Report(30, 7, 1);
  toolkit::MouseX();
  // Function 3 answered in BX, CX and DX; a call that fills only AX keeps them.
  toolkit::MouseShow();
  const toolkit::MouseRegisterSet& r = toolkit::MouseRegisters();
  EXPECT_EQ(r.ax, 1);
  EXPECT_EQ(r.bx, 1);
  EXPECT_EQ(r.cx, 232);
  EXPECT_EQ(r.dx, 48);
  toolkit::MouseSetSensitivity();
  int horizontal, vertical, threshold;
  driver::Sensitivity(&horizontal, &vertical, &threshold);
  EXPECT_EQ(threshold, 48);
}

}  // namespace
}  // namespace toolkit_test
