/*
 * Moves the red point and the two moving frames, and turns them into pixel columns, all through
 * the global sim record. A frame's speed is held as v, b and the pair Dplus, Dminus, which must
 * agree; stepVelocity multiplies the pair, reads v and b back from it, and corrects frameShift and
 * the phases so that the red point keeps its place and local time.
 */
#include "core/kinematics.h"

#include <cmath>
#include <utility>

namespace {

// A step is refused from this fraction of c on, in its own direction.
constexpr double VELOCITY_LIMIT = 0.99999;

// Dplus*Dminus is 1 in exact arithmetic; the repeated products drift by
// rounding, so bring it back while keeping the ratio (the rapidity).
void renormalise(MovingFrame& f) {
  // Factors 4 and 1 become 2 and 0.5: product 1, ratio still 4.
  const double p = f.Dplus * f.Dminus;
  if (p > 0 && std::isfinite(p)) {
    const double r = std::sqrt(p);
    f.Dplus /= r;
    f.Dminus /= r;
  }
}

// Right only for t = 0, which the callers set, and with b already matching v. The red point then
// lies at x0, and the phases, summing to 2K, make a clock there show 0.
void realignFrame(MovingFrame& f) {
  const double c = sim.c;
  const double x0 = sim.x0;
  f.frameShift = x0 - x0 * f.b;
  const double K = c * (x0 * f.v / (c * c * f.b));
  const double Y = x0 - x0 / f.b;
  f.phasePlus = K - Y;
  f.phaseMinus = K + Y;
}

void resetFrame(MovingFrame& f) {
  f = MovingFrame{};
}

}  // namespace

// Leaves frameShift and the phases alone. A v of 0.6c gives b = 0.8 and factors 2 and 0.5; NaN
// also becomes rest.
void setFrameVelocity(MovingFrame& f, double v) {
  const double c = sim.c;
  // A velocity at or beyond c has no frame; the dialog resets such a value
  // to rest, and so does this.
  if (!(std::fabs(v) < c)) v = 0;
  f.v = v;
  f.b = std::sqrt(1 - v * v / (c * c));
  f.Dplus = (1 + v / c) / f.b;
  f.Dminus = (1 - v / c) / f.b;
}

void deriveStepBoost() {
  const double c = sim.c;
  const double dv = sim.dv;
  if (!(std::fabs(dv) < c)) {
    sim.bdv = sim.Ddvplus = sim.Ddvminus = 1;
    return;
  }
  sim.bdv = std::sqrt(1 - dv * dv / (c * c));
  sim.Ddvplus = (1 + dv / c) / sim.bdv;
  sim.Ddvminus = (1 - dv / c) / sim.bdv;
}

double stringLength() {
  return waveTable.period[sim.slot] * sim.halfPeriods * 0.5;
}

FramePixels s0Pixels() {
  const double L = stringLength();
  const double ux = sim.ux;
  const double span = L * ux;
  double n0 = roundAway(span);
  // A span of 10.6 rounds to 11 and drops to 10, so no column passes the string's end.
  if (span < n0) n0 -= 1;
  return FramePixels{roundAway(ux * sim.x0), 0, span, 0, n0, sim.x0};
}

FramePixels movingPixels(const MovingFrame& f) {
  const double L = stringLength();
  const double ux = sim.ux;
  const double s = frameStart(f);
  const double bx0 = f.b * sim.x0;
  const double P = roundAway(ux * (s + bx0));
  const double left = P - roundAway(ux * bx0);
  const double right = P + roundAway(ux * (f.b * L - bx0));
  // Rounding may land outside the exact ends: a start at 5.3 with left 5 gives first 6.
  const double first = left <= ux * s ? left + 1 : left;
  const double last = right >= ux * (s + f.b * L) ? right - 1 : right;
  return FramePixels{P, left, right, first, last, s + bx0};
}

bool stepVelocity(MovingFrame& f, int sign) {
  const double c = sim.c;
  const double delta = sign > 0 ? sim.dv : -sim.dv;
  if (delta > 0 && f.v / c >= VELOCITY_LIMIT) return false;
  if (delta < 0 && f.v / c <= -VELOCITY_LIMIT) return false;
  if (delta == 0) return false;

  const double t = sim.t;
  const double X = f.v * t + f.frameShift + f.b * sim.x0;  // the red point now
  const double xp = (X - delta * t) / sim.bdv;
  const double tp = (t - delta * X / (c * c)) / sim.bdv;
  const double A = X - xp;
  const double B = c * (t - tp);
  // Needs the factors from before the boost; the clock time at the red point then comes out the
  // same after the step.
  f.phasePlus += f.Dplus * (B - A);
  f.phaseMinus += f.Dminus * (A + B);

  if (delta > 0) {
    f.Dplus *= sim.Ddvplus;
    f.Dminus *= sim.Ddvminus;
  } else {
    f.Dplus *= sim.Ddvminus;
    f.Dminus *= sim.Ddvplus;
  }
  renormalise(f);

  const double bNew = 2 / (f.Dplus + f.Dminus);
  const double d2 = f.Dplus * f.Dplus;
  const double vNew = c * (d2 - 1) / (d2 + 1);
  // Must precede the new v and b: the old ones are needed to keep X unchanged.
  f.frameShift += (f.v - vNew) * t + (f.b - bNew) * sim.x0;
  f.v = vNew;
  f.b = bNew;
  return true;
}

void moveOrigin(int dir) {
  const double p = waveTable.period[sim.slot];
  const double L = stringLength();
  const double step = dir > 0 ? 1 : -1;
  if (p > 0) {
    // A changed slot first snaps x0 to the new period's grid: with p = 80, 12.4 goes up to 13 or
    // down to 11.
    if (sim.slot == sim.lastArrowSlot) {
      sim.x0 += step * p / 80;
    } else {
      const double k = std::trunc(sim.x0 * 80 / p);
      sim.x0 = (k + step) * p / 80;
    }
  }
  if (dir < 0 && sim.x0 < 0) sim.x0 = 0;
  if (sim.x0 > L) sim.x0 = L;
  sim.lastArrowSlot = sim.slot;
}

void realign() {
  realignFrame(sim.S1);
  realignFrame(sim.S2);
  sim.t = 0;
}

RestoredViews resetAll() {
  resetFrame(sim.S1);
  resetFrame(sim.S2);
  sim.x0 = 0;
  sim.t = 0;
  sim.unitOrigin = 0;
  sim.nClocks = 0;
  sim.dialogChanged = 0;
  RestoredViews restored;
  for (auto [flag, was] :
       {std::pair{&sim.showClockLabels, &restored.clockLabels},
        std::pair{&sim.showClockValues, &restored.clockValues},
        std::pair{&sim.showS0, &restored.s0}, std::pair{&sim.showMoving, &restored.moving}}) {
    *was = *flag == 0;
    *flag = 1;
  }
  return restored;
}

void toggleFollow() {
  sim.followS1 = sim.followS1 ? 0 : 1;
}

void followAdjust() {
  const MovingFrame& f = sim.S1;
  const double P1 = roundAway(sim.ux * (frameStart(f) + f.b * sim.x0));
  if (sim.followS1) sim.xScroll -= P1 - sim.prevP1;
  // Kept up to date even when not following, so that switching it on causes no jump.
  sim.prevP1 = P1;
}

void setUnitOrigin() {
  sim.unitOrigin = sim.x0;
}

void rederive() {
  rederiveForC();
  setFrameVelocity(sim.S1, sim.S1.v);
  deriveStepBoost();
  setFrameVelocity(sim.S2, sim.S2.v);
  realignFrame(sim.S1);
  realignFrame(sim.S2);
  sim.t = 0;
}
