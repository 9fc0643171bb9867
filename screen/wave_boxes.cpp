#include "screen/wave_boxes.h"

#include <cmath>

#include "core/sim_state.h"
#include "platform/gr.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

double thumbSpan = 0;

namespace {

constexpr double THUMB_PERIODS = 2.0;  // periods per picture
constexpr double EXTENT_STEP = 0.025;  // length units between samples of the extent search
constexpr int WAVE_BOXES = 12;
constexpr int CHAR_WIDTH = 8;  // width of '0' in labelFont: room left of the picture
// Bounds that only matter for absurd periods: they keep the loops finite
// and the user coordinates inside int.
constexpr double MAX_EXTENT_SAMPLES = 1e6;
constexpr double MAX_TRACE_POINTS = 1e6;
constexpr double MAX_KX = 1e6;
constexpr double MAX_USER = 1e9;

struct Extent {
  double lo = 1000;
  double hi = -1000;
};

// Scales of one picture of w x h points: user units per length unit (kx) and
// per displacement unit before the division by ampDivisor (ky). kx = 0: no
// trace can be drawn at this extent.
struct Scale {
  int w = 0, h = 0;
  int kx = 0, ky = 0;
};

bool validSlot(int s) {
  return s >= 0 && s < SELECTABLE_SLOTS;
}

int companionOf(int s) {
  const int c = waveTable.companion[s];
  return c >= 0 && c < WAVE_SLOTS ? c : ZERO_SLOT;
}

double ampDivisor() {
  return sim.ampDivisor > 0 ? sim.ampDivisor : 1;
}

// The horizontal position x + g(-x)/A of the traced point over one period
// x = 0, 0.025, ... <= p. currentDrawnSlot must already be s.
Extent extentOf(int s, double p) {
  Extent e;
  const int companion = companionOf(s);
  const double A = ampDivisor();
  double step = EXTENT_STEP;
  if (p / step > MAX_EXTENT_SAMPLES) step = p / MAX_EXTENT_SAMPLES;
  for (long k = 0;; ++k) {
    const double x = k * step;
    if (!(x <= p)) break;
    const double d = evaluate(companion, -x) / A + x;
    if (d < e.lo) e.lo = d;
    if (d > e.hi) e.hi = d;
  }
  return e;
}

Scale scaleFor(int w, int h) {
  Scale sc;
  sc.w = w;
  sc.h = h;
  if (!(thumbSpan > 0)) return sc;  // nothing measured: no trace
  const double q = 50.0 * (w - CHAR_WIDTH - 3) / thumbSpan;
  if (!(q >= 1)) return sc;
  sc.kx = static_cast<int>(q < MAX_KX ? std::trunc(q) : MAX_KX);
  sc.ky = sim.uy > 0 ? sc.kx * 25 / sim.uy : 0;
  return sc;
}

int userCoordinate(double v) {
  if (v > MAX_USER) v = MAX_USER;
  if (v < -MAX_USER) v = -MAX_USER;
  return static_cast<int>(std::trunc(v));
}

// Slot s into box j: background B, trace T, the character and marks when
// withLabels (boxText and markText already carry their colours).
void drawPicture(int s, int j, GrColor B, GrColor T, bool withLabels, const Scale& sc) {
  if (scratchContext == nullptr || j < 0 || j >= WAVE_BOXES || !validSlot(s)) return;
  const int w = sc.w, h = sc.h;
  if (w <= 1 || h <= 1) return;
  GrSetContext(scratchContext);
  GrClearContext(B);

  if (withLabels) {
    const char key = static_cast<char>(j < 10 ? '0' + j : 'a' + (j - 10));
    GrDrawString(&key, 1, 1, 1, &boxText);
    const bool builtInShown = showsBuiltIn(s);
    if (drawnStore.present[s]) GrDrawString(builtInShown ? "c" : "d", 1, 10, 1, &markText);
    if (s == sim.marked.slot && builtInShown != sim.marked.isDrawn) {
      GrDrawString("*", 1, w - 16, h - 16, &markText);
    }
  }

  const double p = waveTable.period[s];
  if (!(p < 0) && sc.kx > 0) {
    GrSetUserWindow(-50 * (CHAR_WIDTH + 2), 25 * h, 50 * (w - CHAR_WIDTH - 3), -25 * h);
    currentDrawnSlot = s;
    const int companion = companionOf(s);
    const double A = ampDivisor();
    const double kx = sc.kx;
    const double ky = sc.ky;
    // Shifted so that the leftmost point of the curve falls on the margin.
    const double L0 = std::trunc(extentOf(s, p).lo * kx);
    double tEnd = p * THUMB_PERIODS * kx;
    if (tEnd > MAX_TRACE_POINTS) tEnd = MAX_TRACE_POINTS;
    for (double t = 0; t <= tEnd; t += 1) {
      const double u = -t / kx;
      const double xu = evaluate(companion, u) * kx / A + (t - L0);
      const double yu = evaluate(s, u) * ky / A;
      if (std::isfinite(xu) && std::isfinite(yu)) {
        GrUsrPlot(userCoordinate(xu), userCoordinate(yu), T);
      }
    }
  }

  GrSetContext(nullptr);
  const KeyBox& box = keyBoxes[j];  // a top-level box: x, y are absolute
  GrBitBlt(GrScreenContext(), box.x + 1, box.y + 1, scratchContext, 1, 1, w - 1, h - 1, GrWRITE);
}

}  // namespace

void MeasureWaveSet(int first, int last) {
  const int saved = currentDrawnSlot;
  thumbSpan = 0;
  for (int s = first; s <= last; ++s) {
    if (!validSlot(s)) continue;
    currentDrawnSlot = s;
    const double p = waveTable.period[s];
    if (p < 0) continue;
    const Extent e = extentOf(s, p);
    const double span = (THUMB_PERIODS - 1) * p + e.hi - e.lo;
    if (span > thumbSpan) thumbSpan = span;
  }
  currentDrawnSlot = saved;
}

void DrawWaveBoxes(int first, int last, int withLabels) {
  const int saved = currentDrawnSlot;
  const GrTextOption savedBoxText = boxText;
  const GrTextOption savedMarkText = markText;
  boxText.font = labelFont;
  boxText.fg = clGrey;
  boxText.bg = clForest;
  markText.font = labelFont;
  markText.fg = clGrey;
  markText.bg = clForest;

  MeasureWaveSet(first, last);
  const Scale sc = scaleFor(keyBoxes[0].w, keyBoxes[0].h);
  for (int j = 0; j <= last - first && j < WAVE_BOXES; ++j) {
    drawPicture(first + j, j, clForest, clGrey, withLabels != 0, sc);
  }

  boxText = savedBoxText;
  markText = savedMarkText;
  currentDrawnSlot = saved;
}

void PaintWaveBox(int slot, int box) {
  if (box < 0 || box >= WAVE_BOXES) return;
  const int saved = currentDrawnSlot;
  const GrTextOption savedBoxText = boxText;
  const GrTextOption savedMarkText = markText;
  const bool lit = boxLit[box] != 0;
  const GrColor background = lit ? clTaupe : clForest;
  const GrColor trace = lit ? clGreen : clGrey;
  boxText.font = labelFont;
  boxText.fg = trace;
  boxText.bg = background;
  markText.font = labelFont;
  markText.fg = trace;
  markText.bg = background;

  const Scale sc = scaleFor(keyBoxes[box].w, keyBoxes[box].h);
  drawPicture(slot, box, background, trace, sim.gmode != 0, sc);

  boxText = savedBoxText;
  markText = savedMarkText;
  currentDrawnSlot = saved;
}
