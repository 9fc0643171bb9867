// The one record of the animation: every setting and per-frame value, with
// its start-up value, plus the event record that every poll overwrites.
//
// Layer core/: the simulation record and what is computed from it; may
// include platform/, waves/ and core/.
#pragma once

#include <cstdint>

#include "platform/gr.h"
#include "waves/wave_scale.h"
#include "waves/wave_table.h"

// One moving copy of the wave (S1 or S2). Its left end is at the S0 position
// v*t + frameShift; its profile arguments are Dplus*(ct - X) + phasePlus and
// Dminus*(ct + X) + phaseMinus, with Dplus*Dminus = 1.
struct MovingFrame {
  double v = 0;           // velocity relative to S0, strictly between -c and c
  double b = 1;           // sqrt(1 - v^2/c^2)
  double Dplus = 1;       // (1 + v/c)/b
  double Dminus = 1;      // (1 - v/c)/b
  double frameShift = 0;  // left end at v*t + frameShift
  double phasePlus = 0;   // added to the right-going argument
  double phaseMinus = 0;  // added to the left-going argument
};

// The wave marked '*' by a right click; the editor's pick-up reads it.
struct MarkedWave {
  int slot = -1;         // -1: nothing marked
  bool isDrawn = false;  // which variant of the slot was marked
};

constexpr int MAX_CLOCKS = 400;

// How much dt changes when the graphics mode changes: one entry per mode.
inline constexpr double MODE_DT_RATIO[5] = {1.5, 2, 2, 3, 3};

// c, ux and W are the WaveScale part: the wave catalogue below reads them.
struct SimState : WaveScale {
  // Physics and time
  int uy = 20;            // screen pixels per displacement unit
  double dv = 0.02;       // velocity step of Up/Down and V/v
  double dtStep = 0.01;   // time increment setting
  double dt = 0.01;       // running time increment; 0 while frozen
  int dly = 0;            // frame delay in ms, 0..250
  double t = 0;           // animation time
  double x0 = 0;          // the red origin "or" on the string
  double unitOrigin = 0;  // origin of the clock position labels
  MovingFrame S1, S2;
  // The boost of one velocity step dv (all 1 until start-up derives them).
  double bdv = 1, Ddvplus = 1, Ddvminus = 1;

  // Wave selection
  int slot = 3;            // current wave slot 0..23
  int setBase = 0;         // 0 or 12
  double halfPeriods = 2;  // half-periods shown (whole numbers)
  int componentMode = 2;   // 0 '>', 1 '<', 2 '&'
  int evalA = 3, evalB = 3, evalC = ZERO_SLOT, evalD = ZERO_SLOT;
  int lastWaveKey = -1;  // key of the last wave selection
  MarkedWave marked;

  // Display
  int gmode = 0;                     // graphics mode 0..4; start-up sets bestMode
  int H = 0;                         // W is in the WaveScale part
  double yS0 = 0, yS1 = 0, yS2 = 0;  // rest-line rows (whole numbers)
  double xScroll = 0;
  double ampDivisor = 2;
  double tickHalf = 3;
  int s2Shown = 0, followS1 = 0;
  int showS0 = 1, showMoving = 1, showClockLabels = 1, showClockValues = 1;
  // Colour roles, reset by every mode switch.
  GrColor animBackground = 0;  // clearing the animation area
  GrColor ink = 0;             // S0, its rest line, the end ticks
  GrColor movingColor = 0;     // S1 and S2 curves and rest lines
  GrColor savedInk = 0;        // kept while the white background is on
  GrColor savedMovingColor = 0;
  double prevP1 = 0;  // S1's red-point column of the previous frame (follow mode)
  double modeDtRatio[5] = {0, 0, 0, 0, 0};  // copied from MODE_DT_RATIO at start-up

  // Clocks
  int nClocks = 0;
  double clockX[MAX_CLOCKS] = {};  // ascending positions in S0 length units

  // Third system and twins
  int twinsReturn = 0, dialogChanged = 0, firstT = 1;
  double distS1 = 0, distS2 = 0;
  int twinsStage = 0;                 // 0: match the velocities; 1: approach
  double startGap = 0;                // gap S2 - S1 when the approach began
  int approachPhase = 0;              // 0: speeding towards S1; 1: past the switch point
  double switchGap = 0;               // gap limit fixed at the switch point
  double savedYS0 = 0, savedYS1 = 0;  // rows restored when S2 is hidden

  // Demonstration and input
  int demoIndex = 0, demoRepeat = 0;
  int keyOverride = -1;
  int boxLimit = 58;
  int lastArrowSlot = 3;
  // Clock reading (ms * 1000, wrapping 32-bit) of the last advance of t in
  // the slow pacing regime.
  std::uint32_t lastAdvanceMs = 0;
  int layoutToggled = 0;
  bool exitRequested = false;  // set when the exit question is answered yes
};

extern SimState sim;

// The event record of the last poll (main loop and editor).
extern GrMouseEvent inputEvent;
