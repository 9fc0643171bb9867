#include "core/twins.h"

#include <cmath>

#include "core/sim_state.h"

namespace {

constexpr int KEY_FASTER = 'V';
constexpr int KEY_SLOWER = 'v';
constexpr int NOTHING = -1;
constexpr int FINISHED = -2;
constexpr int FINISH_TEST = -3;  // internal: go on with the finish test
constexpr int MATCHED = -4;      // internal: the velocities are matched

// The speed limit of a velocity step, as a fraction of c.
constexpr double VMAX = 0.99999;
// S1 faster than this cannot be followed: the return is given up.
constexpr double GIVE_UP_SPEED = VMAX - 0.00099;
constexpr double VELOCITY_MATCH = 0.0001;
constexpr double B_MATCH_TO_APPROACH = 0.001;
constexpr double B_MATCH_TO_FINISH = 0.0001;
constexpr double GAP_REACHED = 0.005;

int approaches = 0;
// A gentle approach speeds up by one step only. It follows an approach that
// left at least the gap it started from: with a time step that is coarse
// against the finish distance, speeding up over half the gap overshoots by
// as much as it closes, and the approaches would swing to and fro for ever.
bool gentle = false;
double previousStartGap = 0;
int speedUpSteps = 0;

// Rapidity of a frame, ln Dplus: velocity steps add a fixed amount to it.
double rapidity(const MovingFrame& f) {
  return std::log(f.Dplus);
}
// Half the rapidity of one step: S2 is as close to S1's velocity as the
// steps allow when the rapidities differ by less than this.
double halfStepRapidity() {
  return 0.5 * std::fabs(std::log(sim.Ddvplus));
}
// S2's rapidity minus S1's.
double rapidityGap() {
  return rapidity(sim.S2) - rapidity(sim.S1);
}

void giveUp() {
  sim.twinsReturn = 0;
  sim.twinsStage = 0;
}

// Stage 1 with S2 ahead of S1 (ahead > 0) or behind it (ahead < 0): speed
// towards S1 over half the gap (or up to the speed limit), coast until the
// remaining gap equals the distance covered while speeding up, then brake.
// d and the gaps are multiplied by `ahead`, so that one rule serves both.
int approachKey(double d) {
  const MovingFrame& s2 = sim.S2;
  const double ahead = sim.startGap > 0 ? 1 : -1;
  const int towards = ahead > 0 ? KEY_SLOWER : KEY_FASTER;
  const int away = ahead > 0 ? KEY_FASTER : KEY_SLOWER;
  const double gap = ahead * d;
  if (sim.approachPhase == 0) {
    const bool more = !gentle || speedUpSteps == 0;
    if (more && gap > ahead * sim.startGap / 2 && std::fabs(s2.v / sim.c) < VMAX) {
      speedUpSteps += 1;
      return towards;
    }
    sim.switchGap = sim.startGap - d;
    sim.approachPhase = 1;
  }
  if (gap >= ahead * sim.switchGap) return NOTHING;
  // Brake only while S2 still closes in on S1: braking further would turn it
  // round and send it away for good. What is left of the gap is then taken
  // up by a new approach.
  if (ahead * rapidityGap() < -halfStepRapidity()) return away;
  return FINISH_TEST;
}

// Stage 0: the step that brings S2's velocity towards S1's, MATCHED when
// they are as close as the steps allow, or NOTHING after giving up.
int matchKey() {
  const MovingFrame& s1 = sim.S1;
  const MovingFrame& s2 = sim.S2;
  // As closely as the steps allow: at high speeds the loose tolerance below
  // is met one step away from S1's velocity, where the factors b still
  // differ by more than the finish test accepts.
  const double halfStep = halfStepRapidity();
  const double gap = rapidityGap();
  if (halfStep > 0 && std::fabs(gap) > halfStep) return gap > 0 ? KEY_SLOWER : KEY_FASTER;
  if (std::fabs(s2.v - s1.v) > VELOCITY_MATCH || std::fabs(s1.b - s2.b) > B_MATCH_TO_APPROACH) {
    // Velocities off the grid of the steps (set apart from the steps)
    // cannot be matched: the return cannot finish.
    giveUp();
    return NOTHING;
  }
  return MATCHED;
}

}  // namespace

int twinsApproachCount() {
  return approaches;
}

int twinsKey() {
  const MovingFrame& s1 = sim.S1;
  const MovingFrame& s2 = sim.S2;
  if (std::fabs(s1.v / sim.c) > GIVE_UP_SPEED) {
    giveUp();
    return NOTHING;
  }
  const double d = sim.distS2 - sim.distS1;

  if (sim.twinsStage == 0) {
    const int key = matchKey();
    if (key != MATCHED) return key;
    if (approaches >= TWINS_MAX_APPROACHES) {
      giveUp();
      return NOTHING;
    }
    gentle = approaches > 0 && std::fabs(d) >= std::fabs(previousStartGap);
    previousStartGap = d;
    speedUpSteps = 0;
    approaches += 1;
    sim.twinsStage = 1;
    sim.startGap = d;
    sim.approachPhase = 0;
  }

  if (std::fabs(d) > GAP_REACHED && sim.startGap != 0) {
    const int key = approachKey(d);
    if (key != FINISH_TEST) return key;
  }

  sim.twinsStage = 0;
  if (std::fabs(s2.v - s1.v) < VELOCITY_MATCH && std::fabs(s1.b - s2.b) < B_MATCH_TO_FINISH &&
      std::fabs(d) < GAP_REACHED) {
    sim.twinsReturn = 0;
    return FINISHED;
  }
  // Not there yet: match the velocities again, starting in this pass (a
  // pass left out here, in the middle of braking, makes coarse returns
  // overshoot by the same amount each time and never end), then a new
  // approach from the gap of that moment.
  const int key = matchKey();
  return key == MATCHED ? NOTHING : key;
}

void copyS1ToS2() {
  sim.S2 = sim.S1;
  sim.dialogChanged = 0;
}

bool startReturn() {
  if (sim.twinsReturn) return false;  // one return at a time; its box is lit already
  if (!sim.s2Shown || sim.dialogChanged != 0 || sim.dt == 0) return false;
  sim.twinsReturn = 1;
  sim.twinsStage = 0;
  approaches = 0;
  return true;
}
