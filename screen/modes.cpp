/*
 * Holds the tables of window sizes, the colours, fonts and text options, and rebuilds the screen
 * when the mode changes. FitModesToScreen or RestoreStdModes fills the size tables, and
 * SetGraphicsMode then reads them to set the simulation's geometry and the window. The switch runs
 * in a fixed order: old contexts go before the new mode is set, colours come next, then text
 * options, box layout, read-outs and lit boxes. The results are shared globals that the other
 * drawing code uses directly.
 */
#include "screen/modes.h"

#include <cstdio>

#include "core/sim_state.h"
#include "core/wave_selection.h"
#include "screen/help.h"
#include "screen/key_boxes.h"
#include "screen/readouts.h"
#include "texts/texts.h"
#include "waves/wave_table.h"

// panelTop splits the window: the animation takes the rows above it and the key boxes those from
// it down. Mode 4 has 768 - 392 = 376 rows for the boxes.
int modeWidth[MODE_COUNT] = {320, 640, 780, 800, 1024};
int modeHeight[MODE_COUNT] = {250, 400, 480, 600, 768};
int panelTop[MODE_COUNT] = {216, 255, 288, 392, 392};
const int stdWidth[MODE_COUNT] = {320, 640, 640, 800, 1024};
const int stdHeight[MODE_COUNT] = {200, 480, 480, 600, 768};
const int stdTop[MODE_COUNT] = {165, 335, 288, 392, 392};
const int boxW[MODE_COUNT] = {35, 89, 89, 89, 100};
const int boxH[MODE_COUNT] = {5, 42, 42, 42, 50};

int bestMode = 4;

GrColor clBlack, clNavy, clWhite, clRed, clOrange, clWhite2, clTaupe, clTeal, clForest, clGrey,
    clBrown, clGreen, clNight;

GrColor keyLabelFg[2], keyLabelBg[2], waveTrace[2], waveBack[2];
GrColor textGrey;

const GrFont* labelFont = &GrFont_PC8x16;
const GrFont* smallFont = &GrFont_PC8x8;
GrFont* bigFont = nullptr;

GrTextOption boxText, bigText, smallText, upText, upText2, markText;

GrContext* animContext = nullptr;

namespace {

// The titles of the standard sizes, one per mode (mode 0 has two spaces).
const char* const kFixedTitles[MODE_COUNT] = {
    "KORVELANDE  5.4.2g RV 320x200",  "KORVELANDE 5.4.2g RV 640x480-0",
    "KORVELANDE 5.4.2g RV 640x480-1", "KORVELANDE 5.4.2g RV 800x600",
    "KORVELANDE 5.4.2g RV 1024x768",
};

// The credit under the animation area of the wide modes: a name, the same
// in every language.
constexpr char kCreditCaption[] = "Korvelande:Ruben Vask.";

// With the 8-point-wide small font this is 160 points, the DISTANCE_LABEL_WIDTH from which
// readouts.cpp places the values, so the two must change together.
constexpr int kDistanceLabelCells = 20;

// Boxes lit by the mode switch to show the current state.
constexpr int kBoxPause = 31;        // 'p'
constexpr int kBoxPlay = 32;         // 'P'
constexpr int kBoxFirstMode = 35;    // F1; F1 + k is mode k
constexpr int kBoxClockValues = 48;  // 'u'
constexpr int kBoxClockLabels = 51;  // 'h'
constexpr int kBoxShowS0 = 57;       // 's'
constexpr int kBoxShowMoving = 58;   // 'S'

constexpr int kMouseQueue = 512;
constexpr int kSwitchSleepMs = 10;

void setMode(int k, int w, int h, int top) {
  modeWidth[k] = w;
  modeHeight[k] = h;
  panelTop[k] = top;
}

void allocateColours() {
  clBlack = GrAllocColor(0, 0, 0);
  clNavy = GrAllocColor(0, 0, 140);
  clWhite = GrAllocColor(255, 255, 255);
  clRed = GrAllocColor(255, 0, 0);
  clOrange = GrAllocColor(255, 200, 0);
  clWhite2 = GrAllocColor(255, 255, 255);
  clTaupe = GrAllocColor(120, 100, 100);
  clTeal = GrAllocColor(0, 150, 150);
  clForest = GrAllocColor(0, 50, 20);
  clGrey = GrAllocColor(128, 128, 128);
  clBrown = GrAllocColor(140, 100, 40);
  clGreen = GrAllocColor(0, 200, 0);
  clNight = GrAllocColor(0, 0, 60);

  // The saved inks are reset as well, so that no colour number from the previous mode survives in
  // them.
  sim.animBackground = clNavy;
  sim.ink = sim.movingColor = clWhite;
  sim.savedInk = sim.savedMovingColor = clWhite;
  keyLabelFg[0] = clGrey;
  keyLabelFg[1] = clOrange;
  keyLabelBg[0] = clNavy;
  keyLabelBg[1] = clRed;
  waveTrace[0] = clGrey;
  waveTrace[1] = clGreen;
  waveBack[0] = clForest;
  waveBack[1] = clTaupe;
  textGrey = clGrey;
}

void destroyModeContexts() {
  // A context that is current is not destroyed: make sure none of ours is.
  GrSetContext(nullptr);
  GrContext** owned[] = {&animContext,      &scratchContext, &editorPanelImage,
                         &editorPanelUnder, &s2PanelImage,   &s2PanelUnder};
  // Each pointer is cleared after its context is destroyed, so the DestroyKeyBoxContexts call made
  // by the layout does not destroy one twice.
  for (GrContext** ctx : owned) {
    GrDestroyContext(*ctx);
    *ctx = nullptr;
  }
}

// Relies on boxLit being all zero, because ToggleKeyBox flips a flag rather than setting it. The
// two clock boxes light when their item is hidden, the S0 and moving boxes when theirs is shown.
void lightStateBoxes(int k) {
  ToggleKeyBox(sim.dt == 0 ? kBoxPause : kBoxPlay);
  ToggleKeyBox(kBoxFirstMode + k);
  if (k != 0) {
    // By the flags alone, with or without clocks: 'k' can remove the last
    // clock and leave its labels hidden, and the next clock must find the
    // boxes telling the truth.
    if (sim.showClockValues == 0) ToggleKeyBox(kBoxClockValues);
    if (sim.showClockLabels == 0) ToggleKeyBox(kBoxClockLabels);
    ToggleKeyBox(kBoxShowS0);
    ToggleKeyBox(kBoxShowMoving);
  }
  // Set in mode 0 too, where no box is lit for them, so a switch always brings both back into
  // view.
  sim.showS0 = 1;
  sim.showMoving = 1;
}

void setUpMouse(int k) {
  if (!GrMouseDetect()) return;
  GrMouseInitN(kMouseQueue);
  GrMouseSetCursorMode(GR_M_CUR_NORMAL);
  GrMouseSetColors(clOrange, clBlack);
  GrMouseDisplayCursor();
  // The time limit of 1 keeps the switch from waiting for the user to touch the mouse.
  GrMouseGetEventT(GR_M_EVENT, &inputEvent, 1);
  // Places the cursor midway down the panel: at the standard mode 4 size, x = 512 and y = (768 +
  // 392) / 2 = 580.
  GrMouseWarp(modeWidth[k] / 2, (modeHeight[k] + panelTop[k]) / 2);
}

void drawDistanceLabels(int k) {
  // Computed before the early return, so distancePlaces matches the new mode even when no label is
  // drawn.
  distancePlaces = ComputeDistancePlaces(k);
  if (k == 0 || sim.nClocks == 0) return;
  GrDrawString(Text(TextId::DistanceS1), kDistanceLabelCells, distancePlaces.s1LabelX,
               distancePlaces.y, &smallText);
  if (sim.s2Shown) {
    GrDrawString(Text(TextId::DistanceS2), kDistanceLabelCells, distancePlaces.s2LabelX,
                 distancePlaces.y, &smallText);
  }
}

}  // namespace

void FitModesToScreen() {
  int sw = 0, sh = 0;
  GrDesktopSize(&sw, &sh);

  bestMode = 4;
  if (sw >= 1024) modeWidth[4] = sw;
  // 720 rows are enough although the standard height is 768: the panel keeps its 376 rows and the
  // animation shrinks to 720 - 768 + 392 = 344.
  const bool mode4FitsInHeight = sh >= 720;
  if (mode4FitsInHeight) {
    panelTop[4] = sh - 768 + 392;
    modeHeight[4] = sh;
  }
  if (sw >= 1024 && mode4FitsInHeight) {
    // Modes 2 and 3 grow with the screen. For 1920 x 1080, t = 843 and h2 = 675, giving mode 2 as
    // 960 x 675 with top 483 and mode 3 as 1500 x 891 with top 635.
    const int t = sh * 600 / 768;
    int w2 = 640 * (4 * sw / 5) / 1024;
    // Reached on screens narrower than 1280: a width of 1024 gives 640 * 819 / 1024 = 511.
    if (w2 < 640) w2 = 640;
    const int h2 = sh * 480 / 768;
    setMode(2, w2, h2, h2 - 480 + 288);
    setMode(3, 800 * sw / 1024, t + 48, t - 600 + 392);
    setMode(0, 320, 250, 216);
    setMode(1, 640, 400, 255);
    return;
  }

  bestMode = 3;
  const int w3 = sw >= 800 ? sw : modeWidth[3];
  if (sh >= 600) {
    panelTop[3] = 392 + (sh - 600);
    modeHeight[3] = sh;
  }
  if (!(sw >= 800 && sh >= 600)) {
    bestMode = 2;
    if (sw >= 640) modeWidth[2] = sw;
    if (sh >= 480) {
      panelTop[2] = 288 + (sh - 480);
      modeHeight[2] = sh;
    }
    if (!(sw >= 640 && sh >= 480)) {
      bestMode = 1;
      if (sw >= 640) modeWidth[1] = sw;
      if (sh >= 400) {
        // Keeps 145 rows for the panel, which at 400 rows gives the usual top of 255.
        panelTop[1] = sh - 145;
        modeHeight[1] = sh;
      }
      if (sw < 640 || sh < 400) {
        bestMode = 0;
        setMode(0, 320, 200, 165);
      } else {
        setMode(0, 320, 250, 216);
      }
      modeWidth[3] = w3;
      return;
    }
  } else {
    setMode(2, 640, 480, 288);
  }
  setMode(1, 640, 400, 255);
  setMode(0, 320, 250, 216);
  modeWidth[3] = w3;
}

void RestoreStdModes() {
  const int last = bestMode >= 2 ? MODE_COUNT - 1 : 0;
  for (int k = 0; k <= last; ++k) setMode(k, stdWidth[k], stdHeight[k], stdTop[k]);
}

void FormatModeTitle(int k, char* out, std::size_t n) {
  if (n == 0) return;
  if (k < 0 || k >= MODE_COUNT) {
    out[0] = '\0';
    return;
  }
  // The same bestMode limit as in RestoreStdModes: below 2 only mode 0 gets its standard size, so
  // the title must come from the tables.
  if (sim.layoutToggled == 1 && bestMode >= 2) {
    std::snprintf(out, n, "%s", kFixedTitles[k]);
  } else {
    std::snprintf(out, n, k == 0 ? "KORVELANDE  5.4.2g RV %dx%d" : "KORVELANDE 5.4.2g RV %dx%d",
                  modeWidth[k], modeHeight[k]);
  }
}

void SetupTextOptions() {
  GrUnloadFont(bigFont);
  // Only 'A' to 0x7F are converted, so bigFont has no digits or blank.
  bigFont = GrBuildConvertedFont(&GrFont_PC8x16, GR_FONTCVT_RESIZE, 24, 48, 'A', 0x7F);

  // The other options are copied from boxText, so it must be filled first, and the colours
  // allocated before that.
  boxText = GrTextOption{};
  boxText.font = labelFont;
  boxText.fg = clGrey;
  boxText.bg = clForest;
  boxText.chrType = GR_BYTE_TEXT;
  boxText.direction = GR_TEXT_RIGHT;
  boxText.xAlign = GR_ALIGN_LEFT;
  boxText.yAlign = GR_ALIGN_TOP;

  bigText = boxText;
  bigText.font = bigFont;
  bigText.fg = clRed;
  bigText.bg = clBlack;

  smallText = boxText;
  smallText.font = smallFont;
  smallText.bg = clNight;

  upText = boxText;
  upText.font = smallFont;
  upText.fg = clBrown;
  upText.bg = clNavy;
  upText.direction = GR_TEXT_UP;
  upText.yAlign = GR_ALIGN_BOTTOM;

  upText2 = upText;
  upText2.fg = clGrey;
  upText2.yAlign = GR_ALIGN_TOP;

  markText = boxText;
}

void SetGraphicsMode(int k) {
  if (k < 0 || k >= MODE_COUNT) return;

  GrMouseEraseCursor();
  // Without this, lightStateBoxes would turn off a box still lit from the previous mode.
  for (int& lit : boxLit) lit = 0;

  sim.tickHalf = k == 0 ? 2 : 3;
  sim.ampDivisor = k == 0 ? 3 : 2;
  sim.W = modeWidth[k];
  // sim.H is the animation's height only, while the window gets modeHeight. For H = 392 the lines
  // fall at yS1 = 196 + 65 = 261 and yS0 = 131.
  sim.H = panelTop[k];
  sim.yS1 = sim.H / 2 + sim.H / 6;
  sim.yS0 = sim.H / 2 - sim.H / 6;
  sim.xScroll = sim.W / 4;
  sim.followS1 = 0;

  recomputeMaxima(sim.W, sim.ux);
  clampHalfPeriods();

  GrMouseUnInit();
  destroyModeContexts();

  GrSetMode(GR_width_height_bpp_graphics, sim.W, modeHeight[k], 8);

  char title[64];
  FormatModeTitle(k, title, sizeof title);
  GrSetWindowTitle(title);

  allocateColours();
  GrClearScreen(clNight);

  if (k == 0) {
    GrTextXY(0, sim.H - 1, Text(TextId::ModeKeyboardLine), clGrey, clNight);
  } else if (modeWidth[k] >= WIDE_WIDTH) {
    GrTextXY(0, sim.H - 1, kCreditCaption, clGrey, clNight);
  }
  SetupTextOptions();
  LayoutKeyBoxes(k);

  // The read-outs need the box corners from the layout, and they test sim.gmode rather than k, so
  // a stale gmode of 0 would leave the panels empty.
  if (k != 0) {
    ShowC();
    ShowS1Velocity();
    ShowOrigin();
    ShowDtStep();
    ShowHalfPeriods();
    ShowDelay();
  }

  lightStateBoxes(k);

  animContext = GrCreateContext(sim.W, sim.H);
  // The distance labels go to the current context, so the screen is selected first.
  GrSetContext(nullptr);

  setUpMouse(k);
  drawDistanceLabels(k);
  DrawHelp(k, 0);
}

void SetGraphicsModeTwice(int k) {
  SetGraphicsMode(k);
  GrSleep(kSwitchSleepMs);
  SetGraphicsMode(k);
}
