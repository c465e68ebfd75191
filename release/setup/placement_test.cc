#include "release/setup/placement.h"

#include <gtest/gtest.h>

namespace {

// A 1920x1080 monitor with a taskbar of 48 pixels at its foot, and the
// frame of a window at 96 DPI.
const Monitor kMonitor = {{0, 0, 1920, 1080}, {0, 0, 1920, 1032}};
const int kFrameWidth = 16, kFrameHeight = 39;

FitAsked Asked(int width, int height, int least, bool opening,
               Area now = {0, 0, 0, 0}) {
  return {width, height, least, kFrameWidth, kFrameHeight, now, opening};
}

TEST(PlacementTest, TheWindowFitsTheWorkAreaAndKeepsItsRowsWhole) {
  const struct {
    const char* name;
    FitAsked asked;
    int width, height;
  } cases[] = {
      {"room for all", Asked(640, 600, 400, true), 640, 600},
      {"below the least", Asked(640, 300, 400, true), 640, 400},
      // Taller than the work area: as tall as it leaves room for, above
      // the taskbar, not the monitor.
      {"taller than the work area", Asked(640, 1100, 400, true), 640,
       1032 - kFrameHeight},
      {"wider than the work area", Asked(2000, 600, 400, true),
       1920 - kFrameWidth, 600},
      // Where even the work area is too low, every row stays whole.
      {"the least taller than the work area", Asked(640, 1200, 1100, true), 640,
       1100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.width, FitClientWidth(kMonitor, c.asked)) << c.name;
    EXPECT_EQ(c.height, FitClientHeight(kMonitor, c.asked)) << c.name;
  }
}

TEST(PlacementTest, TheWindowIsPlacedOnTheWorkArea) {
  const struct {
    const char* name;
    FitAsked asked;
    int width, height;
    Area placed;
  } cases[] = {
      {"opening: centred on the work area",
       Asked(0, 0, 0, true),
       656,
       639,
       {632, 196, 1288, 835}},
      {"fitted again: where it is",
       Asked(0, 0, 0, false, {100, 50, 0, 0}),
       656,
       639,
       {100, 50, 756, 689}},
      // Its foot above the taskbar, not the monitor's.
      {"over the taskbar: moved up",
       Asked(0, 0, 0, false, {100, 600, 0, 0}),
       656,
       639,
       {100, 393, 756, 1032}},
      {"past the right: moved left",
       Asked(0, 0, 0, false, {1500, 50, 0, 0}),
       656,
       639,
       {1264, 50, 1920, 689}},
      {"larger than the work area: its top left on it",
       Asked(0, 0, 0, false, {-50, -20, 0, 0}),
       2000,
       1100,
       {0, 0, 2000, 1100}},
  };
  for (const auto& c : cases) {
    const Area placed = PlaceWindow(kMonitor, c.asked, c.width, c.height);
    EXPECT_EQ(c.placed.left, placed.left) << c.name;
    EXPECT_EQ(c.placed.top, placed.top) << c.name;
    EXPECT_EQ(c.placed.right, placed.right) << c.name;
    EXPECT_EQ(c.placed.bottom, placed.bottom) << c.name;
  }
}

// The shield is drawn only where the step asks for administrator rights,
// at the window's DPI.
TEST(PlacementTest, AStepButtonHasRoomForTheShieldOnlyWhereItShowsOne) {
  EXPECT_EQ(100, StepButtonWidth(100, false, 96));
  EXPECT_EQ(120, StepButtonWidth(100, true, 96));
  EXPECT_EQ(140, StepButtonWidth(100, true, 192));
  EXPECT_EQ(125, StepButtonWidth(100, true, 120));
}

}  // namespace
