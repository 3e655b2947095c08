// Where a window may stand on a desktop of one or more monitors.

#include "vcl/monitors.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;

// The desktop the faults were found on: a 1366x768 primary monitor low on the left
// beside a taller 1920x1080 one, and a dead zone above the smaller one.
const TDesktop kUneven({{0, 312, 1366, 768}, {1366, 0, 1920, 1080}});
// With its origin at 0, 0, screen and desktop coordinates are the same here.
const TDesktop kSingle({{0, 0, 1024, 768}});
// Without monitors nothing can be judged: coordinates pass unchanged, each frame counts as in
// reach and fitting leaves it alone.
const TDesktop kNone({});
// The format dialog's frame.
constexpr int kWidth = 337, kHeight = 382;

// The offset is the top left of the first monitor in the list: y 25 on kUneven becomes 25 + 312 =
// 337, and back.
TEST(MonitorsTest, ScreenCoordinatesStartAtThePrimaryMonitorsTopLeft) {
  EXPECT_EQ(kUneven.FromScreen({73, 25}), (TPoint{73, 337}));
  EXPECT_EQ(kUneven.ToScreen({73, 337}), (TPoint{73, 25}));
  // The same two monitors listed the other way round: the first one counts as primary, wherever it
  // stands.
  EXPECT_EQ(TDesktop({{1366, 0, 1920, 1080}, {0, 312, 1366, 768}}).FromScreen({0, 0}),
            (TPoint{1366, 0}));
  EXPECT_EQ(kNone.FromScreen({73, 25}), (TPoint{73, 25}));
}

// Overlap is tried first: the frame at x 1300 has 66 columns on the first monitor and 271 on the
// second. Without overlap the gap decides: from {1200, 0, 100, 100} it is 66 pixels right to the
// second, but 212 down to the first. A tie goes to the primary.
TEST(MonitorsTest, TheNearestMonitorIsTheOneOverlappedMostElseTheClosest) {
  struct Case {
    const char* what;
    TRect frame;
    TRect nearest;
  };
  const TRect small{0, 312, 1366, 768}, big{1366, 0, 1920, 1080};
  const Case cases[] = {
      {"wholly on the primary", {73, 337, kWidth, kHeight}, small},
      {"mostly on the second", {1300, 400, kWidth, kHeight}, big},
      {"in the dead zone above the primary, nearer the second", {1200, 0, 100, 100}, big},
      {"in the dead zone, far left", {0, 0, 100, 100}, small},
      {"off the top left", {-399, -426, kWidth, kHeight}, small},
      {"off the bottom right", {3000, 3041, kWidth, kHeight}, big},
      {"on both alike: the primary", {1266, 500, 200, 100}, small},
  };
  for (const Case& c : cases) EXPECT_EQ(kUneven.NearestMonitor(c.frame), c.nearest) << c.what;
}

// A frame may span monitors as long as no part is uncovered. One too big for its monitor can never
// be whole, so it is in reach exactly where Fitted leaves it: 1100 wide on 1024 means a left of
// -76 and a top of 0, and one pixel lower fails.
TEST(MonitorsTest, AFrameIsInReachWholeOnTheMonitorsOrWhereFittedPutsIt) {
  struct Case {
    const char* what;
    const TDesktop& desktop;
    TRect frame;
    bool in_reach;
  };
  const Case cases[] = {
      {"inside one monitor", kUneven, {73, 337, kWidth, kHeight}, true},
      {"across both monitors", kUneven, {1200, 400, kWidth, kHeight}, true},
      {"its top in the dead zone", kUneven, {73, 25, kWidth, kHeight}, false},
      {"one pixel off the left", kSingle, {-1, 0, kWidth, kHeight}, false},
      {"one pixel off the bottom", kSingle, {0, 768 - kHeight + 1, kWidth, kHeight}, false},
      {"flush with the far corner", kSingle, {1024 - kWidth, 768 - kHeight, kWidth, kHeight}, true},
      {"off every monitor", kUneven, {-399, -426, kWidth, kHeight}, false},
      {"too big, top right on the monitor", kSingle, {1024 - 1100, 0, 1100, 800}, true},
      {"too big, lower", kSingle, {1024 - 1100, 1, 1100, 800}, false},
      {"no monitor known", kNone, {-5000, -5000, 10, 10}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(c.desktop.InReach(c.frame), c.in_reach) << c.what;
}

// A frame that fits moves no further than needed: from y 25 down to 312 with x kept. If it is too
// big, the top and the right edge win, and the overhang goes to the bottom and the left: 1200 wide
// on 1024 gives a left of -176.
TEST(MonitorsTest, FittedMovesTheFrameIntoItsNearestMonitorTitleBarAndCloseFirst) {
  struct Case {
    const char* what;
    // One case binds this to a temporary desktop. Brace initialization of an aggregate keeps it
    // alive as long as the table; giving Case a constructor would leave the reference dangling.
    const TDesktop& desktop;
    TRect frame;
    TRect fitted;
  };
  const Case cases[] = {
      {"in place already", kUneven, {73, 337, kWidth, kHeight}, {73, 337, kWidth, kHeight}},
      {"down out of the dead zone", kUneven, {73, 25, kWidth, kHeight}, {73, 312, kWidth, kHeight}},
      {"off the top left", kUneven, {-399, -426, kWidth, kHeight}, {0, 312, kWidth, kHeight}},
      {"off the top of the second",
       kUneven,
       {-96 + 1600, -104, kWidth, kHeight},
       {1504, 0, kWidth, kHeight}},
      {"off the bottom right",
       kUneven,
       {3000, 3041, kWidth, kHeight},
       {3286 - kWidth, 1080 - kHeight, kWidth, kHeight}},
      {"too tall: the top on the monitor", kSingle, {100, -50, 300, 900}, {100, 0, 300, 900}},
      {"too wide: the right edge on the monitor",
       kSingle,
       {-20, 100, 1200, 300},
       {1024 - 1200, 100, 1200, 300}},
      {"too big both ways",
       TDesktop({{0, 0, 320, 240}}),
       {73, 25, kWidth, kHeight},
       {320 - kWidth, 0, kWidth, kHeight}},
      {"no monitor known", kNone, {-399, -426, kWidth, kHeight}, {-399, -426, kWidth, kHeight}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.desktop.Fitted(c.frame), c.fitted) << c.what;
    // The two functions must agree, oversized frames included, or a frame just fitted would still
    // count as out of reach.
    EXPECT_TRUE(c.desktop.InReach(c.desktop.Fitted(c.frame))) << c.what;
  }
}

}  // namespace
