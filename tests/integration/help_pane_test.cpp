// The help pane below the control panel: where its lines stand, scrolling at
// both ends, the modes without room, and the scroll position across modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "app/dispatch.h"
#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/help.h"
#include "screen/help_text.h"
#include "screen/modes.h"
#include "tests/support/panel_helpers.h"

namespace {

// The pane's first row and line count for the modes of a 1024 x 768 screen:
// just below the third row of boxes (panel top + 18 + 3 box heights).
struct Pane {
  int mode;
  int y0;
  int lines;
};
constexpr Pane kMode2{2, 288 + 18 + 3 * 42, 3};   // 640 x 480
constexpr Pane kMode3{3, 392 + 18 + 3 * 42, 7};   // 800 x 648
constexpr Pane kMode4{4, 392 + 18 + 3 * 50, 13};  // 1024 x 768

void StartInMode(int mode) {
  memdrv::use(1024, 768);
  startUp();
  int key = GrKey_F1 + mode;
  dispatch(key);
  ASSERT_EQ(sim.gmode, mode);
}

// Whether the pane of the current mode shows the help lines from `first` on in the
// 8 x 16 font, grey on the pane's background, each row of text across the
// whole width (what lies right of a line is background).
bool ShowsLinesFrom(int first, const Pane& p) {
  const int cells = sim.W / 8;
  for (int k = 0; k < p.lines; ++k) {
    const int i = first + k;
    const char* text = i < HELP_LINE_COUNT ? helpLines[i] : "";
    if (panel::textMismatch(0, p.y0 + 16 * k, text, cells, &GrFont_PC8x16, clGrey, clNight,
                            sim.W - 1) != 0) {
      ADD_FAILURE() << "pane line " << k << " does not show help line " << i;
      return false;
    }
  }
  return true;
}

TEST(HelpPane, FirstLinesSpellTheTextInTheLabelFont) {
  StartInMode(kMode4.mode);
  EXPECT_EQ(helpTop, 0);
  EXPECT_TRUE(ShowsLinesFrom(0, kMode4));

  // PgDn through the dispatcher scrolls one line; the pane is cleared first,
  // so nothing of the longer previous lines is left.
  int key = GrKey_PageDown;
  dispatch(key);
  EXPECT_EQ(helpTop, 1);
  EXPECT_TRUE(ShowsLinesFrom(1, kMode4));
}

TEST(HelpPane, ScrollingStopsAtBothEnds) {
  StartInMode(kMode4.mode);
  DrawHelp(4, -1);
  EXPECT_EQ(helpTop, 0) << "PgUp at the top";
  EXPECT_TRUE(ShowsLinesFrom(0, kMode4));

  helpTop = 118;
  DrawHelp(4, +1);
  DrawHelp(4, +1);
  EXPECT_EQ(helpTop, 120);
  DrawHelp(4, +1);
  EXPECT_EQ(helpTop, 120) << "PgDn at the last line";
  // Line 120 alone at the top, the rest of the pane background.
  EXPECT_TRUE(ShowsLinesFrom(120, kMode4));
  for (int y = kMode4.y0 + 16; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) ASSERT_EQ(GrPixel(x, y), clNight) << x << "," << y;
  }
  DrawHelp(4, -1);
  EXPECT_EQ(helpTop, 119);
  EXPECT_TRUE(ShowsLinesFrom(119, kMode4));
}

// Modes 0 and 1 leave one row under the boxes: it is cleared, no text is
// written and the scroll position stays.
TEST(HelpPane, NoRoomInModes0And1) {
  struct Case {
    int mode;
    int row;  // the one row of the pane
  } cases[] = {{0, 216 + 18 + 3 * 5}, {1, 255 + 18 + 3 * 42}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode);
    StartInMode(c.mode);
    ASSERT_EQ(c.row, modeHeight[c.mode] - 1);
    helpTop = 7;
    GrHLine(0, sim.W - 1, c.row, clRed);
    const GrContext* screen = GrScreenContext();
    std::vector<std::uint8_t> before(screen->pixels, screen->pixels + screen->w * screen->h);
    for (int step : {+1, -1, 0}) {
      DrawHelp(c.mode, step);
      EXPECT_EQ(helpTop, 7);
    }
    for (int x = 0; x < sim.W; ++x) {
      ASSERT_EQ(GrPixel(x, c.row), clNight) << "x " << x;
      before[static_cast<std::size_t>(c.row) * screen->w + x] = static_cast<std::uint8_t>(clNight);
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), screen->pixels))
        << "drawn outside the pane";
  }
}

TEST(HelpPane, ModeSwitchKeepsTheFirstLine) {
  StartInMode(kMode4.mode);
  for (int i = 0; i < 5; ++i) {
    int key = GrKey_PageDown;
    dispatch(key);
  }
  ASSERT_EQ(helpTop, 5);
  for (const Pane& p : {kMode3, kMode2, kMode4}) {
    SCOPED_TRACE(testing::Message() << "mode " << p.mode);
    int key = GrKey_F1 + p.mode;
    dispatch(key);
    ASSERT_EQ(sim.gmode, p.mode);
    EXPECT_EQ(helpTop, 5);
    EXPECT_TRUE(ShowsLinesFrom(5, p));
  }
  int key = GrKey_F2;  // no room: the position survives that too
  dispatch(key);
  key = GrKey_F5;
  dispatch(key);
  EXPECT_TRUE(ShowsLinesFrom(5, kMode4));
}

// The editor and others may have an off-screen context selected: the pane
// is still drawn on the screen and their context stays selected.
TEST(HelpPane, DrawsOnTheScreenWhateverContextIsCurrent) {
  StartInMode(kMode4.mode);
  GrContext* off = GrCreateContext(50, 50);
  GrSetContext(off);
  GrClearContext(clRed);
  DrawHelp(4, +1);
  EXPECT_EQ(GrCurrentContext(), off);
  EXPECT_EQ(GrPixelC(off, 0, 0), clRed);
  EXPECT_TRUE(ShowsLinesFrom(1, kMode4));
  GrSetContext(nullptr);
  GrDestroyContext(off);
}

}  // namespace
