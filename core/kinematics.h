// Kinematics of the moving frames S1 and S2: displacement of a frame at an S0
// position and time, the string's pixel positions, and every operation that
// changes velocities, origins and time (velocity steps, origin moves,
// realign, reset, follow mode, re-derivation after the console dialog).
//
// Layer core/: the simulation record and what is computed from it; may
// include platform/, waves/ and core/.
#pragma once

#include <cmath>

#include "core/sim_state.h"
#include "waves/wave_table.h"

// Rounding to pixels: trunc(x + 0.5) for x > 0, trunc(x - 0.5) otherwise.
// Returned as a double holding a whole number, so that any column value stays
// defined however long the animation runs.
inline double roundAway(double x) {
  return x > 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5);
}

// A screen coordinate as the platform takes it: whole pixels, and a value
// that is not finite or far off screen lands off screen instead of being
// converted with undefined behaviour.
inline int screenPixel(double v) {
  constexpr double FAR = 1.0e6;
  if (!(v >= -FAR)) return static_cast<int>(-FAR);
  if (!(v <= FAR)) return static_cast<int>(FAR);
  return static_cast<int>(v);
}

// A column reduced into [0, W): the animation is wound around the screen.
inline double wrapX(double p) {
  if (sim.W <= 0) return 0;
  const double w = sim.W;
  double r = p - w * std::trunc(p / w);
  if (r < 0) r += w;
  if (r >= w) r -= w;  // a tiny negative p rounds up to w above
  return r;
}

// Displacement of the string in profile units (vertical, horizontal),
// before scaling: pixels are roundAway(vertical * uy / ampDivisor) and
// roundAway(horizontal * ux / ampDivisor).
struct Displacement {
  double vertical;
  double horizontal;
};

// The displacement of frame f (nullptr: S0 at rest) at S0 position X and time
// t, evaluated through the evaluator slots evalA..evalD in the order
// f_A(a), f_B(beta), f_C(a), f_D(beta). The caller must have currentDrawnSlot
// set to sim.slot (selectSlot does).
inline Displacement displacement(const MovingFrame* f, double X, double t) {
  const double ct = sim.c * t;
  double a = ct - X;
  double beta = ct + X;
  if (f != nullptr) {
    a = f->Dplus * a + f->phasePlus;
    beta = f->Dminus * beta + f->phaseMinus;
  }
  const WaveFn* fn = waveTable.function;
  const double fa = fn[sim.evalA](a);
  const double fb = fn[sim.evalB](beta);
  const double fc = fn[sim.evalC](a);
  const double fd = fn[sim.evalD](beta);
  return {fa - fb, fc - fd};
}

// b, Dplus and Dminus of a frame from its velocity v (and sim.c).
void setFrameVelocity(MovingFrame& f, double v);
// bdv, Ddvplus and Ddvminus from sim.dv.
void deriveStepBoost();

// L: the string's length in length units (period of the slot x halfPeriods / 2).
double stringLength();
// S0 position of a moving frame's left end now: v*t + frameShift.
inline double frameStart(const MovingFrame& f) {
  return f.v * sim.t + f.frameShift;
}

// Pixel columns of one string for the current frame: absolute columns,
// before xScroll and wrapping; all whole numbers except right for S0.
struct FramePixels {
  double red;     // column of the red point
  double left;    // left end (S0: 0)
  double right;   // right end (S0: L*ux, not rounded)
  double first;   // first column of the curve
  double last;    // last column of the curve (less than first: no curve)
  double redPos;  // S0 position of the red point (where its displacement is taken)
};
FramePixels s0Pixels();
FramePixels movingPixels(const MovingFrame& f);

// One velocity step of +dv (sign > 0) or -dv (sign < 0) of f (sim.S1 or
// sim.S2): a boost about the frame's red point now, refused at 0.99999 c.
// True when the frame's velocity changed (its read-out is then out of date).
bool stepVelocity(MovingFrame& f, int sign);
// Moves the red origin x0 by one step on the p/80 grid: dir > 0 Right, < 0 Left.
void moveOrigin(int dir);
// 'o': red points of S1 and S2 onto x0 with S0's arguments there; t = 0.
void realign();
// The views that resetAll turned back on: their boxes are to be lit again.
struct RestoredViews {
  bool clockLabels = false;  // box 51
  bool clockValues = false;  // box 48
  bool s0 = false;           // box 57
  bool moving = false;       // box 58
};
// 'i': both frames at rest, x0 = t = 0, clocks removed, views restored.
RestoredViews resetAll();
// 'g': follow mode on/off.
void toggleFollow();
// Before each frame: keeps S1's red point on its screen column while the
// follow mode is on; remembers the column in every case.
void followAdjust();
// 'z': origin of the clock position labels = x0.
void setUnitOrigin();
// After the console dialog changed c, v1, v2 or dv.
void rederive();
