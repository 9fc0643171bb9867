/*
 * Keeps the live entries of each wave slot and the saved forms behind them. initWaveTable has to
 * run first, because it fills both the live entries and the built-in copies that toggleVariant
 * later compares with and restores. When c, the width or ux changes, rederiveForC renews the
 * periods and recomputeMaxima then derives the maxima from them.
 */
#include "waves/wave_table.h"

#include <cmath>
#include <numbers>

#include "waves/drawn_waves.h"
#include "waves/profiles.h"
#include "waves/wave_scale.h"

WaveTable waveTable;
int currentDrawnSlot = 0;

namespace {

constexpr double PI = std::numbers::pi;

// The index is the slot number, so the order has to agree with PERIODS and with the s + 15
// companion rule.
constexpr WaveFn BUILT_IN[WAVE_SLOTS] = {
    profile0,    profile1,    profile2,    profile3,    profile4,    profile5,    profile6,
    profile7,    profile8,    profile9,    profile10,   profile11,   profile12,   profile13,
    profile14,   profile15,   profile16,   profile17,   profile18,   profile19,   profile20,
    profile21,   profile22,   profile23,   zeroProfile, companion10, companion11, companion12,
    companion13, companion14, companion15, companion16, companion17, companion18, companion19,
    companion20, companion21, companion22, companion23, DrawnX};

constexpr double DEFAULT_HALF_PERIODS[SELECTABLE_SLOTS] = {10, 2, 5, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                                           1,  1, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2};

// A period is either fixed or a multiple of c: fixed + perC * c.
struct PeriodRule {
  double fixed, perC;
};
constexpr PeriodRule fixedPeriod(double p) {
  return {p, 0};
}
constexpr PeriodRule timesC(double k) {
  return {0, k};
}

// A selectable period may exceed the profile's own to take in its companion: profile18 repeats
// every 4 and companion18 every 6, hence 12.
constexpr PeriodRule PERIODS[WAVE_SLOTS] = {
    // 0..11, the first set
    fixedPeriod(2), timesC(2), fixedPeriod(4), timesC(2), fixedPeriod(2 * PI), timesC(0.8),
    fixedPeriod(4 * PI), fixedPeriod(2 * PI), fixedPeriod(10), fixedPeriod(8), fixedPeriod(4 * PI),
    timesC(2),
    // 12..23, the second set
    timesC(4), timesC(4), timesC(2), timesC(2), timesC(2), fixedPeriod(12), fixedPeriod(12),
    fixedPeriod(10), fixedPeriod(12), timesC(2), fixedPeriod(10), timesC(2),
    // 24 zero profile; 25..38 companions of 10..23; 39 DrawnX
    fixedPeriod(1), fixedPeriod(PI), fixedPeriod(2 * PI), timesC(4), timesC(4), timesC(2),
    timesC(2), timesC(2), fixedPeriod(12), fixedPeriod(12), fixedPeriod(10), fixedPeriod(12),
    fixedPeriod(10), fixedPeriod(10), fixedPeriod(10), fixedPeriod(10)};

double maximumFor(double period, int W, int ux) {
  const double width = period * ux * 0.5;
  // Written as a negation so that NaN also gives 0. With period 10, ux 25 and W 1280, width is 125
  // and 10 half-periods fit.
  if (!(width > 0)) return 0;
  return std::trunc(W / width);
}

}  // namespace

double builtInPeriod(int slot) {
  if (slot < 0 || slot >= WAVE_SLOTS) return 0;
  const PeriodRule& r = PERIODS[slot];
  return r.fixed + r.perC * waveScale.c;
}

void initWaveTable() {
  for (int s = 0; s < WAVE_SLOTS; ++s) {
    waveTable.function[s] = BUILT_IN[s];
    waveTable.period[s] = builtInPeriod(s);
  }
  for (int s = 0; s < SELECTABLE_SLOTS; ++s) {
    waveTable.companion[s] = s < 10 ? ZERO_SLOT : s + 15;
    waveTable.halfPeriodCount[s] = DEFAULT_HALF_PERIODS[s];
    waveTable.maxHalfPeriods[s] = 0;
    // Copies the live entries, so they must be filled first.
    waveTable.builtInForm[s] =
        WaveForm{waveTable.function[s], waveTable.period[s], waveTable.companion[s],
                 waveTable.halfPeriodCount[s], waveTable.maxHalfPeriods[s]};
    waveTable.drawnForm[s] = WaveForm{};
  }
}

bool showsBuiltIn(int slot) {
  // The live function pointer itself is the record of the variant shown; the slot is not
  // range-checked here.
  return waveTable.function[slot] == waveTable.builtInForm[slot].function;
}

bool toggleVariant(int slot) {
  if (slot < 0 || slot >= SELECTABLE_SLOTS || !drawnStore.present[slot]) return false;
  WaveTable& w = waveTable;
  WaveForm& builtIn = w.builtInForm[slot];
  WaveForm& drawn = w.drawnForm[slot];
  if (showsBuiltIn(slot)) {
    w.function[slot] = DrawnY;
    w.companion[slot] = drawn.companion;
    w.period[slot] = drawn.period;
    w.maxHalfPeriods[slot] = drawn.maxHalfPeriods;
    // Only the half-period count is saved back, and before it is overwritten: leaving with 5 for a
    // drawn 3 keeps 5 here and shows 3.
    builtIn.halfPeriodCount = w.halfPeriodCount[slot];
    w.halfPeriodCount[slot] = drawn.halfPeriodCount;
  } else {
    w.function[slot] = builtIn.function;
    w.companion[slot] = builtIn.companion;
    w.period[slot] = builtIn.period;
    w.maxHalfPeriods[slot] = builtIn.maxHalfPeriods;
    drawn.halfPeriodCount = w.halfPeriodCount[slot];
    w.halfPeriodCount[slot] = builtIn.halfPeriodCount;
  }
  return true;
}

// Saved forms are refreshed too, because toggleVariant copies their maxima without recomputing
// them.
void recomputeMaxima(int W, int ux) {
  WaveTable& w = waveTable;
  for (int s = 0; s < SELECTABLE_SLOTS; ++s) {
    w.maxHalfPeriods[s] = maximumFor(w.period[s], W, ux);
    w.builtInForm[s].maxHalfPeriods = maximumFor(w.builtInForm[s].period, W, ux);
    if (drawnStore.present[s]) {
      w.drawnForm[s].maxHalfPeriods = maximumFor(w.drawnForm[s].period, W, ux);
    }
  }
}

void rederiveForC() {
  WaveTable& w = waveTable;
  for (int s = SELECTABLE_SLOTS; s < WAVE_SLOTS; ++s) w.period[s] = builtInPeriod(s);
  for (int s = 0; s < SELECTABLE_SLOTS; ++s) {
    if (showsBuiltIn(s)) {
      w.period[s] = builtInPeriod(s);
      // Copying the live entries is right only in this branch: for a drawn slot it would save
      // DrawnY as the built-in function, and showsBuiltIn would then answer true. The maximum
      // copied is the old one until recomputeMaxima runs.
      w.builtInForm[s] = WaveForm{w.function[s], w.period[s], w.companion[s], w.halfPeriodCount[s],
                                  w.maxHalfPeriods[s]};
    } else {
      // A slot showing its drawn wave keeps the drawn period its tables were
      // made for, and keeps its built-in profile as the other variant.
      w.builtInForm[s].period = builtInPeriod(s);
    }
  }
}
