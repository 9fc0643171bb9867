#include "app/main_loop.h"

#include <cstdint>
#include <initializer_list>

#include "app/dispatch.h"
#include "core/clocks.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "core/twins.h"
#include "editor/edit_state.h"
#include "platform/gr.h"
#include "screen/clock_drawing.h"
#include "screen/frame_draw.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/readouts.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

const DemoStep demoSteps[DEMO_STEPS] = {
    {'p', 1},  {'T', 1}, {'m', 12}, {'i', 1}, {'2', 1}, {'K', 1},   {'1', 1},
    {333, 40}, {'z', 1}, {328, 51}, {'o', 1}, {'=', 1}, {'V', 200}, {'P', 1},
};

namespace {

constexpr int SLOW_PACING_FROM_MS = 25;  // from this dly on, t advances by the clock
constexpr int SLOW_PACING_SLEEP_MS = 20;
constexpr int KEY_PGUP = 329;
constexpr int KEY_PGDN = 337;
constexpr int TWINS_BOX = 62;

int dispatchedKey = -1;
bool shutDownDone = false;

// The pacing clock: milliseconds * 1000, held in 32 bits; it wraps about
// every 71 minutes, which the difference below tolerates.
std::uint32_t clockReading() {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(GrClockMs()) * 1000u);
}

// |now - then| of two wrapping readings, taken modulo 2^32 as a signed value
// so that a reading just after the wrap is close to one just before it.
std::int64_t clockDistance(std::uint32_t now, std::uint32_t then) {
  const auto d = static_cast<std::int32_t>(now - then);
  return d < 0 ? -static_cast<std::int64_t>(d) : static_cast<std::int64_t>(d);
}

void pace() {
  if (sim.dly <= 0) {
    sim.t += sim.dt;
  } else if (sim.dly < SLOW_PACING_FROM_MS) {
    sim.t += sim.dt;
    GrSleep(sim.dly);
  } else {
    GrSleep(SLOW_PACING_SLEEP_MS);
    const std::uint32_t now = clockReading();
    if (clockDistance(now, sim.lastAdvanceMs) >= 1000 * static_cast<std::int64_t>(sim.dly)) {
      sim.t += sim.dt;
      sim.lastAdvanceMs = clockReading();
    }
  }
}

int keyOfPass() {
  int key = (inputEvent.flags & GR_M_KEYPRESS) ? inputEvent.key : ClickToKey(0, sim.boxLimit);
  if (sim.keyOverride != -1) key = sim.keyOverride;

  if (sim.twinsReturn) {
    if (key == '/' || key == -1) {
      key = twinsKey();
      // The return ended (-2: finished; or given up): its box goes out.
      if (!sim.twinsReturn) ToggleKeyBox(TWINS_BOX);
    } else if (key != 'w' && key != 'W') {
      ToggleKeyBox(TWINS_BOX);
      sim.twinsReturn = 0;
    }
  }

  if (sim.demoIndex < DEMO_STEPS) {
    const DemoStep& step = demoSteps[sim.demoIndex];
    key = step.key;
    sim.demoRepeat += 1;
    if (sim.demoRepeat >= step.repeats) {
      sim.demoIndex += 1;
      sim.demoRepeat = 0;
      if (sim.demoIndex == DEMO_STEPS) {
        sim.dly = 1;
        ShowDelay();
      }
    }
  }

  if (inputEvent.flags & GR_M_P4_DOWN) key = KEY_PGUP;
  if (inputEvent.flags & GR_M_P5_DOWN) key = KEY_PGDN;
  if (inputEvent.flags & GR_M_RIGHT_DOWN) rightClick(key);
  return key;
}

}  // namespace

void startUp() {
  sim = SimState{};
  shutDownDone = false;
  dispatchedKey = -1;

  FitModesToScreen();
  for (int k = 0; k < 5; ++k) sim.modeDtRatio[k] = MODE_DT_RATIO[k];
  sim.keyOverride = -1;

  initWaveTable();
  ClearDrawnWaves();
  lastEditedSlot = -1;

  sim.ux = 25;
  sim.uy = 20;
  sim.dv = 0.02;
  sim.dtStep = sim.dt = 0.01;
  sim.x0 = 0;

  setFrameVelocity(sim.S1, sim.S1.v);
  deriveStepBoost();
  setFrameVelocity(sim.S2, sim.S2.v);

  sim.slot = 3;
  sim.evalA = sim.evalB = 3;
  sim.evalC = sim.evalD = waveTable.companion[3];
  sim.halfPeriods = waveTable.halfPeriodCount[3];
  currentDrawnSlot = sim.slot;
  sim.gmode = bestMode;
  for (int& lit : boxLit) lit = 0;

  SetGraphicsModeTwice(sim.gmode);

  ToggleKeyBox(sim.slot - sim.setBase);
  ToggleKeyBox(43);

  sim.lastAdvanceMs = clockReading();
  sim.boxLimit = 58;
  sim.componentMode = 2;
  sim.lastArrowSlot = 3;
  sim.t = 0;
  sim.unitOrigin = 0;
  for (MovingFrame* f : {&sim.S1, &sim.S2}) {
    f->frameShift = 0;
    f->phasePlus = 0;
    f->phaseMinus = 0;
  }
}

bool mainLoopPass() {
  drawFrame();
  if (sim.nClocks != 0 && sim.gmode != 0) drawRedPointDistances();

  if (sim.twinsReturn) {
    const MovingFrame& s1 = sim.S1;
    const MovingFrame& s2 = sim.S2;
    sim.distS1 = (s1.b - 1) * sim.x0 + (s1.v * sim.t + s1.frameShift);
    sim.distS2 = (s2.b - 1) * sim.x0 + (s2.v * sim.t + s2.frameShift);
  }

  pace();

  GrMouseGetEventT(GR_M_EVENT, &inputEvent, 0);
  int key = keyOfPass();

  dispatchedKey = key;
  dispatch(key);
  if (sim.exitRequested) return false;

  if (GrCloseRequested()) {
    shutDown();
    return false;
  }
  return true;
}

void shutDown() {
  if (shutDownDone) return;
  shutDownDone = true;
  GrMouseUnInit();
}

int lastDispatchedKey() {
  return dispatchedKey;
}
