// Freehand drawing keeps to the clock whatever the window's service costs:
// with the left button held still, the press records the first column, the
// next is due 400 ms later and then one every 40 ms from there, so a hold of
// T ms gives 1 + (T - 400) / 40 columns within one, on the memory driver's
// virtual clock with polls and warps that take time.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "editor/edit_state.h"
#include "editor/grid.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/modes.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

namespace {

constexpr int SLOT = 3;     // the current slot after start-up
constexpr int GX0 = 24;     // the grid's left edge in mode 4 at ux 25
constexpr int ROW = 146;    // between grid lines
constexpr int X_ROW = 170;  // the x curve's row, away from the y curve's

// What the window's service costs: each look for input (and each slice of a
// sleep), each pointer warp.
struct Cost {
  int pumpMs, warpMs;
};
// Free; a poll of about 19 ms; one of about 33 ms, near a whole column; a
// warp that presents a 60-Hz frame.
constexpr Cost COSTS[] = {{0, 0}, {3, 0}, {11, 0}, {3, 16}};
// When the press comes after a drawing starts: after its own first poll,
// which would take the press for itself.
constexpr std::int64_t PRESS_AT = 200;

// Columns due while the button is held for holdMs.
int dueColumns(std::int64_t holdMs) {
  return 1 + static_cast<int>((holdMs - 400) / 40);
}

class FreehandRate : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);  // mode 4
    startUp();
    ASSERT_EQ(sim.slot, SLOT);
    ASSERT_EQ(EditorGrid().gx0, GX0);
    ASSERT_EQ(EditorGrid().xLast, 999);
    const std::int64_t start = memdrv::now();
    // Whatever a case forgets, the drawing ends.
    memdrv::setIdleHook([start] {
      if (memdrv::now() > start + 600000) memdrv::key('q');
    });
  }

  static double yValue(int row) { return (196.0 - row) * sim.ampDivisor / sim.uy; }

  // Pixels of colour c on the screen row between the grid's edges.
  static int onRow(int row, GrColor c) {
    int n = 0;
    for (int x = GX0; x <= 999; ++x) n += GrPixelC(GrScreenContext(), x, row) == c;
    return n;
  }

  // Draws a y curve holding the left button still at (gx0, ROW) for holdMs
  // from PRESS_AT, ended by a right click; returns N.
  static int drawHeld(std::int64_t holdMs) {
    const std::int64_t p = memdrv::now() + PRESS_AT;
    memdrv::at(p, [] { memdrv::buttonDown(1, GX0, ROW); });
    memdrv::at(p + holdMs, [] { memdrv::buttonUp(1, GX0, ROW); });
    memdrv::at(p + holdMs + 100, [] { memdrv::click(2, GX0, ROW); });
    DrawYCurve();
    return editState.lastSample;
  }
};

TEST_F(FreehandRate, AHoldGivesItsDueColumnsWhateverAPollCosts) {
  for (const std::int64_t hold : {2000, 8000}) {
    for (const Cost& c : COSTS) {
      SCOPED_TRACE(testing::Message() << "hold " << hold << " ms, pump " << c.pumpMs << " ms, warp "
                                      << c.warpMs << " ms");
      memdrv::setServiceCost(c.pumpMs, c.warpMs);
      const int N = drawHeld(hold);
      memdrv::setServiceCost(0, 0);
      EXPECT_LE(std::abs(N - dueColumns(hold)), 1) << "N = " << N;
      // Every column took its point at the held height, the closing one too.
      const double* y = drawnStore.drawnTable[SLOT];
      for (int i = 0; i <= N; ++i) ASSERT_DOUBLE_EQ(y[i], yValue(ROW)) << i;
      EXPECT_DOUBLE_EQ(waveTable.period[SLOT], N / 25.0);
    }
  }
}

TEST_F(FreehandRate, ColumnsHeldUpByAStallAreCaughtUpEachAtThePointersHeight) {
  // 2 s into a 4-s hold the program stalls for 1 s (25 columns' time) inside
  // a poll: the columns due meanwhile are all drawn as soon as it resumes.
  const std::int64_t p = memdrv::now() + PRESS_AT;
  int beforeStall = -1, afterStall = -1;
  memdrv::at(p + 2000, [&] {
    beforeStall = onRow(ROW, sim.ink);
    memdrv::advance(1000);
  });
  memdrv::at(p + 3010, [&] { afterStall = onRow(ROW, sim.ink); });
  const int N = drawHeld(4000);
  EXPECT_LE(std::abs(N - dueColumns(4000)), 1) << "N = " << N;
  EXPECT_LE(std::abs(beforeStall - dueColumns(2000)), 1) << beforeStall << " columns";
  EXPECT_LE(std::abs(afterStall - dueColumns(3010)), 1) << afterStall << " columns";
  // One point a column on the screen, from the grid's edge on, and the
  // table holds the held height in each.
  for (int x = GX0; x < GX0 + N; ++x) ASSERT_EQ(GrPixelC(GrScreenContext(), x, ROW), sim.ink) << x;
  const double* y = drawnStore.drawnTable[SLOT];
  for (int i = 0; i <= N; ++i) ASSERT_DOUBLE_EQ(y[i], yValue(ROW)) << i;
}

TEST_F(FreehandRate, TheXCurveKeepsToTheClockToo) {
  // A straight y curve of 200 points, then the x curve drawn with the button
  // held: 2 s after the press its columns on the screen are those due.
  memdrv::at(memdrv::now() + 20, [] { memdrv::click(1, GX0, 150); });
  memdrv::at(memdrv::now() + 500, [] { memdrv::click(1, GX0 + 199, 150); });
  memdrv::at(memdrv::now() + 1000, [] { memdrv::key('k'); });
  DrawYCurve();
  ASSERT_EQ(editState.lastSample, 200);
  for (const Cost& c : COSTS) {
    SCOPED_TRACE(testing::Message() << "pump " << c.pumpMs << " ms, warp " << c.warpMs << " ms");
    const std::int64_t p = memdrv::now() + PRESS_AT;
    int drawn = -1;
    memdrv::at(p, [] { memdrv::buttonDown(1, GX0, X_ROW); });
    memdrv::at(p + 2000, [&] {
      drawn = onRow(X_ROW, clRed);
      memdrv::buttonUp(1, GX0, X_ROW);
      memdrv::key('k');  // closes the curve by a line at the first height
    });
    memdrv::setServiceCost(c.pumpMs, c.warpMs);
    DrawXCurve();
    memdrv::setServiceCost(0, 0);
    EXPECT_LE(std::abs(drawn - dueColumns(2000)), 1) << drawn << " columns drawn";
  }
}

}  // namespace
