#include "app/main_loop.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "app/dispatch.h"
#include "app/page_requests.h"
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
bool drawEveryPass = false;

// The state the animation on the screen was drawn from, while no key has
// been handled since: a key may change what drawing reads beyond the state
// (the wave tables, the mode, the editor's grid or the exit question left on
// the screen). A pass whose state is the same draws nothing: its picture is
// on the screen already.
SimState shownState;
bool shownStateValid = false;
// The state at the start of a pass that did not draw, for a key whose
// command lets the window present before the pass ends.
SimState passStartState;

static_assert(std::is_trivially_copyable_v<SimState>, "states are compared byte for byte");

bool sameAsShown() {
  return shownStateValid && std::memcmp(&sim, &shownState, sizeof sim) == 0;
}

void drawShownFrame() {
  drawFrame();
  if (sim.nClocks != 0 && sim.gmode != 0) drawRedPointDistances();
}

// The picture of the pass start, for a pass that skipped drawing and now
// handles a key that presents: drawn from that state, as the pass would
// have drawn it, and the state of now kept.
void drawPassStartFrame() {
  static SimState now;
  now = sim;
  sim = passStartState;
  drawShownFrame();
  sim = now;
}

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
  shownStateValid = false;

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
  // The scroll of follow mode and the drawn tables the curves read belong to
  // the pass, drawn or not.
  if (animContext != nullptr) {
    currentDrawnSlot = sim.slot;
    followAdjust();
  }
  // At dly 0 each pass is a picture. Otherwise a pass draws only a picture
  // that the window will show, and holds the presents while its screen is
  // older than its state. The decision does not depend on drawEveryPass, so
  // that both ways present the same pictures at the same moments.
  bool draw = true;
  bool hold = false;
  if (sim.dly > 0) {
    if (sameAsShown()) {
      draw = false;
    } else if (!GrFrameDue()) {
      draw = false;
      hold = true;
    }
  }
  if (draw) {
    drawShownFrame();
    shownState = sim;
    shownStateValid = true;
  } else if (drawEveryPass) {
    const bool changed = GrScreenChanged();
    drawShownFrame();
    GrSetScreenChanged(changed);
  }
  if (hold) passStartState = sim;
  GrHoldPresents(hold);

  if (sim.twinsReturn) {
    const MovingFrame& s1 = sim.S1;
    const MovingFrame& s2 = sim.S2;
    sim.distS1 = (s1.b - 1) * sim.x0 + (s1.v * sim.t + s1.frameShift);
    sim.distS2 = (s2.b - 1) * sim.x0 + (s2.v * sim.t + s2.frameShift);
  }

  pace();

  GrMouseGetEventT(GR_M_EVENT, &inputEvent, 0);
  int key = keyOfPass();

  if (hold && keyWaitsInPass(key)) drawPassStartFrame();
  GrHoldPresents(false);
  if (key != -1) shownStateValid = false;

  dispatchedKey = key;
  dispatch(key);
  if (sim.exitRequested) return false;
  // The browser page's requests: a scene opened there is drawn afresh.
  if (ServePageRequests()) shownStateValid = false;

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

void setDrawEveryPass(bool every) {
  drawEveryPass = every;
}

int lastDispatchedKey() {
  return dispatchedKey;
}
