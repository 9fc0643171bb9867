// Drawn wave tables: periodic evaluation with interpolation toward the
// closing sample, the slot whose tables are read, installation in a slot,
// the half-period maxima, and changes of ux after a table was made.
#include "waves/drawn_waves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/sim_state.h"
#include "editor/edit_state.h"
#include "waves/wave_table.h"

namespace {

constexpr int SLOT = 5;
constexpr int N = 50;  // samples per period: period 2 at ux 25

class DrawnWaves : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.W = 640;
    sim.ux = 25;
    initWaveTable();
    ClearDrawnWaves();
  }

  // A sawtooth of N samples, s[i] = i, closed by s[N] = s[0] = 0, installed
  // in slot s; optionally an x curve of constant height xValue.
  static void installSawtooth(int s, bool withX = false, double xValue = 0) {
    double* y = NewDrawnTable(s);
    for (int i = 0; i < N; ++i) y[i] = i;
    y[N] = y[0];
    if (withX) {
      double* x = NewDrawnTable(DRAWN_X_OFFSET + s);
      for (int i = 0; i <= N; ++i) x[i] = xValue;
    }
    InstallDrawnWave(s, static_cast<double>(N) / sim.ux, withX);
  }

  // A constant curve of value v and 10 samples in slot s.
  static void installConstant(int s, double v) {
    double* y = NewDrawnTable(s);
    for (int i = 0; i <= 10; ++i) y[i] = v;
    InstallDrawnWave(s, 10.0 / sim.ux, false);
  }
};

TEST_F(DrawnWaves, EvaluationWrapsAndInterpolatesTowardTheClosingSample) {
  installSawtooth(SLOT);
  ASSERT_EQ(currentDrawnSlot, SLOT);
  struct Case {
    double x, expected;
  } cases[] = {
      {0, 0},         {2, 0},        {-6, 0}, {2e6, 0},  // multiples of the period: s[0]
      {0.5, 12.5},    {0.52, 13},                        // between samples 12 and 13, on 13
      {1.98, 24.5},   {1.99, 12.25},                     // toward s[N] = 0: no jump at the end
      {-0.01, 12.25}, {-0.02, 24.5},                     // just below 0: between s[N-1], s[N]
      {-1e-300, 0},                                      // rounds onto the period's end
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(evaluate(SLOT, c.x), c.expected, 1e-9) << "x = " << c.x;
    EXPECT_NEAR(DrawnY(c.x), c.expected, 1e-9) << "x = " << c.x;
  }
}

TEST_F(DrawnWaves, EvaluatorsReadTheTablesOfCurrentDrawnSlot) {
  installSawtooth(SLOT, true, 3.5);
  installConstant(7, -2);
  ASSERT_EQ(currentDrawnSlot, 7);  // InstallDrawnWave names the slot it installed
  // Slot 5's own function, evaluated while slot 7 is current, gives slot 7's curve.
  EXPECT_EQ(evaluate(SLOT, 0.5), -2);
  EXPECT_EQ(DrawnX(0.5), 0);  // slot 7 has no x table

  currentDrawnSlot = SLOT;
  EXPECT_NEAR(evaluate(SLOT, 0.5), 12.5, 1e-12);
  EXPECT_EQ(evaluate(DRAWN_X_SLOT, 0.5), 3.5);  // DrawnX reads slot 5's x table
}

TEST_F(DrawnWaves, InstallingSetsTheLiveAndDrawnEntries) {
  waveTable.halfPeriodCount[SLOT] = 6;  // as if '+' had been used on the built-in wave
  const WaveFn builtIn = waveTable.function[SLOT];
  const double builtInPeriod = waveTable.builtInForm[SLOT].period;
  installSawtooth(SLOT, false);

  EXPECT_EQ(waveTable.function[SLOT], &DrawnY);
  EXPECT_FALSE(showsBuiltIn(SLOT));
  EXPECT_EQ(waveTable.period[SLOT], 2);
  EXPECT_EQ(waveTable.drawnForm[SLOT].period, 2);
  EXPECT_EQ(waveTable.companion[SLOT], ZERO_SLOT);
  EXPECT_EQ(waveTable.drawnForm[SLOT].companion, ZERO_SLOT);
  EXPECT_EQ(waveTable.halfPeriodCount[SLOT], 2);
  EXPECT_EQ(waveTable.drawnForm[SLOT].halfPeriodCount, 2);
  EXPECT_EQ(waveTable.builtInForm[SLOT].halfPeriodCount, 6);
  EXPECT_EQ(waveTable.maxHalfPeriods[SLOT], 25);  // 640 / (2 * 25 * 0.5)
  EXPECT_EQ(waveTable.drawnForm[SLOT].maxHalfPeriods, 25);
  // The built-in variant stays as it was, ready for the toggle.
  EXPECT_EQ(waveTable.builtInForm[SLOT].function, builtIn);
  EXPECT_EQ(waveTable.builtInForm[SLOT].period, builtInPeriod);

  // Drawn again while the drawn variant is shown (count 7 after '+'): the
  // built-in copy takes the drawn variant's former count.
  waveTable.halfPeriodCount[SLOT] = 7;
  installSawtooth(SLOT, true);
  EXPECT_EQ(waveTable.builtInForm[SLOT].halfPeriodCount, 7);
  EXPECT_EQ(waveTable.halfPeriodCount[SLOT], 2);
  EXPECT_EQ(waveTable.companion[SLOT], DRAWN_X_SLOT);
  EXPECT_EQ(waveTable.drawnForm[SLOT].companion, DRAWN_X_SLOT);
}

TEST_F(DrawnWaves, CompanionAndLengthChanges) {
  installSawtooth(SLOT, false);
  double* x = NewDrawnTable(DRAWN_X_OFFSET + SLOT);
  for (int i = 0; i <= N; ++i) x[i] = -i;
  SetDrawnCompanion(SLOT);
  EXPECT_EQ(waveTable.companion[SLOT], DRAWN_X_SLOT);
  EXPECT_EQ(waveTable.drawnForm[SLOT].companion, DRAWN_X_SLOT);
  EXPECT_NEAR(evaluate(DRAWN_X_SLOT, 0.5), -12.5, 1e-12);

  // The editor shortened both curves to 40 samples: period 40 / 25.
  waveTable.halfPeriodCount[SLOT] = 3;
  SetDrawnLength(SLOT, 40);
  EXPECT_EQ(waveTable.period[SLOT], 1.6);
  EXPECT_EQ(waveTable.drawnForm[SLOT].period, 1.6);
  EXPECT_EQ(waveTable.maxHalfPeriods[SLOT], 32);  // 640 / 20
  EXPECT_EQ(waveTable.drawnForm[SLOT].maxHalfPeriods, 32);
  EXPECT_EQ(waveTable.halfPeriodCount[SLOT], 3);
  // Sample 40 now closes the period: 1.6 and 0 read s[0]; just below 1.6
  // reads between s[39] and s[40].
  EXPECT_EQ(evaluate(SLOT, 1.6), 0);
  EXPECT_NEAR(evaluate(SLOT, 1.58), 39.5, 1e-9);
}

TEST_F(DrawnWaves, HalfPeriodMaximumTruncatesInFloatingPoint) {
  sim.ux = 32;
  double* y = NewDrawnTable(SLOT);
  y[0] = 1;
  struct Case {
    double period;
    double expected;
  } cases[] = {
      {2.0, 20},                       // P * ux exactly 64 in 640 points
      {std::nextafter(2.0, 3.0), 19},  // a hair above 64
      {0.0, 0},                        // no division by zero
      {-2.0, 0},
  };
  for (const Case& c : cases) {
    InstallDrawnWave(SLOT, c.period, false);
    EXPECT_EQ(waveTable.maxHalfPeriods[SLOT], c.expected) << c.period;
    EXPECT_EQ(waveTable.drawnForm[SLOT].maxHalfPeriods, c.expected) << c.period;
  }
  SetDrawnLength(SLOT, 64);  // 64 / 32 = 2
  EXPECT_EQ(waveTable.maxHalfPeriods[SLOT], 20);
}

TEST_F(DrawnWaves, ExtremeArgumentsAndPeriodsStayInsideTheTable) {
  installSawtooth(SLOT, true, 1.5);
  const double inf = std::numeric_limits<double>::infinity();
  const double xs[] = {1e12,          -1e12, -1e-300,           1e-300, 1e300, -1e300, inf, -inf,
                       0.49999999999, -0.0,  1.9999999999999998};
  const double periods[] = {2, 1e300, -1e300, 1e-300, 0, -2, inf, 1e6, 0.04};
  for (double p : periods) {
    waveTable.period[SLOT] = p;
    for (double x : xs) {
      const double y = DrawnY(x);
      EXPECT_TRUE(y >= 0 && y <= N - 1) << "p = " << p << ", x = " << x << ": " << y;
      EXPECT_EQ(DrawnX(x), 1.5) << "p = " << p << ", x = " << x;
    }
  }
  // A table that claims more samples than it holds reads its own last ones.
  drawnStore.lastSample[SLOT] = 1000000;
  for (double p : periods) {
    waveTable.period[SLOT] = p;
    for (double x : xs) {
      const double y = DrawnY(x);
      EXPECT_TRUE(y >= 0 && y <= N - 1) << "p = " << p << ", x = " << x;
    }
  }
}

TEST_F(DrawnWaves, ChangingUxKeepsTheCurveInLengthUnits) {
  installSawtooth(SLOT, true, 0);
  // x curve: a ramp too, so both tables are checked.
  double* x = drawnStore.drawnTable[DRAWN_X_OFFSET + SLOT];
  for (int i = 0; i < N; ++i) x[i] = 2 * i;
  const double positions[] = {0.3, 1.1, 1.99, -0.7, 5.3, 17.02};
  double before[6], beforeX[6];
  for (int k = 0; k < 6; ++k) {
    before[k] = DrawnY(positions[k]);
    beforeX[k] = DrawnX(positions[k]);
  }
  for (int ux : {100, 10, 57}) {
    sim.ux = ux;
    recomputeMaxima(sim.W, sim.ux);
    EXPECT_EQ(waveTable.period[SLOT], 2) << ux;
    for (int k = 0; k < 6; ++k) {
      EXPECT_NEAR(DrawnY(positions[k]), before[k], 1e-9) << "ux " << ux << " x " << positions[k];
      EXPECT_NEAR(DrawnX(positions[k]), beforeX[k], 1e-9) << "ux " << ux;
      EXPECT_NEAR(DrawnY(positions[k] + 2), before[k], 1e-9) << "ux " << ux;
    }
  }
  EXPECT_EQ(waveTable.maxHalfPeriods[SLOT], 11);  // 640 / (2 * 57 * 0.5)
}

TEST_F(DrawnWaves, TablesAndBuffersHoldTheGridWidthPlusTwo) {
  struct Case {
    int W, ux, capacity;
  } cases[] = {{640, 25, 602}, {1024, 100, 902}, {780, 25, 752}, {320, 10, 312}, {320, 100, 202}};
  for (const Case& c : cases) {
    sim.W = c.W;
    sim.ux = c.ux;
    EXPECT_EQ(DrawnCapacity(), c.capacity) << c.W << " / " << c.ux;
    double* t = NewDrawnTable(DRAWN_X_OFFSET + 3);
    EXPECT_EQ(drawnStore.capacity[DRAWN_X_OFFSET + 3], c.capacity);
    EXPECT_TRUE(drawnStore.present[DRAWN_X_OFFSET + 3]);
    for (int i = 0; i < c.capacity; ++i) ASSERT_EQ(t[i], 0) << i;
    t[c.capacity - 1] = 9;  // written to the last double: the sanitizer build checks the size
    double* b = ReplaceGridBuffer(editState.yWorked);
    EXPECT_EQ(editState.yWorked.size, c.capacity);
    for (int i = 0; i < c.capacity; ++i) ASSERT_EQ(b[i], 0) << i;
    b[c.capacity - 1] = 9;
  }
  ReplaceBuffer(editState.yInitial, 12);  // initialLast + 2 for N = 10
  EXPECT_EQ(editState.yInitial.size, 12);
  DropDrawnTable(DRAWN_X_OFFSET + 3);
  EXPECT_FALSE(drawnStore.present[DRAWN_X_OFFSET + 3]);
  EXPECT_EQ(drawnStore.drawnTable[DRAWN_X_OFFSET + 3], nullptr);
  ReleaseBuffer(editState.yWorked);
  ReleaseBuffer(editState.yInitial);
}

TEST_F(DrawnWaves, CopiedTableKeepsItsDensityAcrossUx) {
  installSawtooth(SLOT);
  sim.ux = 50;  // the dialog changed ux; the copy is evaluated at the original density
  CopyDrawnTable(SLOT, 9);
  InstallDrawnWave(9, waveTable.drawnForm[SLOT].period, false);
  EXPECT_TRUE(drawnStore.present[9]);
  for (double x : {0.3, 1.1, 1.99}) {
    currentDrawnSlot = SLOT;
    const double original = DrawnY(x);
    currentDrawnSlot = 9;
    EXPECT_NEAR(DrawnY(x), original, 1e-9) << x;
  }
  // Resampling at the current ux through the table's own density.
  EXPECT_NEAR(DrawnSampleAt(9, 12.5), 12.5, 1e-12);
  EXPECT_EQ(DrawnSampleAt(9, 1e9), 0);  // past the end: the closing sample
  EXPECT_EQ(DrawnSampleAt(30, 3), 0);   // no such table
}

}  // namespace
