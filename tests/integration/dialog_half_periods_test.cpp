// The number of half-periods that '+' may reach after the console dialog
// changed c or ux, through the real dialog and main loop in the 640x400 mode
// (F2): the string of nhp half-periods, nhp * p * ux / 2 points long, must
// fit the 640-point window, and a count that no longer fits comes down at
// once with its read-out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/console_capture.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/readouts.h"
#include "tests/support/panel_helpers.h"
#include "waves/wave_table.h"

namespace {

constexpr int HALF_PERIOD_BOX = 15;  // "nhp="

class HalfPeriodsAfterTheDialog : public testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    gr_console::captureInto(&out);
    startUp();
    while (sim.demoIndex < DEMO_STEPS) ASSERT_TRUE(mainLoopPass());
    press(GrKey_F2);
    ASSERT_EQ(sim.W, 640);
  }
  void TearDown() override {
    memdrv::setIdleHook(nullptr);
    gr_console::captureInto(nullptr);
  }

  void press(int key, int times = 1) {
    for (int n = 0; n < times; ++n) {
      memdrv::key(key);
      ASSERT_TRUE(mainLoopPass());
    }
  }

  // '*' answered with `answers` (typed once the dialog has written to the
  // console), run by the main loop.
  void dialog(const std::string& answers) {
    out.clear();
    std::size_t next = 0;
    memdrv::setIdleHook([&] {
      if (!out.empty() && next < answers.size()) {
        memdrv::key(static_cast<unsigned char>(answers[next++]));
      }
    });
    press('*');
    memdrv::setIdleHook(nullptr);
    ASSERT_EQ(next, answers.size()) << "the dialog did not take its answers";
    ASSERT_EQ(lastDispatchedKey(), '*');
  }

  // Points of the string's length for n half-periods of the current wave.
  static double stringLength(double n) { return n * waveTable.period[sim.slot] * sim.ux * 0.5; }

  static bool readoutShows(double n) {
    const BoxCorner o = BoxOrigin(HALF_PERIOD_BOX);
    const KeyBoxLine& l = keyBoxes[HALF_PERIOD_BOX].lines[0];
    const ReadoutText r = FormatHalfPeriods(n);
    return panel::textMismatch(o.x + l.x, o.y + l.y, r.text, r.cells, labelFont, clGrey, clNight) ==
           0;
  }

  std::string out;
};

TEST_F(HalfPeriodsAfterTheDialog, PlusStopsAtWhatTheWindowHoldsWithTheNewCOrUx) {
  struct Case {
    const char* name;
    int waveKey;
    const char* answers;  // ux, c, v1, v2, dv
    int ux;
    double c;
    double most;  // half-periods of that wave in 640 points
  } cases[] = {
      // Wave 4, period 2 pi: 157 points a half-period at ux 50, 31 at ux 10.
      {"ux raised to 50", '4', "o\r50\r\r\r\r\r", 50, 5, 4},
      {"ux lowered to 10", '4', "o\r10\r\r\r\r\r", 10, 5, 20},
      // Wave 3, period 2c: 12.5 points a half-period at c 0.5 (ux 25).
      {"c lowered to 0.5", '3', "o\r\r0.5\r\r\r\r", 25, 0.5, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialog(c.answers);
    ASSERT_EQ(sim.ux, c.ux);
    ASSERT_EQ(sim.c, c.c);
    press(c.waveKey);
    press('+', 80);
    EXPECT_EQ(sim.halfPeriods, c.most);
    EXPECT_LE(stringLength(sim.halfPeriods), sim.W);
    EXPECT_GT(stringLength(sim.halfPeriods + 1), sim.W) << "'+' stopped short";
    EXPECT_TRUE(readoutShows(c.most));
    // Back to the start values for the next case.
    dialog("o\r25\r5\r\r\r\r");
    press('i');
  }
}

TEST_F(HalfPeriodsAfterTheDialog, ACountThatNoLongerFitsComesDownWithItsReadout) {
  // Wave 3 at c = 5: five half-periods of 125 points fill 625 of 640.
  press('3');
  press('+', 6);
  ASSERT_EQ(sim.halfPeriods, 5);
  ASSERT_TRUE(readoutShows(5));

  // c = 17: a half-period is 425 points; one fits, and the string of five
  // (2125 points) would wind over itself.
  dialog("o\r\r17\r\r\r\r");
  ASSERT_EQ(sim.c, 17);
  EXPECT_EQ(sim.halfPeriods, 1);
  EXPECT_LE(stringLength(sim.halfPeriods), sim.W);
  EXPECT_TRUE(readoutShows(1)) << "the read-out follows at once";
  press('+');
  EXPECT_EQ(sim.halfPeriods, 1);

  // Back to c = 5: the count stays where it is, and '+' may go up again.
  dialog("o\r\r5\r\r\r\r");
  EXPECT_EQ(sim.halfPeriods, 1);
  press('+', 6);
  EXPECT_EQ(sim.halfPeriods, 5);
  EXPECT_TRUE(readoutShows(5));

  // ux = 50: 250 points a half-period, two fit.
  dialog("o\r50\r\r\r\r\r");
  ASSERT_EQ(sim.ux, 50);
  EXPECT_EQ(sim.halfPeriods, 2);
  EXPECT_TRUE(readoutShows(2));
}

}  // namespace
