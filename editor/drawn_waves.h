// Drawn waves: sample tables made in the wave editor, evaluated like the
// built-in profiles through the wave table.
#pragma once

constexpr int DRAWN_TABLES = 48;  // s: y table of slot s; 24 + s: x table of slot s

struct DrawnWaveStore {
  double* drawnTable[DRAWN_TABLES] = {};  // owned, nullable
  bool present[DRAWN_TABLES] = {};
};

extern DrawnWaveStore drawnStore;

// Evaluators of the tables of currentDrawnSlot (y and x curves).
double DrawnY(double x);
double DrawnX(double x);

// Start-up: no slot holds a drawn wave.
void ClearDrawnWaves();

// Makes slot s show a drawn wave of period P whose tables are filled.
void InstallDrawnWave(int s, double P, bool withX);
// The x table of slot s has just been filled: its companion becomes DrawnX.
void SetDrawnCompanion(int s);
// After a change of length: the period of slot s becomes N / ux.
void SetDrawnLength(int s, int N);
