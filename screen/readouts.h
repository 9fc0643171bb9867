// Numeric read-outs of the value panels, and the places of the red-point
// distance labels.
#pragma once

void ShowS1Velocity();
void ShowC();
void ShowOrigin();
void ShowDtStep();
void ShowHalfPeriods();
void ShowDelay();
void ShowS2Velocity(int mode);
void ShowS2C(int mode);

// Where the labels "S0 S1 red pts dist.=" / "S0 S2 red pts dist.=" and their
// values stand in the current mode (screen coordinates).
struct DistanceLabelPlaces {
  int s1LabelX, s1ValueX;
  int s2LabelX, s2ValueX;
  int y;
};
extern DistanceLabelPlaces distancePlaces;
DistanceLabelPlaces ComputeDistancePlaces(int mode);
