// Graphics modes (window sizes per F1..F5), the colour set, fonts and text
// options, and the mode switch that rebuilds the whole screen.
//
// Layer screen/: everything drawn on the screen and read from it; may include
// platform/, waves/, core/ and screen/.
#pragma once

#include <cstddef>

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

// Colours by role that do not live in SimState, reset by every mode switch;
// index 0 unlit, 1 lit.
extern GrColor keyLabelFg[2];  // small key box labels: clGrey, clOrange
extern GrColor keyLabelBg[2];  // clNavy, clRed
extern GrColor waveTrace[2];   // wave box pictures: clGrey, clGreen
extern GrColor waveBack[2];    // clForest, clTaupe
extern GrColor textGrey;       // clGrey

extern const GrFont* labelFont;
extern const GrFont* smallFont;
extern GrFont* bigFont;

extern GrTextOption boxText, bigText, smallText, upText, upText2, markText;

// The animation's off-screen context, W x H, rebuilt by every mode switch.
extern GrContext* animContext;

// Reads the screen size, sets bestMode and fits the current tables to it.
void FitModesToScreen();
// The standard sizes (F6): mode 0 always, modes 1..4 when bestMode >= 2.
void RestoreStdModes();
// The mode switch; the caller sets sim.gmode = k first.
void SetGraphicsMode(int k);
// The switch performed twice with a 10 ms sleep between.
void SetGraphicsModeTwice(int k);
void SetupTextOptions();

// The window title of mode k under the current tables, layoutToggled and
// bestMode, written into out (at most n bytes with the terminating zero).
void FormatModeTitle(int k, char* out, std::size_t n);
