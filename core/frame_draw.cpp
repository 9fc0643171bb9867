#include "core/frame_draw.h"

#include <cmath>

#include "core/clocks.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "screen/modes.h"
#include "waves/wave_table.h"

namespace {

// Coordinates handed to the platform are ints; anything beyond this is far
// outside every context and is clamped first, so that the conversion is
// always defined.
constexpr double kCoordLimit = 1e9;

constexpr int kLabelRise = 18;  // labels stand this far above their rest line
constexpr int kRedPointRadius = 2;

enum FrameIndex { FRAME_S0 = 0, FRAME_S1 = 1, FRAME_S2 = 2 };

// Truncation toward zero of a coordinate, clamped into int range; false for
// NaN, which draws nothing.
inline bool toCoord(double v, int& out) {
  if (std::isnan(v)) return false;
  if (v > kCoordLimit) v = kCoordLimit;
  if (v < -kCoordLimit) v = -kCoordLimit;
  out = static_cast<int>(v);
  return true;
}

inline int coordOrZero(double v) {
  int c = 0;
  toCoord(v, c);
  return c;
}

// One string to draw: its frame (nullptr for S0), rest row, curve colour and
// pixel columns, and the ends of its rest line (before wrapping).
struct StringToDraw {
  const MovingFrame* frame;
  double yFrame;
  GrColor colour;
  FramePixels px;
  double restLeft;
  double restRight;
};

// The displacement pixel (column, row) of a string at absolute column X.
inline bool curvePixel(const MovingFrame* frame, double X, double yFrame, double t, int& col,
                       int& row) {
  const double ux = sim.ux;
  const Displacement d = displacement(frame, X / ux, t);
  const double vertical = d.vertical / sim.ampDivisor * sim.uy;
  const double horizontal = d.horizontal / sim.ampDivisor * ux;
  return toCoord(wrapX(roundAway(horizontal) + X + sim.xScroll), col) &&
         toCoord(yFrame - roundAway(vertical), row);
}

void drawCurve(const StringToDraw& s) {
  const double count = s.px.last - s.px.first + 1;
  if (!(count >= 1)) return;
  const double cap = static_cast<double>(MAX_STRING_WIDTHS) * sim.W;
  const long n = static_cast<long>(count < cap ? count : cap);
  const double t = sim.t;
  int col = 0, row = 0;
  for (long i = 0; i < n; ++i) {
    const double X = s.px.first + static_cast<double>(i);
    if (curvePixel(s.frame, X, s.yFrame, t, col, row)) GrPlot(col, row, s.colour);
  }
}

void drawString(const StringToDraw& s) {
  drawCurve(s);

  const int y = coordOrZero(s.yFrame);
  const int W = sim.W;
  const int lft = coordOrZero(wrapX(s.restLeft + sim.xScroll));
  const int rgt = coordOrZero(wrapX(s.restRight + sim.xScroll));
  // The flat line covers what the vibrating segment does not.
  if (lft <= rgt) {
    GrHLine(0, lft, y, s.colour);
    GrHLine(rgt, W, y, s.colour);
  } else {
    GrHLine(rgt, lft, y, s.colour);
  }

  const int tick = coordOrZero(sim.tickHalf);
  GrVLine(lft, y - tick, y + tick, sim.ink);
  GrVLine(rgt, y - tick, y + tick, sim.ink);

  const int redCol = coordOrZero(wrapX(s.px.red + sim.xScroll));
  GrVLine(redCol, y - tick, y + tick, clRed);

  const Displacement d = displacement(s.frame, s.px.redPos, sim.t);
  const double vertical = d.vertical / sim.ampDivisor * sim.uy;
  const double horizontal = d.horizontal / sim.ampDivisor * sim.ux;
  int col = 0, row = 0;
  if (toCoord(wrapX(s.px.red + roundAway(horizontal) + sim.xScroll), col) &&
      toCoord(s.yFrame - roundAway(vertical), row)) {
    GrFilledCircle(col, row, kRedPointRadius, clRed);
  }
}

StringToDraw movingString(const MovingFrame& f, double yFrame) {
  const FramePixels px = movingPixels(f);
  return StringToDraw{&f, yFrame, sim.movingColor, px, px.left, px.right};
}

StringToDraw restString() {
  const FramePixels px = s0Pixels();
  return StringToDraw{nullptr, sim.yS0, sim.ink, px, px.left, px.right};
}

void drawLabel(const char* text, double yFrame) {
  GrDrawString(text, 2, 0, coordOrZero(std::trunc(yFrame)) - kLabelRise, &upText2);
}

}  // namespace

void drawFrame() {
  if (animContext == nullptr) return;

  GrSetContext(animContext);
  GrClearContext(sim.animBackground);

  currentDrawnSlot = sim.slot;
  followAdjust();
  const bool s2 = sim.s2Shown != 0;
  const StringToDraw s0 = restString();
  const StringToDraw s1 = movingString(sim.S1, sim.yS1);
  StringToDraw s2String{};
  if (s2) s2String = movingString(sim.S2, sim.yS2);

  if (sim.showS0) {
    if (s2) drawLabel("So", sim.yS0);
    drawClocks(FRAME_S0);
  }
  if (sim.showMoving) {
    if (s2) {
      drawLabel("S2", sim.yS2);
      drawClocks(FRAME_S2);
      drawLabel("S1", sim.yS1);
    }
    drawClocks(FRAME_S1);
  }
  if (sim.showMoving) {
    if (s2) drawString(s2String);
    drawString(s1);
  }
  if (sim.showS0) drawString(s0);

  GrSetContext(nullptr);
  GrBitBlt(nullptr, 0, 0, animContext, 0, 0, animContext->w - 1, animContext->h - 1, GrWRITE);
}
