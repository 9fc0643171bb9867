#include "screen/frame_draw.h"

#include <cmath>

#include "core/clocks.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "screen/clock_drawing.h"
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

// wrapX without its division for the columns of a string that lie within
// one screen width of the screen: the same result, since for those the
// quotient's truncation is 0, 1 or -1.
inline double wrapColumn(double p, double w) {
  if (p >= 0) {
    if (p < w) return p;
    if (p < w + w) return p - w;
  } else if (p >= -w) {
    return p + w;
  }
  return wrapX(p);
}

// One string to draw: its frame (nullptr for S0), rest row, curve colour and
// pixel columns (left and right are the ends of its rest line, unwrapped).
struct StringToDraw {
  const MovingFrame* frame;
  double yFrame;
  GrColor colour;
  FramePixels px;
};

// roundAway for the hot loop: one conversion instead of a rounding
// sequence. Truncating x + 0.5 (x > 0) or x - 0.5 (otherwise) toward zero is
// what the conversion does for values in range; others take roundAway.
inline double roundPixel(double x) {
  if (x > -kCoordLimit && x < kCoordLimit) {
    return static_cast<double>(static_cast<long>(x + std::copysign(0.5, x)));
  }
  return roundAway(x);
}

// The curve's pixels go to the platform in batches, in column order.
constexpr int kCurveBatch = 1024;
GrPoint curvePoints[kCurveBatch];

void drawCurve(const StringToDraw& s) {
  const double count = s.px.last - s.px.first + 1;
  if (!(count >= 1)) return;
  const double cap = static_cast<double>(MAX_STRING_WIDTHS) * sim.W;
  const long n = static_cast<long>(count < cap ? count : cap);
  // The profiles are called through pointers, so the state is read once
  // here rather than after every call.
  const MovingFrame* frame = s.frame;
  const double t = sim.t;
  const double ux = sim.ux;
  const double uy = sim.uy;
  const double amp = sim.ampDivisor;
  // Dividing by a power of two is multiplying by its exact inverse: the
  // same result without the division's latency in the loop.
  int exponent = 0;
  const bool ampIsPowerOfTwo = std::frexp(amp, &exponent) == 0.5;
  const double invAmp = 1 / amp;
  const double xScroll = sim.xScroll;
  const double w = sim.W;
  const double yFrame = s.yFrame;
  const double rows = sim.H;
  const GrColor colour = s.colour;
  int pending = 0;
  for (long i = 0; i < n; ++i) {
    const double X = s.px.first + static_cast<double>(i);
    const Displacement d = displacement(frame, X / ux, t);
    const double vertical = (ampIsPowerOfTwo ? d.vertical * invAmp : d.vertical / amp) * uy;
    const double horizontal = (ampIsPowerOfTwo ? d.horizontal * invAmp : d.horizontal / amp) * ux;
    const double col = wrapColumn(roundPixel(horizontal) + X + xScroll, w);
    const double row = yFrame - roundPixel(vertical);
    // Rows off the area (and NaN) would be clipped away anyway.
    if (row >= 0 && row < rows && col >= 0 && col < w) {
      curvePoints[pending++] = GrPoint{static_cast<int>(col), static_cast<int>(row)};
      if (pending == kCurveBatch) {
        GrPlotPoints(curvePoints, pending, colour);
        pending = 0;
      }
    }
  }
  GrPlotPoints(curvePoints, pending, colour);
}

void drawString(const StringToDraw& s) {
  drawCurve(s);

  const int y = coordOrZero(s.yFrame);
  const int W = sim.W;
  const int lft = coordOrZero(wrapX(s.px.left + sim.xScroll));
  const int rgt = coordOrZero(wrapX(s.px.right + sim.xScroll));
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
  return StringToDraw{&f, yFrame, sim.movingColor, movingPixels(f)};
}

StringToDraw restString() {
  return StringToDraw{nullptr, sim.yS0, sim.ink, s0Pixels()};
}

void drawLabel(const char* text, double yFrame) {
  GrDrawString(text, 2, 0, coordOrZero(std::trunc(yFrame)) - kLabelRise, &upText2);
}

}  // namespace

void drawFrame() {
  if (animContext == nullptr) return;

  GrSetContext(animContext);
  GrClearContext(sim.animBackground);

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
