/*
 * Loads the marked wave into the current slot and the editing buffers. PickUpWave takes one of two
 * ways: when the marked wave is the one last edited and its buffers still match, continueEditing
 * keeps the length, the first shape and the smoothing counts; otherwise startAfresh samples the
 * wave and resets them. Both return the period that InstallDrawnWave then receives. PickUp adds
 * the panel and grid drawing, which reads the editState that PickUpWave has filled.
 */
#include "editor/pick_up.h"

#include <cmath>
#include <vector>

#include "core/sim_state.h"
#include "editor/edit_state.h"
#include "editor/grid.h"
#include "editor/panel_ops.h"
#include "screen/key_boxes.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

namespace {

constexpr int PICK_UP_Y_BOX = 85;
constexpr int PICK_UP_XY_BOX = 86;
constexpr int CHOSEN_Y_BOX = 91;

bool validSlot(int s) {
  return s >= 0 && s < DRAWN_SLOTS;
}

bool hasData(const SampleBuffer& b, int last) {
  return b.data != nullptr && b.size >= last + 1;
}

// The wave marked is the one the editor was last left with, at the density
// its editing state was made at: the editing goes on where it stopped.
bool continues(int m, bool withX) {
  const EditState& e = editState;
  if (m != lastEditedSlot || !sim.marked.isDrawn || !drawnStore.present[m]) return false;
  // The buffers hold one sample per column at the old ux, so a changed ux rules out going on with
  // them.
  if (drawnStore.sampleUx[m] != sim.ux) return false;
  if (e.lastSample < 1 || e.lastSample > gridWidth() + 1) return false;
  if (!hasData(e.yWorked, e.workedLast) || !hasData(e.yInitial, e.initialLast)) return false;
  // Picking up x as well needs its whole set; if one part is absent, the wave is sampled afresh.
  if (withX && (!drawnStore.present[DRAWN_X_OFFSET + m] || !hasData(e.xWorked, e.workedLast) ||
                !hasData(e.xInitial, e.initialLast))) {
    return false;
  }
  return true;
}

// Sample i of a drawn table read at the current ux: the stored sample itself
// when the table was made at this ux, else the curve resampled.
double drawnSample(int table, int i) {
  const int density = drawnStore.sampleUx[table] > 0 ? drawnStore.sampleUx[table] : sim.ux;
  if (density == sim.ux && i < drawnStore.capacity[table] && i <= drawnStore.lastSample[table]) {
    return drawnStore.drawnTable[table][i];
  }
  // Column i lies at i / ux length units: with density 50 and ux 25, column 10 is sample 20.
  return DrawnSampleAt(table, static_cast<double>(i) * density / sim.ux);
}

double continueEditing(int s, int m, bool withX) {
  WaveTable& w = waveTable;
  if (m == s) {
    w.period[s] = w.drawnForm[s].period;
  } else {
    // Only the tables change slots; the editing buffers already hold this wave, whichever slot it
    // came from.
    DropDrawnTable(s);
    DropDrawnTable(DRAWN_X_OFFSET + s);
    CopyDrawnTable(m, s);
    if (withX) CopyDrawnTable(DRAWN_X_OFFSET + m, DRAWN_X_OFFSET + s);
    w.period[s] = w.drawnForm[m].period;
  }
  EnsureTableCapacity(s);
  if (withX) EnsureTableCapacity(DRAWN_X_OFFSET + s);
  EditState& e = editState;
  EnsureGridCapacity(e.yScratch);
  EnsureGridCapacity(e.yWorked);
  if (withX) {
    EnsureGridCapacity(e.xScratch);
    EnsureGridCapacity(e.xWorked);
  }
  return w.period[s];
}

double startAfresh(int s, int m, bool withX) {
  WaveTable& w = waveTable;
  EditState& e = editState;
  const bool drawn = sim.marked.isDrawn && drawnStore.present[m];
  const double P = drawn ? w.drawnForm[m].period : w.builtInForm[m].period;
  int N = ColumnsOfPeriod(P);
  const int gx = gridWidth();
  if (N > gx) N = gx;
  if (N < 1) N = 1;

  // Sampled first: the source may be the slot's own tables.
  std::vector<double> ys(N + 1), xs(N + 1);
  double periodOut = static_cast<double>(N) / sim.ux;
  if (drawn) {
    for (int i = 0; i <= N; ++i) ys[i] = drawnSample(m, i);
    // A drawn wave without an x table leaves xs at zero, a flat x curve.
    const bool hasX = drawnStore.present[DRAWN_X_OFFSET + m];
    if (withX && hasX) {
      for (int i = 0; i <= N; ++i) xs[i] = drawnSample(DRAWN_X_OFFSET + m, i);
    }
    // A table copied sample for sample keeps its period; one resampled to
    // this ux gets the whole columns it now covers.
    if (drawnStore.sampleUx[m] == sim.ux) periodOut = P;
  } else {
    const int saved = currentDrawnSlot;
    // The functions are called with currentDrawnSlot at m, and the value it had before is put back
    // after the last call.
    currentDrawnSlot = m;
    const WaveFn f = w.function[m];
    const WaveFn g = w.function[w.builtInForm[m].companion];
    for (int i = 0; i <= N; ++i) ys[i] = f(static_cast<double>(i) / sim.ux);
    if (withX) {
      for (int i = 0; i <= N; ++i) xs[i] = g(static_cast<double>(i) / sim.ux);
    }
    currentDrawnSlot = saved;
  }

  double* y = NewDrawnTable(s);
  double* x = nullptr;
  if (withX) {
    x = NewDrawnTable(DRAWN_X_OFFSET + s);
  } else {
    DropDrawnTable(DRAWN_X_OFFSET + s);
  }
  // All six go, also for a y-only pick-up, so no x buffers of an earlier wave remain to be
  // continued.
  ReleaseBuffer(e.yScratch);
  ReleaseBuffer(e.yInitial);
  ReleaseBuffer(e.yWorked);
  ReleaseBuffer(e.xScratch);
  ReleaseBuffer(e.xInitial);
  ReleaseBuffer(e.xWorked);
  double* yS = ReplaceGridBuffer(e.yScratch);
  double* yI = ReplaceBuffer(e.yInitial, N + 2);
  double* yW = ReplaceGridBuffer(e.yWorked);
  // Table, first shape and worked copy start out equal, which is what lengthFactor 1 below stands
  // for.
  for (int i = 0; i <= N; ++i) y[i] = yS[i] = yI[i] = yW[i] = ys[i];
  if (withX) {
    double* xS = ReplaceGridBuffer(e.xScratch);
    double* xI = ReplaceBuffer(e.xInitial, N + 2);
    double* xW = ReplaceGridBuffer(e.xWorked);
    for (int i = 0; i <= N; ++i) x[i] = xS[i] = xI[i] = xW[i] = xs[i];
  }
  e.lastSample = e.initialLast = e.workedLast = N;
  e.ySmoothCount = e.xSmoothCount = 0;
  e.lengthFactor = 1.0;
  return periodOut;
}

}  // namespace

int ColumnsOfPeriod(double P) {
  const double v = sim.ux * P;
  // The negated test sends NaN to 0 too, and the cap below keeps the cast within int.
  if (!(v > 0)) return 0;
  if (v > 1e9) return 1000000000;
  // A period stored as N / ux can come back as 28.999999999999996 columns; the relative nudge of
  // 1e-12 lifts that to 29, while 28.9 still gives 28.
  return static_cast<int>(std::trunc(v + v * 1e-12));
}

double MarkedPeriod() {
  const int m = sim.marked.slot;
  if (!validSlot(m)) return 0;
  return sim.marked.isDrawn ? waveTable.drawnForm[m].period : waveTable.builtInForm[m].period;
}

int MarkedCompanion() {
  const int m = sim.marked.slot;
  if (!validSlot(m)) return ZERO_SLOT;
  return sim.marked.isDrawn ? waveTable.drawnForm[m].companion : waveTable.builtInForm[m].companion;
}

void PickUpWave(bool withX) {
  const int s = sim.slot;
  const int m = sim.marked.slot;
  if (!validSlot(s) || !validSlot(m)) return;
  const double P = continues(m, withX) ? continueEditing(s, m, withX) : startAfresh(s, m, withX);
  InstallDrawnWave(s, P, withX);
}

void PickUp(bool withX) {
  // ToggleKeyBox flips a box, so the panel must first be back to its unlit picture.
  RestoreEditorPanel();
  PickUpWave(withX);
  ToggleKeyBox(withX ? PICK_UP_XY_BOX : PICK_UP_Y_BOX);
  ToggleKeyBox(CHOSEN_Y_BOX);
  EnterPanelState();
  DrawGrid(editState.lastSample, withX, false);
  ShowCountText(editState.ySmoothCount);
  ShowPeriodText();
}
