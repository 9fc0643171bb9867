// The reshaping operations of the wave editor's panel on a slot's tables:
// rotations, smoothing, heights, lengths, cancel and the duplication of y
// into x, without any screen.
#include "editor/panel_ops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/sim_state.h"
#include "editor/edit_state.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

namespace {

constexpr int S = 5;

using Curve = std::vector<double>;

Curve tableOf(int index, int N) {
  return Curve(drawnStore.drawnTable[index], drawnStore.drawnTable[index] + N + 1);
}
Curve yOf(int N) {
  return tableOf(S, N);
}
Curve xOf(int N) {
  return tableOf(DRAWN_X_OFFSET + S, N);
}

class PanelOps : public ::testing::Test {
 protected:
  void SetUp() override {
    sim.W = 1024;  // grid of 975 columns at ux 25
    sim.ux = 25;
    sim.uy = 20;
    sim.ampDivisor = 2;
    initWaveTable();
    ASSERT_EQ(gridWidth(), 975);
  }

  // A drawn wave of N samples in slot S as the editor leaves it after
  // drawing: an irregular y (and x) closing on its first sample.
  static void makeWave(int N, bool withX) {
    EditState& e = editState;
    double* y = NewDrawnTable(S);
    for (int i = 0; i < N; ++i) y[i] = std::sin(0.3 * i) + 0.01 * ((i * 7) % 5);
    y[N] = y[0];
    e.lastSample = e.initialLast = e.workedLast = N;
    ReplaceGridBuffer(e.yScratch);
    double* first = ReplaceBuffer(e.yInitial, N + 2);
    double* worked = ReplaceGridBuffer(e.yWorked);
    for (int i = 0; i <= N; ++i) first[i] = worked[i] = y[i];
    if (withX) {
      double* x = NewDrawnTable(DRAWN_X_OFFSET + S);
      for (int i = 0; i < N; ++i) x[i] = std::cos(0.2 * i) - 0.02 * (i % 3);
      x[N] = x[0];
      ReplaceGridBuffer(e.xScratch);
      double* xFirst = ReplaceBuffer(e.xInitial, N + 2);
      double* xWorked = ReplaceGridBuffer(e.xWorked);
      for (int i = 0; i <= N; ++i) xFirst[i] = xWorked[i] = x[i];
    }
    e.ySmoothCount = e.xSmoothCount = 0;
    e.lengthFactor = 1.0;
    InstallDrawnWave(S, static_cast<double>(N) / sim.ux, withX);
  }
};

void expectNear(const Curve& a, const Curve& b, double tol) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tol) << "sample " << i;
}

TEST_F(PanelOps, RotationsMoveOneColumnAndComeBackExactly) {
  const int N = 40;
  for (const bool onX : {false, true}) {
    SCOPED_TRACE(onX ? "x" : "y");
    makeWave(N, true);
    const Curve before = onX ? xOf(N) : yOf(N);
    const Curve other = onX ? yOf(N) : xOf(N);
    auto cur = [&] { return onX ? xOf(N) : yOf(N); };

    RotateCurve(S, onX, true);
    const Curve right = cur();
    for (int i = 0; i < N; ++i) EXPECT_EQ(right[i], before[i + 1]);  // one column right
    EXPECT_EQ(right[N], right[0]);
    RotateCurve(S, onX, false);
    EXPECT_EQ(cur(), before);

    for (int k = 0; k < N; ++k) RotateCurve(S, onX, true);
    EXPECT_EQ(cur(), before);
    for (int k = 0; k < N; ++k) RotateCurve(S, onX, false);
    EXPECT_EQ(cur(), before);
    EXPECT_EQ(onX ? yOf(N) : xOf(N), other);  // the other curve is left alone
  }
}

TEST_F(PanelOps, SmoothingAveragesTheInsideAndKeepsBothEnds) {
  const int N = 30;
  makeWave(N, false);
  double* y = drawnStore.drawnTable[S];
  y[N] = y[0] = 5;  // a step at the period's end
  const Curve before = yOf(N);
  ASSERT_TRUE(SmoothCurve(S, false));
  const Curve after = yOf(N);
  EXPECT_EQ(after[0], 5);
  EXPECT_EQ(after[N], 5);
  for (int i = 1; i < N; ++i) {
    EXPECT_DOUBLE_EQ(after[i], (before[i - 1] + before[i] + before[i + 1]) / 3) << i;
  }
  EXPECT_EQ(editState.ySmoothCount, 1);
  EXPECT_EQ(editState.xSmoothCount, 0);

  // One sample: nothing to average, but it still counts.
  makeWave(1, false);
  const Curve one = yOf(1);
  ASSERT_TRUE(SmoothCurve(S, false));
  EXPECT_EQ(yOf(1), one);
  EXPECT_EQ(editState.ySmoothCount, 1);
}

TEST_F(PanelOps, HeightsScaleByOneHundredthAndBackUpToRounding) {
  const int N = 20;
  makeWave(N, false);
  const Curve before = yOf(N);
  ScaleCurve(S, false, HEIGHT_DOWN);
  for (int i = 0; i <= N; ++i) EXPECT_DOUBLE_EQ(yOf(N)[i], before[i] * 0.99);
  ScaleCurve(S, false, HEIGHT_UP);
  expectNear(yOf(N), before, 1e-14);
}

TEST_F(PanelOps, LengthResamplesTheWorkedCopyOfBothCurves) {
  const int N = 60;
  makeWave(N, true);
  const Curve y0 = yOf(N), x0 = xOf(N);

  ASSERT_TRUE(ChangeLength(S, -1, true));
  EXPECT_EQ(editState.lastSample, N - 1);
  EXPECT_DOUBLE_EQ(waveTable.period[S], (N - 1) / 25.0);
  EXPECT_DOUBLE_EQ(waveTable.drawnForm[S].period, (N - 1) / 25.0);
  // Both curves resampled: the first and the last sample stay the ends of the
  // worked curve, the middle is in between its neighbours.
  EXPECT_DOUBLE_EQ(yOf(N - 1)[0], y0[0]);
  EXPECT_NEAR(yOf(N - 1)[N - 1], y0[N], 1e-12);
  EXPECT_NEAR(xOf(N - 1)[N - 1], x0[N], 1e-12);

  ASSERT_TRUE(ChangeLength(S, -1, true));
  ASSERT_TRUE(ChangeLength(S, +1, true));
  ASSERT_TRUE(ChangeLength(S, +1, true));
  EXPECT_EQ(editState.lastSample, N);
  EXPECT_NEAR(editState.lengthFactor, 1.0, 1e-12);
  expectNear(yOf(N), y0, 1e-12);
  expectNear(xOf(N), x0, 1e-12);
  // The worked copies were never touched.
  EXPECT_EQ(Curve(editState.yWorked.data, editState.yWorked.data + N + 1), y0);
}

TEST_F(PanelOps, LengthAfterAChangeOfShapeStartsFromTheNewShape) {
  const int N = 50;
  makeWave(N, false);
  SmoothCurve(S, false);
  RefreshWorkedCopies(S, false);
  const Curve smoothed = yOf(N);
  ChangeLength(S, +1, false);
  ChangeLength(S, -1, false);
  expectNear(yOf(N), smoothed, 1e-12);
}

TEST_F(PanelOps, KeysAtTheirLimitsDoNothing) {
  struct Case {
    const char* name;
    int N;
    std::function<bool()> op;
  };
  const std::vector<Case> cases = {
      {"d at the minimum length ux / 2", 12, [] { return ChangeLength(S, -1, false); }},
      {"D at the grid's width", 975, [] { return ChangeLength(S, +1, false); }},
      {"c when the first length exceeds the grid", 40,
       [] {
         editState.initialLast = gridWidth() + 2;
         return CancelChanges(S, false);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    makeWave(c.N, false);
    const Curve before = yOf(c.N);
    const double period = waveTable.period[S];
    EXPECT_FALSE(c.op());
    EXPECT_EQ(yOf(c.N), before);
    EXPECT_EQ(editState.lastSample, c.N);
    EXPECT_EQ(waveTable.period[S], period);
  }
  // One step inside the limits works.
  makeWave(13, false);
  EXPECT_TRUE(ChangeLength(S, -1, false));
  makeWave(974, false);
  EXPECT_TRUE(ChangeLength(S, +1, false));
  EXPECT_EQ(editState.lastSample, 975);
}

TEST_F(PanelOps, CancelReturnsBothCurvesToTheirFirstShapeAndLength) {
  const int N = 45;
  makeWave(N, true);
  const Curve y0 = yOf(N), x0 = xOf(N);
  SmoothCurve(S, false);
  SmoothCurve(S, true);
  RefreshWorkedCopies(S, true);
  RotateCurve(S, true, true);
  ScaleCurve(S, false, HEIGHT_UP);
  RefreshWorkedCopies(S, true);
  ChangeLength(S, -1, true);
  ChangeLength(S, -1, true);
  ASSERT_EQ(editState.lastSample, N - 2);

  ASSERT_TRUE(CancelChanges(S, true));
  EXPECT_EQ(editState.lastSample, N);
  EXPECT_EQ(editState.workedLast, N);
  EXPECT_EQ(yOf(N), y0);
  EXPECT_EQ(xOf(N), x0);
  EXPECT_EQ(Curve(editState.yWorked.data, editState.yWorked.data + N + 1), y0);
  EXPECT_EQ(editState.ySmoothCount, 0);
  EXPECT_EQ(editState.xSmoothCount, 0);
  EXPECT_EQ(editState.lengthFactor, 1.0);
  EXPECT_DOUBLE_EQ(waveTable.period[S], N / 25.0);
}

TEST_F(PanelOps, DuplicatingYIntoXDisplacesAsManyPointsAlongAsAcross) {
  const int N = 30;
  makeWave(N, false);
  SmoothCurve(S, false);
  RefreshWorkedCopies(S, false);
  const Curve y = yOf(N);
  DuplicateYIntoX(S);
  ASSERT_TRUE(drawnStore.present[DRAWN_X_OFFSET + S]);
  const Curve x = xOf(N);
  // y in uy points per unit, x in ux points per unit: the same points.
  for (int i = 0; i <= N; ++i) EXPECT_DOUBLE_EQ(x[i] * sim.ux, y[i] * sim.uy) << i;
  for (int i = 0; i <= N; ++i) {
    EXPECT_DOUBLE_EQ(editState.xInitial.data[i] * sim.ux, editState.yInitial.data[i] * sim.uy);
  }
  EXPECT_EQ(waveTable.companion[S], DRAWN_X_SLOT);
  EXPECT_EQ(waveTable.drawnForm[S].companion, DRAWN_X_SLOT);
  EXPECT_EQ(editState.xSmoothCount, editState.ySmoothCount);
}

TEST_F(PanelOps, ResamplingNeverReadsPastItsSource) {
  // Exactly srcLast + 1 values: a read past them is caught by the sanitizer
  // build; factors that overshoot keep to the last sample.
  const Curve src = {0, 1, 2, 3};
  Curve dst(9);
  ResampleSamples(src.data(), 3, 0.5, dst.data(), 6);
  expectNear(Curve(dst.begin(), dst.begin() + 7), {0, 0.5, 1, 1.5, 2, 2.5, 3}, 1e-15);
  ResampleSamples(src.data(), 3, 1.0000001, dst.data(), 8);
  EXPECT_EQ(dst[8], 3);
}

}  // namespace
