// A long seeded random session in the wave editor: keys mashed during the
// drawing, clicks faster than any hand, pointer paths that leave the window,
// wheel notches, and between editor runs other slots, other marks, other
// graphics modes and other ux. The sanitizer build runs it too: no table or
// buffer may be read or written outside its bounds, and every run ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "app/dispatch.h"
#include "app/main_loop.h"
#include "core/sim_state.h"
#include "editor/edit_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "tests/support/random_user.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

namespace {

constexpr long EVENTS = 100000;

std::mt19937 rng(20240611);

int uniform(int lo, int hi) {
  return std::uniform_int_distribution<int>(lo, hi)(rng);
}

long injected = 0;
bool inEditor = false;  // input is made up only while the editor runs

void randomEvent() {
  rnduser::editorEvent(rng);
  ++injected;
}

// Every table in use holds its curve and its closing sample; the period of
// a slot showing its drawn wave is its samples at their density.
void checkTables() {
  for (int s = 0; s < DRAWN_SLOTS; ++s) {
    if (!drawnStore.present[s]) continue;
    const int companion = waveTable.drawnForm[s].companion;
    for (int i : {s, DRAWN_X_OFFSET + s}) {
      if (i != s && companion != DRAWN_X_SLOT) continue;  // an x table no longer used
      ASSERT_TRUE(drawnStore.present[i]) << i;
      ASSERT_NE(drawnStore.drawnTable[i], nullptr) << i;
      ASSERT_GE(drawnStore.lastSample[i], 1) << i;
      ASSERT_LE(drawnStore.lastSample[i], drawnStore.capacity[i] - 1) << i;
    }
    if (!showsBuiltIn(s)) {
      const double N = drawnStore.lastSample[s];
      EXPECT_NEAR(waveTable.period[s], N / drawnStore.sampleUx[s], 1e-9) << s;
    }
  }
  const EditState& e = editState;
  if (e.yWorked.data != nullptr) {
    ASSERT_GE(e.lastSample, 1);
    ASSERT_GE(e.yWorked.size, e.workedLast + 1);
    ASSERT_GE(e.yInitial.size, e.initialLast + 1);
  }
}

TEST(WaveEditorFuzz, ARandomSessionNeverCorruptsATableAndAlwaysEnds) {
  memdrv::use(1024, 768);
  startUp();
  sim.demoIndex = 1 << 20;  // past the start-up demonstration
  memdrv::setIdleHook([] {
    if (!inEditor) return;
    if (injected < EVENTS) {
      if (uniform(0, 2) == 0) randomEvent();
      return;
    }
    // The budget is spent: leave the run (Escape ends a drawing, acts as ok
    // in the panel, finishes after ok; a left press ends an x curve with
    // one column left).
    static int closing = 0;
    if (++closing % 5 == 0) {
      memdrv::key(GrKey_Escape);
    } else if (closing % 5 == 2) {
      memdrv::buttonDown(1, memdrv::pointerX(), memdrv::pointerY());
    } else if (closing % 5 == 3) {
      memdrv::buttonUp(1, memdrv::pointerX(), memdrv::pointerY());
    }
  });

  int runs = 0;
  while (injected < EVENTS) {
    // Between runs: another slot, another mark, another mode or ux now and then.
    switch (uniform(0, 7)) {
      case 0: {
        int key = '0' + uniform(0, 9);
        dispatch(key);
        break;
      }
      case 1: {
        const int m = uniform(-1, 23);
        sim.marked.slot = m;
        sim.marked.isDrawn = m >= 0 && drawnStore.present[m] && uniform(0, 1);
        break;
      }
      case 2: {
        int key = GrKey_F2 + uniform(0, 3);
        dispatch(key);
        break;
      }
      case 3:
        sim.ux = uniform(10, 100);
        recomputeMaxima(sim.W, sim.ux);
        break;
      default:
        break;
    }
    const std::int64_t start = memdrv::now();
    int key = 'f';
    inEditor = true;
    dispatch(key);
    inEditor = false;
    ++runs;
    ASSERT_LT(memdrv::now() - start, 3600 * 1000) << "an editor run that would not end";
    checkTables();
    if (HasFatalFailure()) return;
    // What the editor left unread is not for the animation (it would open
    // the dialog or the exit question); then the animation evaluates
    // whatever the editor left in the slot.
    do {
      GrMouseGetEventT(GR_M_EVENT, &inputEvent, 0);
    } while (inputEvent.flags & ~GR_M_MOTION);
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(mainLoopPass());
  }
  EXPECT_GE(injected, EVENTS);
  EXPECT_GT(runs, 50);
  RecordProperty("runs", runs);
  RecordProperty("virtualMs", static_cast<int>(memdrv::now() / 1000) * 1000);
}

}  // namespace
