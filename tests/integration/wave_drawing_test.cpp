// Drawing the y and x curves with the mouse on the editor's grid, on the
// memory driver's virtual clock: one column per 40 ms while the button is
// held, straight segments on clicks, the ends by key or right button, and
// the x curve that always gets the y curve's length.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "editor/edit_state.h"
#include "editor/grid.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "tests/support/panel_helpers.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

namespace {

constexpr int SLOT = 3;  // the current slot after start-up

class WaveDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);  // mode 4: W 1024, H 392
    startUp();
    ASSERT_EQ(sim.gmode, 4);
    ASSERT_EQ(sim.slot, SLOT);
    g = EditorGrid();
    // W 1024 at ux 25: 39 steps of 25 columns, centred; 8 rows of 20 each side.
    ASSERT_EQ(g.gx, 975);
    ASSERT_EQ(g.gx0, 24);
    ASSERT_EQ(g.xLast, 999);
    ASSERT_EQ(g.yc, 196);
    ASSERT_EQ(g.top, 36);
    ASSERT_EQ(g.bottom, 356);
    t0 = memdrv::now();
    // Whatever a test forgets, the drawing ends: late keys and left presses.
    memdrv::setIdleHook([this] {
      if (memdrv::now() > t0 + 120000) {
        memdrv::key('q');
        memdrv::buttonDown(1, memdrv::pointerX(), memdrv::pointerY());
        memdrv::buttonUp(1, memdrv::pointerX(), memdrv::pointerY());
      }
    });
  }

  // Runs action `ms` after the start of the test.
  void at(std::int64_t ms, std::function<void()> action) { memdrv::at(t0 + ms, std::move(action)); }

  static double yValue(double row) { return (196 - row) * sim.ampDivisor / sim.uy; }
  static double xValue(double row) { return (196 - row) * sim.ampDivisor / sim.ux; }

  static const double* yTable() { return drawnStore.drawnTable[SLOT]; }
  static const double* xTable() { return drawnStore.drawnTable[DRAWN_X_OFFSET + SLOT]; }

  // Ink pixels on the screen row between the grid's edges.
  int inkOnRow(int row) const {
    int n = 0;
    for (int x = g.gx0; x <= g.xLast; ++x) n += GrPixelC(GrScreenContext(), x, row) == sim.ink;
    return n;
  }

  // A y curve of n points at row 150 made by two clicks and a key.
  void drawStraightY(int n) {
    at(20, [] { memdrv::click(1, 24, 150); });
    at(500, [n] { memdrv::click(1, 24 + n - 1, 150); });
    at(1000, [] { memdrv::key('k'); });
    DrawYCurve();
    ASSERT_EQ(editState.lastSample, n);
    t0 = memdrv::now();
  }

  GridGeometry g;
  std::int64_t t0 = 0;
};

TEST_F(WaveDrawing, HeldButtonDrawsOneColumnEvery40msAndEndsAtTheRightEdge) {
  const int row = 146;  // between grid lines
  at(20, [] { memdrv::buttonDown(1, 24, row); });
  std::vector<int> drawn, pointer;
  for (int k = 0; k < 4; ++k) {
    at(2000 + 1000 * k, [&] {
      drawn.push_back(inkOnRow(row));
      pointer.push_back(memdrv::pointerX());
    });
  }
  // A move to the right while the button is held: the pointer is brought
  // back to the drawing column.
  at(2500, [] { memdrv::motion(600, row); });
  DrawYCurve();

  const int N = g.xLast - g.gx0;
  EXPECT_EQ(editState.lastSample, N);
  EXPECT_EQ(editState.initialLast, N);
  EXPECT_EQ(editState.workedLast, N);
  // 25 columns a second, after the 400 ms that follow the press.
  ASSERT_EQ(drawn.size(), 4u);
  for (int k = 1; k < 4; ++k) EXPECT_EQ(drawn[k] - drawn[k - 1], 25);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(pointer[k], g.gx0 + drawn[k]) << "on the next column";
  EXPECT_NEAR(static_cast<double>(memdrv::now() - t0), 400 + 40.0 * (N - 1), 60);
  // Every sample is the held row, the closing one too; the wave is installed.
  for (int i = 0; i <= N; ++i) ASSERT_DOUBLE_EQ(yTable()[i], yValue(row)) << i;
  EXPECT_DOUBLE_EQ(waveTable.period[SLOT], N / 25.0);
  EXPECT_EQ(waveTable.function[SLOT], DrawnY);
  EXPECT_EQ(waveTable.companion[SLOT], ZERO_SLOT);
  // The pointer was held on the drawing column, then handed to the panel.
  EXPECT_EQ(activeFirstBox, 87);
}

TEST_F(WaveDrawing, EndBeforeAnyPointGivesOneConstantSample) {
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "key" : "right button");
    t0 = memdrv::now();
    at(20, [] { memdrv::motion(24, 100); });
    at(60, [byKey] {
      if (byKey) {
        memdrv::key('z');
      } else {
        memdrv::click(2, 24, 100);
      }
    });
    DrawYCurve();
    EXPECT_EQ(editState.lastSample, 1);
    EXPECT_DOUBLE_EQ(yTable()[0], yValue(100));
    EXPECT_DOUBLE_EQ(yTable()[1], yValue(100));
    EXPECT_DOUBLE_EQ(waveTable.period[SLOT], 1 / 25.0);
    // The title and the last status stay on the grid until the editor
    // redraws it; both in the text grey on the grid's background.
    const char title[] = "DRAW y wave in the GRID, then hit a key, or click right button to end.";
    EXPECT_EQ(panel::textMismatch((1024 - 70 * 8) / 2, 0, title, 70, labelFont, clGrey, clNavy), 0);
    const char status[] = "Point x=0,y=96: Period=0.04: Mouse x=0,y=96: Next Per.=0.04   ";
    EXPECT_EQ(panel::textMismatch(24, 361, status, sizeof status - 1, labelFont, clGrey, clNavy),
              0);
  }
}

TEST_F(WaveDrawing, TheGridAndTheCurvesOfTheSlot) {
  // A slot's tables of 4 samples: y, x, and the points (x + g, f).
  const int n = 4;
  double* y = NewDrawnTable(SLOT);
  double* x = NewDrawnTable(DRAWN_X_OFFSET + SLOT);
  const double ys[] = {1, 2.5, -3, 0.75, 1}, xs[] = {0.4, 0, -1.2, 2, 0.4};
  for (int i = 0; i <= n; ++i) {
    y[i] = ys[i];
    x[i] = xs[i];
  }
  DrawGrid(n, true, true);
  const GrContext* screen = GrScreenContext();
  auto at = [screen](int px, int py) { return GrPixelC(screen, px, py); };
  // Brown lines every 20 rows from 36 to 356 and every 25 columns from 24 to
  // 1000, the grey axis on row 196 across the whole width, navy elsewhere.
  for (int row = 36; row <= 356; row += 20) {
    if (row != 196) {  // the axis
      EXPECT_EQ(at(500 + 13, row), clBrown) << row;
    }
  }
  for (int col = 24; col <= 1000; col += 25) EXPECT_EQ(at(col, 180), clBrown) << col;
  EXPECT_EQ(at(0, 196), clGrey);
  EXPECT_EQ(at(1023, 196), clGrey);
  EXPECT_EQ(at(23, 180), clNavy);
  EXPECT_EQ(at(1001, 180), clNavy);
  EXPECT_EQ(at(500 + 13, 35), clNavy);
  EXPECT_EQ(at(500 + 13, 357), clNavy);
  // Sample i in column 24 + n - i; y at 20 / 2 = 10 rows a unit (white), x
  // at 25 / 2 = 12.5 (red), (x + g, f) in orange, all truncated toward the
  // axis; later plots cover earlier ones.
  struct Point {
    int x, y;
    GrColor colour;
  };
  const Point points[] = {
      {28, 186, sim.ink}, {28, 191, clRed},    {33, 186, clOrange},  // i = 0: y 1, x 0.4
      {27, 196, clRed},   {27, 171, clOrange},                       // i = 1: x 0 on the y point
      {26, 226, sim.ink}, {26, 211, clRed},    {11, 226, clOrange},  // i = 2: y -3, x -1.2
      {25, 189, sim.ink}, {25, 171, clRed},    {50, 189, clOrange},  // i = 3: y 0.75 -> 7 rows
      {24, 186, sim.ink},                                            // i = 4 closes on i = 0
  };
  for (const Point& p : points) EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << ", " << p.y;
}

TEST_F(WaveDrawing, ClickToTheRightDrawsAStraightSegmentEndingAtTheClick) {
  // A brief click starts the curve at row 150; a click 30 columns on at row
  // 160 joins it by a straight line (slope 1/3); a key ends.
  at(20, [] { memdrv::click(1, 24, 150); });
  // With the button up the pointer is free to the right of the last point,
  // and kept on the next column to the left of it.
  int right = 0, left = 0;
  at(300, [] { memdrv::motion(80, 150); });
  at(350, [&] { right = memdrv::pointerX(); });
  at(360, [] { memdrv::motion(5, 150); });
  at(400, [&] { left = memdrv::pointerX(); });
  at(600, [] { memdrv::click(1, 24 + 30, 160); });
  at(1200, [] { memdrv::key('k'); });
  DrawYCurve();
  EXPECT_EQ(right, 80);
  EXPECT_EQ(left, 25);
  const int N = 31;
  ASSERT_EQ(editState.lastSample, N);
  // Sample i is column gx0 + N - i.
  for (int k = 0; k < N; ++k) {
    EXPECT_NEAR(yTable()[N - k], yValue(150 + k / 3.0), 1e-12) << "column " << 24 + k;
  }
  EXPECT_NEAR(yTable()[1], yValue(160), 1e-12);
  EXPECT_DOUBLE_EQ(yTable()[0], yValue(150));
}

TEST_F(WaveDrawing, ClickAtTheCurrentColumnRecordsOnePointAndWaits400ms) {
  // Button pressed and held at the start column: a point at once, the next
  // only after 400 ms, then one every 40 ms.
  at(20, [] { memdrv::buttonDown(1, 24, 150); });
  at(30 + 400 + 40 * 10 + 20, [] {
    memdrv::buttonUp(1, 24, 150);
    memdrv::key('k');
  });
  DrawYCurve();
  EXPECT_EQ(editState.lastSample, 12);
}

TEST_F(WaveDrawing, RowsBeyondTheGridAreRecordedAsReported) {
  // A click reported below the grid (before any warp could bring it back).
  at(20, [] { memdrv::click(1, 24, 150); });
  at(600, [] { memdrv::click(1, 60, 390); });
  at(1200, [] { memdrv::key('k'); });
  DrawYCurve();
  ASSERT_EQ(editState.lastSample, 37);
  EXPECT_NEAR(yTable()[1], yValue(390), 1e-9);
}

TEST_F(WaveDrawing, TheXCurveAlwaysGetsTheYCurvesLength) {
  const int N = 100;
  drawStraightY(N);
  struct Case {
    const char* name;
    std::function<void()> input;
    std::function<void(const double*)> check;
  };
  const std::vector<Case> cases = {
      {"key at once: flat at the pointer's height",
       [] {
         memdrv::motion(24, 120);
         memdrv::key('k');
       },
       [](const double* x) {
         for (int i = 0; i <= N; ++i) ASSERT_DOUBLE_EQ(x[i], xValue(120)) << i;
       }},
      {"held button: ends by itself at the last column", [] { memdrv::buttonDown(1, 24, 170); },
       [](const double* x) {
         for (int i = 0; i <= N; ++i) ASSERT_DOUBLE_EQ(x[i], xValue(170)) << i;
         memdrv::buttonUp(1, 24, 170);
       }},
      {"key after 30 columns: closed by a line back to the first height",
       [] {
         memdrv::buttonDown(1, 24, 170);
         memdrv::at(memdrv::now() + 400 + 40 * 10, [] { memdrv::motion(24 + 12, 100); });
         memdrv::at(memdrv::now() + 400 + 40 * 29 + 20, [] { memdrv::key('k'); });
       },
       [](const double* x) {
         memdrv::buttonUp(1, 24, 170);
         // Sample i is column gx0 + N - i: 170 first, 100 from about column
         // 12, then the straight closing line up to 170 at the last column.
         EXPECT_DOUBLE_EQ(x[N], xValue(170));
         EXPECT_DOUBLE_EQ(x[N - 20], xValue(100));
         EXPECT_NEAR(x[1], x[0], 1e-12);
         int c = N - 1;  // first column of the closing line
         while (c > 0 && x[N - c + 1] != xValue(100)) --c;
         ASSERT_GE(c, 28);
         ASSERT_LE(c, 32);
         const double step = (xValue(170) - xValue(100)) / (N - c);
         for (int k = c; k < N; ++k) EXPECT_NEAR(x[N - k], xValue(100) + (k - c + 1) * step, 1e-12);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memdrv::at(memdrv::now() + 20, c.input);
    DrawXCurve();
    ASSERT_EQ(editState.lastSample, N);
    ASSERT_TRUE(drawnStore.present[DRAWN_X_OFFSET + SLOT]);
    EXPECT_EQ(waveTable.companion[SLOT], DRAWN_X_SLOT);
    EXPECT_EQ(editState.workedLast, N);
    EXPECT_DOUBLE_EQ(xTable()[N], xTable()[0]);
    c.check(xTable());
    EXPECT_LT(memdrv::now() - t0, 100000) << "the drawing did not end by itself";
  }
}

}  // namespace
