// Selection of a slot, the toggle between a slot's built-in and drawn
// variants, and the half-period maxima.
#include "waves/wave_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "app/main_loop.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "core/wave_selection.h"
#include "platform/memory_driver.h"
#include "waves/drawn_waves.h"

namespace {

TEST(WaveTableMaxima, HalfPeriodsThatFitTheWidth) {
  initWaveTable();
  recomputeMaxima(640, 25);
  EXPECT_EQ(waveTable.maxHalfPeriods[0], 25);  // period 2: 25 px per half-period
  EXPECT_EQ(waveTable.maxHalfPeriods[8], 5);   // period 10: 125 px
  EXPECT_EQ(waveTable.maxHalfPeriods[12], 2);  // period 20: 250 px
  EXPECT_EQ(waveTable.builtInForm[8].maxHalfPeriods, 5);
}

TEST(WaveTableMaxima, PeriodWiderThanTheScreenGivesZeroWithoutFault) {
  initWaveTable();
  sim.slot = 12;  // period 4c = 20: half a period is 250 px
  sim.halfPeriods = 1;
  recomputeMaxima(200, 25);
  clampHalfPeriods();
  EXPECT_EQ(waveTable.maxHalfPeriods[12], 0);
  EXPECT_EQ(sim.halfPeriods, 0);
  // The string is then a single column: S0 from column 0 to 0.
  const FramePixels s0 = s0Pixels();
  EXPECT_EQ(s0.first, 0);
  EXPECT_EQ(s0.last, 0);

  // A degenerate period (zero or negative) must not divide by zero.
  waveTable.period[5] = 0;
  waveTable.builtInForm[6].period = -3;
  recomputeMaxima(200, 25);
  EXPECT_EQ(waveTable.maxHalfPeriods[5], 0);
  EXPECT_EQ(waveTable.builtInForm[6].maxHalfPeriods, 0);
  for (int s = 0; s < 24; ++s) EXPECT_TRUE(std::isfinite(waveTable.maxHalfPeriods[s])) << s;
}

// Selection prints its read-out, so these run on the real program.
class WaveSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
  }

  // A drawn variant of slot s made by hand: period 6, companion DrawnX,
  // 4 half-periods of which 7 fit.
  void giveDrawnWave(int s) {
    static double yTable[400];
    static double xTable[400];
    drawnStore.drawnTable[s] = yTable;
    drawnStore.drawnTable[24 + s] = xTable;
    drawnStore.present[s] = true;
    drawnStore.present[24 + s] = true;
    waveTable.drawnForm[s] = WaveForm{nullptr, 6.0, DRAWN_X_SLOT, 4, 7};
  }
};

TEST_F(WaveSelection, HalfPeriodsLimitedToWhatFits) {
  recomputeMaxima(160, 25);  // period 2: 6 half-periods of 25 px fit in 160
  selectSlot(0, COMPONENT_BOTH, '0');
  EXPECT_EQ(sim.halfPeriods, 6);
  EXPECT_EQ(waveTable.halfPeriodCount[0], 10);  // the slot keeps its own count
  EXPECT_EQ(currentDrawnSlot, 0);
}

TEST_F(WaveSelection, EvaluatorSlotsFollowTheComponentMode) {
  recomputeMaxima(1024, 25);
  struct Case {
    int mode, a, b, c, d;
  } cases[] = {{COMPONENT_RIGHT, 10, 24, 25, 24},
               {COMPONENT_LEFT, 24, 10, 24, 25},
               {COMPONENT_BOTH, 10, 10, 25, 25}};
  for (const Case& c : cases) {
    selectSlot(10, c.mode, 'a');
    EXPECT_EQ(sim.evalA, c.a);
    EXPECT_EQ(sim.evalB, c.b);
    EXPECT_EQ(sim.evalC, c.c);
    EXPECT_EQ(sim.evalD, c.d);
  }
}

TEST_F(WaveSelection, RightGoingComponentAloneAtRest) {
  recomputeMaxima(1024, 25);
  sim.slot = 0;
  selectSlot(0, COMPONENT_RIGHT, '0');
  for (double t : {0.0, 0.13, 1.7}) {
    for (double x : {0.0, 0.3, 2.25, 7.9}) {
      const Displacement d = displacement(nullptr, x, t);
      EXPECT_NEAR(d.vertical, 4 * std::sin(std::numbers::pi * (sim.c * t - x)), 1e-12);
      EXPECT_EQ(d.horizontal, 0);
    }
  }
}

TEST_F(WaveSelection, SecondPressTogglesBetweenBuiltInAndDrawn) {
  recomputeMaxima(1024, 25);
  giveDrawnWave(3);
  const WaveFn builtIn = waveTable.function[3];
  waveTable.halfPeriodCount[3] = 3;  // as if '+' had been pressed on the built-in wave

  sim.lastWaveKey = '3';
  selectSlot(3, COMPONENT_BOTH, '3');
  EXPECT_EQ(waveTable.function[3], &DrawnY);
  EXPECT_FALSE(showsBuiltIn(3));
  EXPECT_EQ(waveTable.period[3], 6);
  EXPECT_EQ(waveTable.companion[3], DRAWN_X_SLOT);
  EXPECT_EQ(sim.evalC, DRAWN_X_SLOT);
  EXPECT_EQ(sim.halfPeriods, 4);
  EXPECT_EQ(waveTable.builtInForm[3].halfPeriodCount, 3);

  waveTable.halfPeriodCount[3] = 5;  // '+' on the drawn wave
  selectSlot(3, COMPONENT_BOTH, '3');
  EXPECT_EQ(waveTable.function[3], builtIn);
  EXPECT_TRUE(showsBuiltIn(3));
  EXPECT_EQ(waveTable.period[3], 10);
  EXPECT_EQ(waveTable.companion[3], 24);
  EXPECT_EQ(sim.halfPeriods, 3);  // each variant keeps its own count
  EXPECT_EQ(waveTable.drawnForm[3].halfPeriodCount, 5);
}

TEST_F(WaveSelection, NoToggleWithoutDrawnWaveOrAfterAnotherKey) {
  recomputeMaxima(1024, 25);
  sim.lastWaveKey = '3';
  selectSlot(3, COMPONENT_BOTH, '3');  // no drawn wave in slot 3
  EXPECT_TRUE(showsBuiltIn(3));

  giveDrawnWave(3);
  sim.lastWaveKey = '4';  // '3', '4', '3'
  selectSlot(3, COMPONENT_BOTH, '3');
  EXPECT_TRUE(showsBuiltIn(3));
}

TEST_F(WaveSelection, DialogKeepsADrawnVariantAndItsBuiltInProfile) {
  recomputeMaxima(1024, 25);
  giveDrawnWave(3);
  const WaveFn builtIn = waveTable.function[3];
  sim.lastWaveKey = '3';
  selectSlot(3, COMPONENT_BOTH, '3');  // shows the drawn wave

  sim.c = 4;
  rederiveForC();
  EXPECT_EQ(waveTable.function[3], &DrawnY);
  EXPECT_EQ(waveTable.period[3], 6);  // the drawn tables' period
  EXPECT_EQ(waveTable.builtInForm[3].function, builtIn);
  EXPECT_EQ(waveTable.builtInForm[3].period, 8);  // 2c with the new c

  selectSlot(3, COMPONENT_BOTH, '3');
  EXPECT_EQ(waveTable.function[3], builtIn);
  EXPECT_EQ(waveTable.period[3], 8);
}

}  // namespace
