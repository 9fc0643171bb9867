#include "screen/readouts.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/sim_state.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"

DistanceLabelPlaces distancePlaces{};

namespace {

constexpr int VELOCITY_PANEL = 12;
constexpr int ORIGIN_PANEL = 13;
constexpr int DT_PANEL = 14;
constexpr int HALF_PERIOD_PANEL = 15;
constexpr int DELAY_PANEL = 16;
// The small font sits this much lower than the 8 x 16 lines it shares.
constexpr int SMALL_FONT_DROP = 4;
// Width of a red-point distance label: 20 characters of 8 points.
constexpr int DISTANCE_LABEL_WIDTH = 160;

ReadoutText format(int cells, const char* fmt, double v) {
  ReadoutText r{};
  std::snprintf(r.text, sizeof r.text, fmt, v);
  r.cells = cells;
  return r;
}

ReadoutText formatInt(int cells, const char* fmt, int v) {
  ReadoutText r{};
  std::snprintf(r.text, sizeof r.text, fmt, v);
  r.cells = cells;
  return r;
}

// Truncation toward zero into an int, bounded so that no value is undefined.
int truncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v > 2e9) return 2000000000;
  if (v < -2e9) return -2000000000;
  return static_cast<int>(std::trunc(v));
}

// A panel to write into exists only after a layout, and mode 0 has none.
bool panelShown() {
  return KeyBoxLayoutMode() >= 0 && sim.gmode != 0;
}

void drawAt(int box, int line, const ReadoutText& r, const GrFont* font, int dy) {
  GrContext* const previous = GrCurrentContext();
  GrSetContext(nullptr);
  const BoxCorner o = BoxOrigin(box);
  const KeyBoxLine& l = keyBoxes[box].lines[line];
  boxText.font = font;
  GrDrawString(r.text, r.cells, o.x + l.x, o.y + l.y + dy, &boxText);
  boxText.font = labelFont;
  if (previous != GrScreenContext()) GrSetContext(previous);
}

// The S2 panel is on the screen only while S2 is shown, and only wide modes
// have room for its values.
bool s2PanelShown(int mode) {
  return KeyBoxLayoutMode() >= 0 && sim.s2Shown && mode > 0 && mode < MODE_COUNT &&
         modeWidth[mode] >= WIDE_WIDTH;
}

}  // namespace

ReadoutText FormatDtStep(double dtStep) {
  ReadoutText r = format(5, "%.4f", dtStep);
  if (r.text[0] == '0') std::memmove(r.text, r.text + 1, std::strlen(r.text));
  return r;
}
ReadoutText FormatVelocity(double v) {
  return format(6, "%.6f", v);
}
ReadoutText FormatC(double c) {
  return format(6, "%.3f", c);
}
ReadoutText FormatOrigin(double x0) {
  return format(5, "%.3f", x0);
}
ReadoutText FormatHalfPeriods(double halfPeriods) {
  return formatInt(4, "%d    ", truncToInt(halfPeriods));
}
ReadoutText FormatDelay(int dly) {
  return formatInt(4, "%d     ", dly);
}
ReadoutText FormatS2C(double c, int mode) {
  return mode == 4 ? format(5, "%.3f", c) : format(4, "%.2f", c);
}

void ShowS1Velocity() {
  if (!panelShown()) return;
  drawAt(VELOCITY_PANEL, 0, FormatVelocity(sim.S1.v), labelFont, 0);
  drawAt(VELOCITY_PANEL, 2, FormatVelocity(sim.S1.b), labelFont, 0);
}

void ShowC() {
  if (!panelShown()) return;
  drawAt(VELOCITY_PANEL, 1, FormatC(sim.c), smallFont, SMALL_FONT_DROP);
}

void ShowOrigin() {
  if (!panelShown()) return;
  drawAt(ORIGIN_PANEL, 0, FormatOrigin(sim.x0), labelFont, 0);
}

void ShowDtStep() {
  if (!panelShown()) return;
  drawAt(DT_PANEL, 0, FormatDtStep(sim.dtStep), labelFont, 0);
}

void ShowHalfPeriods() {
  if (!panelShown()) return;
  drawAt(HALF_PERIOD_PANEL, 0, FormatHalfPeriods(sim.halfPeriods), labelFont, 0);
}

void ShowDelay() {
  if (!panelShown()) return;
  drawAt(DELAY_PANEL, 0, FormatDelay(sim.dly), labelFont, 0);
}

void ShowS2Velocity(int mode) {
  if (!s2PanelShown(mode)) return;
  // The big font would run into the '=' box of the narrower panels.
  const GrFont* font = mode == 4 ? labelFont : smallFont;
  const int dy = mode == 4 ? 0 : SMALL_FONT_DROP;
  drawAt(S2_PANEL_BOX, 0, FormatVelocity(sim.S2.v), font, dy);
  drawAt(S2_PANEL_BOX, 2, FormatVelocity(sim.S2.b), font, dy);
}

void ShowS2C(int mode) {
  if (!s2PanelShown(mode)) return;
  drawAt(S2_PANEL_BOX, 1, FormatS2C(sim.c, mode), smallFont, SMALL_FONT_DROP);
}

DistanceLabelPlaces ComputeDistancePlaces(int mode) {
  if (mode < 0 || mode >= MODE_COUNT) mode = 0;
  const int bw = boxW[mode];
  const int L = DISTANCE_LABEL_WIDTH;
  DistanceLabelPlaces p{};
  p.y = panelTop[mode] + 2;
  if (modeWidth[mode] < WIDE_WIDTH) {
    p.s1LabelX = 1;
    p.s1ValueX = 3 + L;
    p.s2LabelX = 3 * bw + bw / 2;
  } else {
    p.s1LabelX = 3 * bw + bw / 2;
    p.s1ValueX = p.s1LabelX + 2 + L;
    p.s2LabelX = 6 * bw + bw / 3;
  }
  p.s2ValueX = p.s2LabelX + L + 2;
  distancePlaces = p;
  return p;
}
