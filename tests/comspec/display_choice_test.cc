#include "platform/exec/display_choice.h"

#include <gtest/gtest.h>

namespace platform::programs {
namespace {

TEST(LocalDisplayNumber, KnowsTheFormsOfALocalXDisplay) {
  struct Case {
    const char* display;
    int number;
  } cases[] = {
      {":0", 0},
      {":1.0", 1},
      {"unix:12", 12},
      {"unix:3.1", 3},
      {"", -1},                // no display at all
      {"localhost:10.0", -1},  // forwarded by ssh over TCP
      {"wayland-0", -1},       // a Wayland socket name in the wrong variable
      {":", -1},
      {":0.", -1},
      {":0x", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LocalDisplayNumber(c.display), c.number) << c.display;
}

}  // namespace
}  // namespace platform::programs
