// Graphics modes (window sizes per F1..F5), the colour set, fonts and text
// options, and the mode switch that rebuilds the whole screen.
#pragma once

#include "platform/gr.h"

constexpr int MODE_COUNT = 5;
// A mode at least this wide shows the credit caption and the S2 read-outs.
constexpr int WIDE_WIDTH = 780;

// Current sizes (changed by FitModesToScreen / RestoreStdModes).
extern int modeWidth[MODE_COUNT];
extern int modeHeight[MODE_COUNT];
extern int panelTop[MODE_COUNT];
// Standard sizes.
extern const int stdWidth[MODE_COUNT];
extern const int stdHeight[MODE_COUNT];
extern const int stdTop[MODE_COUNT];
// Size of a wave box, the unit of the panel layout.
extern const int boxW[MODE_COUNT];
extern const int boxH[MODE_COUNT];

// The largest mode that fits the screen.
extern int bestMode;

extern GrColor clBlack, clNavy, clWhite, clRed, clOrange, clWhite2, clTaupe, clTeal, clForest,
    clGrey, clBrown, clGreen, clNight;

extern const GrFont* labelFont;
extern const GrFont* smallFont;
extern GrFont* bigFont;

extern GrTextOption boxText, bigText, smallText, upText, upText2, markText;

// The animation's off-screen context, W x H, rebuilt by every mode switch.
extern GrContext* animContext;

void FitModesToScreen();
void RestoreStdModes();
// The mode switch; the caller sets sim.gmode = k first.
void SetGraphicsMode(int k);
// The switch performed twice with a 10 ms sleep between.
void SetGraphicsModeTwice(int k);
void SetupTextOptions();
