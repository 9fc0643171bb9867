// Numeric read-outs of the value panels, and the places of the red-point
// distance labels.
//
// Each read-out writes a fixed number of character cells at a text line of
// its box, so that a shorter value leaves nothing of a longer one. Graphics
// mode 0 has no room for values: there they draw nothing.
//
// Layer screen/: everything drawn on the screen and read from it; may include
// platform/, waves/, core/ and screen/.
#pragma once

// v and b of S1 (box 12, lines 0 and 2).
void ShowS1Velocity();
// c (box 12, line 1, in the small font).
void ShowC();
// The origin "or" x0 (box 13).
void ShowOrigin();
// dtStep (box 14), its leading "0" dropped.
void ShowDtStep();
// The half-period count (box 15).
void ShowHalfPeriods();
// The frame delay dly (box 16).
void ShowDelay();
// v and b of S2, and c, on the S2 panel (box 59): only in wide modes.
void ShowS2Velocity(int mode);
void ShowS2C(int mode);

// The texts the read-outs draw, cells included (what lies after the text's
// end prints as blank cells); for tests and for anyone who must measure them.
struct ReadoutText {
  char text[32];
  int cells;
};
ReadoutText FormatDtStep(double dtStep);
ReadoutText FormatVelocity(double v);  // also b
ReadoutText FormatC(double c);
ReadoutText FormatOrigin(double x0);
ReadoutText FormatHalfPeriods(double halfPeriods);
ReadoutText FormatDelay(int dly);
ReadoutText FormatS2C(double c, int mode);

// Where the labels "S0 S1 red pts dist.=" / "S0 S2 red pts dist.=" and their
// values stand in the current mode (screen coordinates).
struct DistanceLabelPlaces {
  int s1LabelX, s1ValueX;
  int s2LabelX, s2ValueX;
  int y;
};
extern DistanceLabelPlaces distancePlaces;
// Computes the places for mode, stores them in distancePlaces and returns them.
DistanceLabelPlaces ComputeDistancePlaces(int mode);
