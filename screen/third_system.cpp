#include "screen/third_system.h"

#include "core/clocks.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "screen/clock_drawing.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/readouts.h"

namespace {

constexpr int BOX_T = 40;
constexpr int BOX_S2_PANEL = 59;
constexpr int BOX_LIMIT_WITH_S2 = 62;
constexpr int BOX_LIMIT_MAIN = 58;

bool wideMode() {
  return modeWidth[sim.gmode] >= WIDE_WIDTH;
}

// The screen rectangle of the S2 panel saved to (save) or restored from
// (!save) s2PanelUnder; shown from s2PanelImage after a save.
void swapPanel(bool save) {
  if (s2PanelImage == nullptr || s2PanelUnder == nullptr) return;
  const BoxCorner a = BoxOrigin(BOX_S2_PANEL);
  const KeyBox& box = keyBoxes[BOX_S2_PANEL];
  GrContext* screen = GrScreenContext();
  if (save) {
    GrBitBlt(s2PanelUnder, 0, 0, screen, a.x, a.y, a.x + box.w, a.y + box.h, GrWRITE);
    GrBitBlt(screen, a.x, a.y, s2PanelImage, 0, 0, box.w, box.h, GrWRITE);
  } else {
    GrBitBlt(screen, a.x, a.y, s2PanelUnder, 0, 0, box.w, box.h, GrWRITE);
  }
}

void showS2() {
  ToggleKeyBox(BOX_T);
  sim.savedYS1 = sim.yS1;
  sim.savedYS0 = sim.yS0;
  const int H = sim.H;
  sim.yS0 = H / 2;
  sim.yS1 = H / 2 + H / 4;
  sim.yS2 = H / 2 - H / 4;
  if (sim.firstT) {
    sim.S2 = sim.S1;
    sim.firstT = 0;
  }
  if (wideMode()) swapPanel(true);
  sim.s2Shown = 1;
  if (sim.gmode != 0) {
    ShowS2Velocity(sim.gmode);
    ShowS2C(sim.gmode);
    if (sim.nClocks != 0) drawDistanceLabel(CLOCK_FRAME_S2);
  }
  // The clicks reach the S2 panel's keys only where the panel is drawn; in
  // narrower windows V, v and = come from the keyboard alone.
  sim.boxLimit = S2PanelOnScreen() ? BOX_LIMIT_WITH_S2 : BOX_LIMIT_MAIN;
}

void hideS2() {
  sim.s2Shown = 0;
  ToggleKeyBox(BOX_T);
  if (wideMode()) swapPanel(false);
  sim.yS1 = sim.savedYS1;
  sim.yS0 = sim.savedYS0;
  if (sim.gmode != 0) blankDistanceLabel(CLOCK_FRAME_S2);
  sim.boxLimit = BOX_LIMIT_MAIN;
}

}  // namespace

void toggleThirdSystem() {
  if (sim.s2Shown) {
    hideS2();
  } else {
    showS2();
  }
}
