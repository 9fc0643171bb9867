#include "screen/readouts.h"

DistanceLabelPlaces distancePlaces{};

void ShowS1Velocity() {}
void ShowC() {}
void ShowOrigin() {}
void ShowDtStep() {}
void ShowHalfPeriods() {}
void ShowDelay() {}
void ShowS2Velocity(int) {}
void ShowS2C(int) {}
DistanceLabelPlaces ComputeDistancePlaces(int) { return DistanceLabelPlaces{}; }
