// Drawn waves: sample tables made in the wave editor, evaluated like the
// built-in profiles through the wave table.
//
// A curve is s[0..N] with s[N] = s[0]; one sample per grid column, so the
// period in length units is N / ux. The ux in force when a table was filled
// is recorded with it: the console dialog may change ux later, and the
// evaluators keep reading the table at its own density, so a drawn curve
// keeps its shape and its period in length units and never reads outside
// its table.
//
// Layer waves/: the wave catalogue, pure computation: no drawing, and no state
// but its own tables and the WaveScale it is handed; may include platform/
// and waves/.
#pragma once

constexpr int DRAWN_TABLES = 48;    // s: y table of slot s; 24 + s: x table of slot s
constexpr int DRAWN_X_OFFSET = 24;  // added to a slot number to name its x table
constexpr int DRAWN_SLOTS = 24;

struct DrawnWaveStore {
  double* drawnTable[DRAWN_TABLES] = {};  // owned, nullable
  bool present[DRAWN_TABLES] = {};
  // Doubles allocated in each table.
  int capacity[DRAWN_TABLES] = {};
  // Screen points per length unit at which each table's samples were taken.
  int sampleUx[DRAWN_TABLES] = {};
  // N of each table: samples 0..N, s[N] closing the period.
  int lastSample[DRAWN_TABLES] = {};
};

extern DrawnWaveStore drawnStore;

// Evaluators of the tables of currentDrawnSlot (y and x curves), periodic
// with the live period of that slot.
double DrawnY(double x);
double DrawnX(double x);
// The curve of one table at sample position t (0..N, fractions interpolate
// linearly); t outside 0..N, or NaN, reads the nearest end. 0 for a table
// that does not exist. Lets the editor resample a table made at another ux.
double DrawnSampleAt(int table, double t);

// Start-up: no slot holds a drawn wave.
void ClearDrawnWaves();

// Grid width in columns of the current mode and ux: (floor(W / ux) - 1) * ux.
int gridWidth();
// Doubles in every drawn table and in every grid-sized editor buffer.
int DrawnCapacity();
// The half-periods of period P that fit the width W at the current ux:
// trunc(W / (P * ux * 0.5)), 0 when P * ux is not positive.
double DrawnHalfPeriodLimit(double P);

// Replaces table `index` (0..47) by a new zero-filled one of DrawnCapacity()
// doubles, marked present and recorded as sampled at the current ux.
double* NewDrawnTable(int index);
// Releases table `index` and clears its present flag.
void DropDrawnTable(int index);
// Replaces table `to` by a copy of table `from` (samples, density and N).
void CopyDrawnTable(int from, int to);
// Makes slot s show a drawn wave of period P whose tables are filled.
void InstallDrawnWave(int s, double P, bool withX);
// The x table of slot s has just been filled: its companion becomes DrawnX.
void SetDrawnCompanion(int s);
// After a change of length: the period of slot s becomes N / ux.
void SetDrawnLength(int s, int N);
