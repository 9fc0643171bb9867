// Mode sizes fitted to the screen, the standard sizes of F6, and the window
// titles that go with them.
#include "screen/modes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/sim_state.h"
#include "platform/memory_driver.h"

namespace {

struct Size {
  int w, h, top;
};

bool operator==(const Size& a, const Size& b) {
  return a.w == b.w && a.h == b.h && a.top == b.top;
}

std::ostream& operator<<(std::ostream& os, const Size& s) {
  return os << s.w << "x" << s.h << " H " << s.top;
}

Size modeSize(int k) {
  return {modeWidth[k], modeHeight[k], panelTop[k]};
}

// The tables as the program starts with them, so that each screen of a table
// test starts from the same state as a freshly started program.
struct Tables {
  int w[MODE_COUNT], h[MODE_COUNT], top[MODE_COUNT];
};
Tables saveTables() {
  Tables t;
  std::copy(modeWidth, modeWidth + MODE_COUNT, t.w);
  std::copy(modeHeight, modeHeight + MODE_COUNT, t.h);
  std::copy(panelTop, panelTop + MODE_COUNT, t.top);
  return t;
}
void restoreTables(const Tables& t) {
  std::copy(t.w, t.w + MODE_COUNT, modeWidth);
  std::copy(t.h, t.h + MODE_COUNT, modeHeight);
  std::copy(t.top, t.top + MODE_COUNT, panelTop);
}
// Taken before any test runs (the tables are constant-initialised).
const Tables initial = saveTables();

std::string title(int k) {
  char buf[64];
  FormatModeTitle(k, buf, sizeof buf);
  return buf;
}

TEST(FitModesToScreen, ResultsForCommonScreens) {
  restoreTables(initial);
  struct Case {
    int sw, sh;
    int best;
    Size m2, m3, m4;
  } cases[] = {
      {640, 480, 2, {640, 480, 288}, {800, 600, 392}, {1024, 768, 392}},
      {800, 600, 3, {640, 480, 288}, {800, 600, 392}, {1024, 768, 392}},
      {1024, 768, 4, {640, 480, 288}, {800, 648, 392}, {1024, 768, 392}},
      {1280, 720, 4, {640, 450, 258}, {1000, 610, 354}, {1280, 720, 344}},
      {1366, 768, 4, {682, 480, 288}, {1067, 648, 392}, {1366, 768, 392}},
      {1920, 1080, 4, {960, 675, 483}, {1500, 891, 635}, {1920, 1080, 704}},
  };
  memdrv::use(640, 480);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh);
    restoreTables(initial);
    memdrv::setDesktopSize(c.sw, c.sh);
    FitModesToScreen();
    EXPECT_EQ(bestMode, c.best);
    EXPECT_EQ(modeSize(2), c.m2);
    EXPECT_EQ(modeSize(3), c.m3);
    EXPECT_EQ(modeSize(4), c.m4);
    // The two small modes are the same on every screen that holds them.
    EXPECT_EQ(modeSize(0), (Size{320, 250, 216}));
    EXPECT_EQ(modeSize(1), (Size{640, 400, 255}));
  }
}

TEST(FitModesToScreen, SmallScreensFallBackToTheSmallestModes) {
  restoreTables(initial);
  struct Case {
    int sw, sh;
    int best;
    Size m0, m1;
  } cases[] = {
      {320, 240, 0, {320, 200, 165}, {640, 400, 255}},
      // Wide enough for mode 1 and high enough: mode 1 takes the screen.
      {700, 450, 1, {320, 250, 216}, {700, 450, 305}},
      // 640 wide but too low for mode 1's table height.
      {640, 399, 0, {320, 200, 165}, {640, 400, 255}},
      // Mode 4 fits in height, not in width: mode 3 takes the screen's width.
      {900, 800, 3, {320, 250, 216}, {640, 400, 255}},
  };
  memdrv::use(320, 240);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh);
    restoreTables(initial);
    memdrv::setDesktopSize(c.sw, c.sh);
    FitModesToScreen();
    EXPECT_EQ(bestMode, c.best);
    EXPECT_EQ(modeSize(0), c.m0);
    EXPECT_EQ(modeSize(1), c.m1);
  }
  // The last case: mode 3 is the screen, and mode 4 keeps its width.
  EXPECT_EQ(modeSize(3), (Size{900, 800, 592}));
  EXPECT_EQ(modeWidth[4], 1024);
  EXPECT_EQ(modeHeight[4], 800);
}

TEST(RestoreStdModes, StandardSizesOnlyWhereTheScreenHoldsThem) {
  restoreTables(initial);
  memdrv::use(1366, 768);
  FitModesToScreen();
  RestoreStdModes();
  const Size std[MODE_COUNT] = {
      {320, 200, 165}, {640, 480, 335}, {640, 480, 288}, {800, 600, 392}, {1024, 768, 392}};
  for (int k = 0; k < MODE_COUNT; ++k) EXPECT_EQ(modeSize(k), std[k]) << "mode " << k;

  // With bestMode below 2 only mode 0 changes.
  restoreTables(initial);
  memdrv::setDesktopSize(700, 450);
  FitModesToScreen();
  ASSERT_EQ(bestMode, 1);
  RestoreStdModes();
  EXPECT_EQ(modeSize(0), (Size{320, 200, 165}));
  EXPECT_EQ(modeSize(1), (Size{700, 450, 305}));
  EXPECT_EQ(modeSize(2), (Size{700, 480, 288}));
}

TEST(ModeTitles, FixedTitlesOnlyAfterF6OnScreensThatHoldTheStandardSizes) {
  memdrv::use(1366, 768);
  FitModesToScreen();
  sim.layoutToggled = 0;
  EXPECT_EQ(title(0), "KORVELANDE  5.4.2g RV 320x250");
  EXPECT_EQ(title(2), "KORVELANDE 5.4.2g RV 682x480");
  EXPECT_EQ(title(4), "KORVELANDE 5.4.2g RV 1366x768");

  RestoreStdModes();
  sim.layoutToggled = 1;
  const char* fixed[MODE_COUNT] = {"KORVELANDE  5.4.2g RV 320x200",
                                   "KORVELANDE 5.4.2g RV 640x480-0",
                                   "KORVELANDE 5.4.2g RV 640x480-1", "KORVELANDE 5.4.2g RV 800x600",
                                   "KORVELANDE 5.4.2g RV 1024x768"};
  for (int k = 0; k < MODE_COUNT; ++k) EXPECT_EQ(title(k), fixed[k]);

  // Below bestMode 2 the size format stays, toggled or not.
  memdrv::setDesktopSize(320, 240);
  FitModesToScreen();
  RestoreStdModes();
  EXPECT_EQ(title(0), "KORVELANDE  5.4.2g RV 320x200");
}

}  // namespace
