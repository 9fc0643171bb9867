/*
 * Holds the drawn-wave store; clearing resets the presence flags and leaves table pointers
 * untouched.
 */
#include "editor/drawn_waves.h"

DrawnWaveStore drawnStore;

double DrawnY(double) { return 0; }
double DrawnX(double) { return 0; }

void ClearDrawnWaves() {
  for (bool& p : drawnStore.present) p = false;
}

void InstallDrawnWave(int, double, bool) {}
void SetDrawnCompanion(int) {}
void SetDrawnLength(int, int) {}
