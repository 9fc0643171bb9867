#include "editor/grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/sim_state.h"
#include "editor/edit_state.h"
#include "editor/panel_ops.h"
#include "platform/gr.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "texts/texts.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

namespace {

constexpr int RIGHT_ARROW_BOX = 89;  // where the pointer waits in the panel
constexpr int PANEL_FIRST_BOX = 87;
constexpr int SMOOTHING_LINE = 4;  // of box 80: where the count is written

// The last index of table `index` at which a curve of n samples can be read.
int readableLast(int index, int n) {
  const int last = drawnStore.capacity[index] - 1;
  return n < last ? n : last;
}

void drawText(const char* text, int x, int y) {
  GrDrawString(text, static_cast<int>(std::strlen(text)), x, y, &boxText);
}

// Titles are centred over the animation area on its first row.
void drawTitle(const GridGeometry& g, const char* text) {
  const int n = static_cast<int>(std::strlen(text));
  const GrFont* font = boxText.font;
  const bool vertical = boxText.direction == GR_TEXT_DOWN || boxText.direction == GR_TEXT_UP;
  const int width = vertical ? font->height : n * font->width;
  GrSetContext(nullptr);
  GrDrawString(text, n, (g.W - width) / 2, 0, &boxText);
}

// What the y and x interactions keep from one cycle to the next.
struct Trace {
  double* raw;  // screen row of the point in column gx0 + k
  int room;     // doubles in raw
  int cx;       // current column
  int count;    // points recorded
  GrColor colour;
  int lastHeight;  // pointer's height above the axis when the last point was taken
};

void recordPoint(Trace& t, const GridGeometry& g, int row) {
  if (t.count + 1 >= t.room) return;  // the closing sample must still fit
  GrPlot(t.cx, row, t.colour);
  t.raw[t.count] = row;
  ++t.count;
  t.lastHeight = g.yc - row;
  GrMouseWarp(t.cx + 1, row);
  ++t.cx;
}

// Columns cx..target on the straight line from the last point to endRow,
// the last of them at endRow (up to rounding of the steps).
void drawSegment(Trace& t, const GridGeometry& g, int target, double endRow, int pointerRow) {
  const double slope = (endRow - t.raw[t.count - 1]) / (target - t.cx + 1);
  for (int col = t.cx; col <= target && t.count + 1 < t.room; ++col) {
    t.raw[t.count] = t.raw[t.count - 1] + slope;
    GrPlot(col, TruncToInt(t.raw[t.count]), t.colour);
    ++t.count;
  }
  t.cx = target + 1;
  t.lastHeight = g.yc - pointerRow;
  GrMouseWarp(t.cx, pointerRow);
}

// When the next drawing cycle ends. The pause after a press is measured
// from the press; otherwise cycles follow one another on a fixed schedule,
// so the time that polls, warps and presents take does not stretch them:
// while the button is held a column falls due every 40 ms, and a cycle that
// finds itself already due takes no poll and records its column at once,
// at the pointer's last known height, until the drawing has caught up.
std::int64_t nextCycleDue(std::int64_t due, bool pressed, std::int64_t now) {
  return pressed ? now + AFTER_CLICK_CYCLE_MS : due + FREEHAND_CYCLE_MS;
}

// Keeps the pointer on the current column, or, once a point exists and the
// button is up, anywhere to the right of it.
void keepPointer(const Trace& t, const GrMouseEvent& e, int target) {
  if (t.count == 0 || (e.buttons & GR_M_LEFT) || target <= t.cx) {
    GrMouseWarp(t.cx, e.y);
  } else {
    GrMouseWarp(target, e.y);
  }
}

// One column every 40 ms while the left button is held, a straight segment
// on a click to the right; a key or the right button ends it. Returns N >= 1.
int traceY(const GridGeometry& g, double* raw, int room) {
  Trace t{raw, room, g.gx0, 0, sim.ink, 0};
  const GrMouseEvent& e = inputEvent;
  std::int64_t due = GrClockMs() + FREEHAND_CYCLE_MS;
  char status[160];
  for (;;) {
    bool click = false;
    bool endRequest = false;
    int target = t.cx;
    while (GrClockMs() < due && !click) {
      PollEditorEvent();
      target = std::min(g.xLast, e.x);
      if (e.flags & GR_M_LEFT_DOWN) {
        click = true;
      } else {
        keepPointer(t, e, target);
      }
      if (e.flags & (GR_M_KEYPRESS | GR_M_RIGHT_DOWN)) endRequest = true;
    }
    due = nextCycleDue(due, click, GrClockMs());
    if (click && t.count > 0 && t.cx < target) {
      drawSegment(t, g, target, e.y, e.y);
    } else if ((e.buttons & GR_M_LEFT) || (t.count == 0 && endRequest)) {
      recordPoint(t, g, e.y);
    }
    if (t.count == 0) {
      std::snprintf(status, sizeof status, Text(TextId::EditorStatusNoPoint), e.x - g.gx0,
                    g.yc - e.y);
    } else {
      std::snprintf(status, sizeof status, Text(TextId::EditorStatusY), t.count - 1,
                    g.yc - TruncToInt(t.raw[t.count - 1]), static_cast<double>(t.count) / g.ux,
                    e.x - g.gx0, g.yc - e.y, static_cast<double>(e.x - g.gx0 + 1) / g.ux);
    }
    drawText(status, g.gx0, g.statusRow);
    if (t.cx >= g.xLast || endRequest || t.count + 1 >= t.room) break;
  }
  return t.count < 1 ? 1 : t.count;
}

// Exactly N points: the curve ends by itself at the y curve's length; a key
// or the right button closes it with a straight line back to its first
// height at the last column.
void traceX(const GridGeometry& g, double* raw, int room, int N) {
  Trace t{raw, room, g.gx0, 0, clRed, 0};
  const GrMouseEvent& e = inputEvent;
  const int end = g.gx0 + N;  // first column after the curve
  std::int64_t due = GrClockMs() + FREEHAND_CYCLE_MS;
  bool endRequest = false;
  char status[160];
  while (t.cx < end && t.count + 1 < t.room) {
    bool pressed = false;
    int target = t.cx;
    while (GrClockMs() < due && !pressed) {
      PollEditorEvent();
      target = std::min(end - 1, e.x);
      if (e.flags & GR_M_LEFT_DOWN) {
        pressed = true;
      } else {
        keepPointer(t, e, target);
      }
      if (e.flags & (GR_M_KEYPRESS | GR_M_RIGHT_DOWN)) {
        endRequest = true;
        pressed = true;
      }
    }
    due = nextCycleDue(due, pressed, GrClockMs());
    if (endRequest) {
      if (t.count == 0) {
        GrPlot(t.cx, e.y, t.colour);
        t.raw[0] = e.y;
        t.count = 1;
        t.lastHeight = g.yc - e.y;
        ++t.cx;
      }
      target = end - 1;
    }
    if (pressed && t.count > 0 && t.cx < target) {
      drawSegment(t, g, target, endRequest ? t.raw[0] : e.y, e.y);
    } else if ((e.buttons & GR_M_LEFT) && t.cx < end) {
      recordPoint(t, g, e.y);
    }
    if (t.count == 0) {
      std::snprintf(status, sizeof status, Text(TextId::EditorStatusNoPoint), e.x - g.gx0,
                    g.yc - e.y);
    } else {
      std::snprintf(status, sizeof status, Text(TextId::EditorStatusX), t.count - 1, t.lastHeight,
                    e.x - g.gx0, g.yc - e.y);
    }
    drawText(status, g.gx0, g.statusRow);
  }
  // Never short of N points, whatever happened.
  for (int k = t.count; k < N && k + 1 < room; ++k) raw[k] = k > 0 ? raw[k - 1] : g.yc;
}

}  // namespace

GridGeometry EditorGrid() {
  GridGeometry g;
  g.W = sim.W;
  g.H = sim.H;
  g.ux = sim.ux > 0 ? sim.ux : 1;
  g.uy = sim.uy > 0 ? sim.uy : 1;
  g.gx = gridWidth();
  g.gy = (g.H / (2 * g.uy) - 1) * g.uy;
  if (g.gy < 0) g.gy = 0;
  g.gx0 = (g.W - g.gx) / 2;
  g.x1 = g.W - g.gx0;
  g.xLast = g.W - g.gx0 - 1;
  g.yc = g.H / 2;
  g.top = g.yc - g.gy;
  g.bottom = g.yc + g.gy;
  g.statusRow = g.yc + g.gy + 5;
  return g;
}

int TruncToInt(double v) {
  if (!(v == v)) return 0;           // NaN
  constexpr double LIMIT = 1 << 20;  // far outside any screen
  if (v > LIMIT) return static_cast<int>(LIMIT);
  if (v < -LIMIT) return -static_cast<int>(LIMIT);
  return static_cast<int>(v);
}

int SampleToPixels(double v, int scale) {
  return TruncToInt(scale * v / sim.ampDivisor);
}

void DrawGrid(int n, bool showX, bool showXY) {
  const GridGeometry g = EditorGrid();
  GrSetContext(animContext);
  GrClearContext(sim.animBackground);
  for (int y = g.top; y <= g.bottom; y += g.uy) GrHLine(g.gx0, g.x1, y, clBrown);
  for (int x = g.gx0; x <= g.x1; x += g.ux) GrVLine(x, g.bottom, g.top, clBrown);
  GrHLine(0, g.W - 1, g.yc, clGrey);
  const int s = sim.slot;
  const double* y = YTable(s);
  const double* x = XTable(s);
  if (n > 0 && y != nullptr) {
    const int last = readableLast(s, n);
    for (int i = 0; i <= last; ++i)
      GrPlot(g.gx0 + n - i, g.yc - SampleToPixels(y[i], g.uy), sim.ink);
    if (showX && x != nullptr) {
      const int lastX = std::min(last, readableLast(DRAWN_X_OFFSET + s, n));
      for (int i = 0; i <= lastX; ++i) {
        GrPlot(g.gx0 + n - i, g.yc - SampleToPixels(x[i], g.ux), clRed);
      }
      if (showXY) {
        for (int i = 0; i <= lastX; ++i) {
          GrPlot(g.gx0 + n - i + SampleToPixels(x[i], g.ux), g.yc - SampleToPixels(y[i], g.uy),
                 clOrange);
        }
      }
    }
  }
  GrSetContext(nullptr);
  GrBitBlt(GrScreenContext(), 0, 0, animContext, 0, 0, g.W - 1, g.H - 1, GrWRITE);
}

void DrawYCurve() {
  const GridGeometry g = EditorGrid();
  EditState& e = editState;
  const int s = sim.slot;
  // The title and the status texts stand on the grid's background.
  const GrColor savedTextBg = boxText.bg;
  boxText.bg = sim.animBackground;
  DrawGrid(0, false, false);
  drawTitle(g, Text(TextId::EditorTitleY));

  double* raw = ReplaceGridBuffer(e.yScratch);
  ReleaseBuffer(e.yInitial);
  ReleaseBuffer(e.yWorked);
  e.lengthFactor = 1.0;

  GrMouseSetLimits(g.gx0, g.bottom, g.xLast, g.top);
  PollEditorEvent();
  GrMouseWarp(inputEvent.x, inputEvent.y);
  GrMouseWarp(g.gx0, g.yc);

  const int N = traceY(g, raw, e.yScratch.size);
  raw[N] = raw[0];
  boxText.bg = savedTextBg;

  double* y = NewDrawnTable(s);
  for (int i = 0; i <= N; ++i) y[i] = (g.yc - raw[N - i]) * sim.ampDivisor / g.uy;
  e.workedLast = e.initialLast = e.lastSample = N;
  double* first = ReplaceBuffer(e.yInitial, N + 2);
  double* worked = ReplaceGridBuffer(e.yWorked);
  for (int i = 0; i <= N; ++i) first[i] = worked[i] = y[i];
  InstallDrawnWave(s, static_cast<double>(N) / g.ux, false);
  EnterPanelState();
}

void DrawXCurve() {
  const GridGeometry g = EditorGrid();
  EditState& e = editState;
  const int s = sim.slot;
  const double* y = YTable(s);
  if (y == nullptr) return;
  const int N = std::max(1, std::min(e.lastSample, readableLast(s, e.lastSample)));
  double* raw = ReplaceGridBuffer(e.xScratch);
  const int room = e.xScratch.size;
  if (N + 1 > room) return;  // cannot happen: N never exceeds the grid
  const GrColor savedTextBg = boxText.bg;
  boxText.bg = sim.animBackground;
  DrawGrid(N, false, false);
  drawTitle(g, Text(TextId::EditorTitleX));

  ReleaseBuffer(e.xInitial);
  ReleaseBuffer(e.xWorked);
  e.lengthFactor = 1.0;

  GrMouseSetLimits(g.gx0, g.bottom, g.gx0 + N - 1, g.top);
  PollEditorEvent();
  GrMouseWarp(inputEvent.x, inputEvent.y);
  GrMouseWarp(g.gx0, g.yc);

  traceX(g, raw, room, N);
  raw[N] = raw[0];
  boxText.bg = savedTextBg;

  double* x = NewDrawnTable(DRAWN_X_OFFSET + s);
  for (int i = 0; i <= N; ++i) x[i] = (g.yc - raw[N - i]) * sim.ampDivisor / g.ux;
  double* worked = ReplaceGridBuffer(e.xWorked);
  for (int i = 0; i <= N; ++i) worked[i] = x[i];
  EnsureGridCapacity(e.yWorked);
  for (int i = 0; i <= N; ++i) e.yWorked.data[i] = y[i];
  e.workedLast = N;
  e.lengthFactor = 1.0;

  const int first = e.initialLast >= 1 ? e.initialLast : N;
  double* initial = ReplaceBuffer(e.xInitial, first + 2);
  if (first == N) {
    for (int i = 0; i <= N; ++i) initial[i] = x[i];
  } else {
    ResampleSamples(x, N, static_cast<double>(N) / first, initial, first);
    initial[first] = x[N];
  }
  SetDrawnCompanion(s);
  EnterPanelState();
}

void EnterPanelState() {
  const BoxCorner b = BoxOrigin(EDITOR_PANEL_BOX);
  const KeyBox& p = keyBoxes[EDITOR_PANEL_BOX];
  HoldPointerIn(b.x + p.w / 2, b.y, b.x + p.w, b.y + p.h);
  DrawEditorFrame(b.x + p.w / 2, b.y, b.x + p.w - 2, b.y + p.h - 2);
  activeFirstBox = PANEL_FIRST_BOX;
  activeLastBox = LAST_EDITOR_BOX;
  WarpToBox(RIGHT_ARROW_BOX);
}

void HoldPointerIn(int x1, int y1, int x2, int y2) {
  GrMouseSetLimits(x1, y1, x2, y2);
  PollEditorEvent();
  GrMouseWarp(inputEvent.x, inputEvent.y);
}

void DrawEditorFrame(int x1, int y1, int x2, int y2) {
  GrSetContext(nullptr);
  GrBox(x1, y1, x2, y2, clOrange);
}

void RestoreEditorPanel() {
  const BoxCorner b = BoxOrigin(EDITOR_PANEL_BOX);
  const KeyBox& p = keyBoxes[EDITOR_PANEL_BOX];
  GrSetContext(nullptr);
  if (editorPanelImage != nullptr) {
    GrBitBlt(GrScreenContext(), b.x, b.y, editorPanelImage, 0, 0, p.w - 1, p.h - 1, GrWRITE);
  }
  for (int i = EDITOR_PANEL_BOX; i <= LAST_EDITOR_BOX; ++i) boxLit[i] = 0;
}

void WarpToBox(int i) {
  const BoxCorner c = BoxOrigin(i);
  GrMouseWarp(c.x + keyBoxes[i].w / 2, c.y + keyBoxes[i].h / 2);
}

void PollEditorEvent() {
  GrMouseGetEventT(GR_M_EVENT, &inputEvent, 1);
}

void ShowPeriodText() {
  const GridGeometry g = EditorGrid();
  char text[160];
  std::snprintf(text, sizeof text, Text(TextId::EditorWavePeriod),
                static_cast<double>(editState.lastSample) / g.ux);
  const GrColor saved = boxText.bg;
  boxText.bg = sim.animBackground;
  GrSetContext(nullptr);
  drawText(text, g.gx0, g.statusRow);
  boxText.bg = saved;
}

void ShowCountText(int count) {
  const BoxCorner b = BoxOrigin(EDITOR_PANEL_BOX);
  const KeyBoxLine& l = keyBoxes[EDITOR_PANEL_BOX].lines[SMOOTHING_LINE];
  char text[32];
  std::snprintf(text, sizeof text, "%d      ", count);
  GrSetContext(nullptr);
  GrDrawString(text, SMOOTHING_COUNT_CELLS, b.x + l.x, b.y + l.y, &boxText);
}
