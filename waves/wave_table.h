// The wave table: every profile evaluation of the animation goes through it.
// Slots 0..23 are the selectable waves (two sets of twelve), 24 the zero
// profile, 25..38 the companions of slots 10..23 (slot k + 15), 39 DrawnX.
// Slots 0..23 have two variants, built-in and drawn; the live entries always
// describe the one shown.
//
// Layer waves/: the wave catalogue, pure computation: no drawing, and no state
// but its own tables and the WaveScale it is handed; may include platform/
// and waves/.
#pragma once

using WaveFn = double (*)(double);

constexpr int WAVE_SLOTS = 40;
constexpr int SELECTABLE_SLOTS = 24;
constexpr int DRAWN_X_SLOT = 39;
constexpr int ZERO_SLOT = 24;  // the zero profile

// ComponentMode: which travelling components are drawn.
constexpr int COMPONENT_RIGHT = 0;  // '>' f(ct - x) only
constexpr int COMPONENT_LEFT = 1;   // '<' -f(ct + x) only
constexpr int COMPONENT_BOTH = 2;   // '&'

// One saved variant of a selectable slot. In a drawn variant `function` is
// not used (the toggle installs DrawnY).
struct WaveForm {
  WaveFn function = nullptr;
  double period = 0;
  int companion = 24;
  double halfPeriodCount = 0;
  double maxHalfPeriods = 0;
};

struct WaveTable {
  WaveFn function[WAVE_SLOTS] = {};
  double period[WAVE_SLOTS] = {};
  int companion[SELECTABLE_SLOTS] = {};
  double halfPeriodCount[SELECTABLE_SLOTS] = {};
  double maxHalfPeriods[SELECTABLE_SLOTS] = {};
  WaveForm builtInForm[SELECTABLE_SLOTS];
  // The drawn variant; a slot has one exactly when drawnStore.present[slot].
  WaveForm drawnForm[SELECTABLE_SLOTS];
};

extern WaveTable waveTable;
// The slot whose drawn tables DrawnY and DrawnX read: every caller sets it
// to s before evaluating a function of slot s.
extern int currentDrawnSlot;

// Fills all 40 slots (functions, periods from the current c, companions,
// half-period counts) and saves slots 0..23 as their built-in copies.
void initWaveTable();

inline double evaluate(int slot, double x) {
  return waveTable.function[slot](x);
}

// True when slot (0..23) shows its built-in variant.
bool showsBuiltIn(int slot);

// Switches slot (0..23) between its built-in and drawn variants when it holds
// a drawn one (a second press of the same wave key does); true when it did.
bool toggleVariant(int slot);

// Maximum half-periods per slot for a W-pixel-wide area at ux pixels per
// unit: trunc(W / (p * ux * 0.5)), 0 for a period that does not fit (or a
// non-positive one). The caller clamps the shown half-periods to the new maximum.
void recomputeMaxima(int W, int ux);

// After the console dialog: periods that depend on c are computed again and
// the built-in copies saved again.
void rederiveForC();

// The live period formula of a slot's built-in profile with the current c.
double builtInPeriod(int slot);
