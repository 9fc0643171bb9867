#include "app/dispatch.h"

#include "capture/capture_keys.h"
#include "core/clocks.h"
#include "core/kinematics.h"
#include "core/sim_state.h"
#include "core/twins.h"
#include "core/wave_selection.h"
#include "editor/wave_editor.h"
#include "platform/gr.h"
#include "scene/scene_commands.h"
#include "screen/clock_drawing.h"
#include "screen/help.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/readouts.h"
#include "screen/settings_dialog.h"
#include "screen/third_system.h"
#include "screen/wave_boxes.h"
#include "texts/texts.h"
#include "waves/wave_table.h"

namespace {

constexpr int MAX_DELAY_MS = 250;
constexpr double DT_STEP_CHANGE = 0.0001;
constexpr double DT_STEP_FLOOR = 0.0001;
constexpr int SCROLL_STEP = 2;  // pixels per 'r' / 'R'

constexpr int PAUSE_BOX = 31;         // 'p', lit while frozen
constexpr int RUN_BOX = 32;           // 'P', lit while running
constexpr int COMPONENT_BOX = 41;     // 41 + componentMode: '>', '<', '&'
constexpr int CLOCK_VALUES_BOX = 48;  // 'u'
constexpr int CLOCK_LABELS_BOX = 51;  // 'h'
constexpr int FOLLOW_BOX = 52;        // 'g'
constexpr int SHOW_S0_BOX = 57;
constexpr int SHOW_MOVING_BOX = 58;
constexpr int TWINS_BOX = 62;
constexpr int WAVE_BOXES = 12;

constexpr int EXIT_POLL_SLEEP_MS = 5;

bool panelMode() {
  return sim.gmode != 0;
}

int currentWaveBox() {
  return sim.slot - sim.setBase;
}

// '0'..'9', 'a', 'b' -> 0..11; anything else -1.
int waveIndexOfKey(int key) {
  if (key >= '0' && key <= '9') return key - '0';
  if (key == 'a') return 10;
  if (key == 'b') return 11;
  return -1;
}

void unlightWaveBoxes() {
  for (int i = 0; i < WAVE_BOXES; ++i) {
    if (boxLit[i]) ToggleKeyBox(i);
  }
}

// selectSlot and what it shows: a slot that changed variant repaints its
// set, and the half-period read-out follows every selection.
void selectAndShow(int slot, int componentMode, int key) {
  if (selectSlot(slot, componentMode, key)) {
    MeasureWaveSet(sim.setBase, sim.setBase + 11);
    DrawWaveBoxes(sim.setBase, sim.setBase + 11, sim.gmode != 0);
  }
  ShowHalfPeriods();
}

void selectWave(int n, int key) {
  ToggleKeyBox(currentWaveBox());
  sim.slot = sim.setBase + n;
  selectAndShow(sim.slot, sim.componentMode, key);
  ToggleKeyBox(n);
  sim.lastWaveKey = key;
}

void selectComponents(int mode, int key) {
  ToggleKeyBox(COMPONENT_BOX + sim.componentMode);
  ToggleKeyBox(COMPONENT_BOX + mode);
  sim.componentMode = mode;
  selectAndShow(sim.slot, mode, key);
}

void switchWaveSet(int key) {
  unlightWaveBoxes();
  sim.slot -= sim.setBase;
  sim.setBase = sim.setBase == 0 ? 12 : 0;
  MeasureWaveSet(sim.setBase, sim.setBase + 11);
  DrawWaveBoxes(sim.setBase, sim.setBase + 11, panelMode());
  sim.slot += sim.setBase;
  selectAndShow(sim.slot, sim.componentMode, key);
  ToggleKeyBox(currentWaveBox());
}

void runWaveEditor(int key) {
  if (!panelMode()) return;
  RunWaveEditor(sim.gmode);
  DrawWaveBoxes(sim.setBase, sim.setBase + 11, panelMode());
  unlightWaveBoxes();
  // The editor may have stored a drawn wave in the slot.
  selectAndShow(sim.slot, sim.componentMode, key);
  ToggleKeyBox(currentWaveBox());
}

// Velocity step of a frame, then its read-out. The S2 read-outs live on the
// S2 panel, which is on the screen only while S2 is shown.
void stepAndShow(MovingFrame& f, int sign) {
  if (!stepVelocity(f, sign) || !panelMode()) return;
  if (&f == &sim.S1) {
    ShowS1Velocity();
  } else if (sim.s2Shown) {
    ShowS2Velocity(sim.gmode);
  }
}

void moveOriginAndShow(int dir) {
  moveOrigin(dir);
  if (panelMode()) ShowOrigin();
}

void realignAndShow() {
  realign();
  if (panelMode()) ShowOrigin();
}

void followAndShow() {
  toggleFollow();
  if (panelMode()) ToggleKeyBox(FOLLOW_BOX);
}

void resetAndShow() {
  const RestoredViews r = resetAll();
  if (r.clockLabels) ToggleKeyBox(CLOCK_LABELS_BOX);
  if (r.clockValues) ToggleKeyBox(CLOCK_VALUES_BOX);
  if (r.s0) ToggleKeyBox(SHOW_S0_BOX);
  if (r.moving) ToggleKeyBox(SHOW_MOVING_BOX);
  if (panelMode()) {
    ShowS1Velocity();
    ShowOrigin();
    if (sim.s2Shown) ShowS2Velocity(sim.gmode);
    blankDistanceLabel(CLOCK_FRAME_S1);
    blankDistanceLabel(CLOCK_FRAME_S2);
  }
}

// After the dialog changed c, v1, v2 or dv: every value it may have changed.
void rederiveAndShow() {
  rederive();
  if (!panelMode()) return;
  ShowS1Velocity();
  ShowOrigin();
  ShowC();
  if (sim.s2Shown) {
    ShowS2Velocity(sim.gmode);
    ShowS2C(sim.gmode);
  }
}

void clockAtOriginAndShow() {
  toggleClockAtOrigin();
  if (!panelMode()) return;
  if (sim.nClocks != 0) {
    drawShownDistanceLabels();
  } else {
    blankDistanceLabel(CLOCK_FRAME_S1);
    blankDistanceLabel(CLOCK_FRAME_S2);
  }
}

void allClocksAndShow() {
  const AllClocks r = toggleAllClocks();
  if (r.removed) {
    // The boxes show the flags only where boxes are drawn; in mode 0 the
    // next mode switch lights them from the state.
    if (r.labelsShownAgain && panelMode()) ToggleKeyBox(CLOCK_LABELS_BOX);
    if (r.valuesShownAgain && panelMode()) ToggleKeyBox(CLOCK_VALUES_BOX);
    if (panelMode()) {
      blankDistanceLabel(CLOCK_FRAME_S1);
      if (sim.s2Shown) blankDistanceLabel(CLOCK_FRAME_S2);
    }
  } else if (r.placed) {
    drawShownDistanceLabels();
  }
}

void changeDelay(int by) {
  sim.dly += by;
  if (sim.dly > MAX_DELAY_MS) sim.dly = MAX_DELAY_MS;
  if (sim.dly < 0) sim.dly = 0;
  if (panelMode()) ShowDelay();
}

void changeDtStep(double by) {
  sim.dtStep += by;
  if (by < 0 && sim.dtStep <= DT_STEP_FLOOR) sim.dtStep = DT_STEP_FLOOR;
  if (sim.dt != 0) sim.dt = sim.dtStep;
  if (panelMode()) ShowDtStep();
}

void togglePauseBoxes() {
  ToggleKeyBox(PAUSE_BOX);
  ToggleKeyBox(RUN_BOX);
}

// The text options that write on the animation follow its background.
void followBackground() {
  upText.bg = sim.animBackground;
  upText2.bg = sim.animBackground;
}

// 'c': navy -> black -> white -> navy. On white the ink turns black, and the
// moving colour too when it was the ink's, navy otherwise; leaving white
// gives both back.
void cycleBackground() {
  if (sim.animBackground == clNavy) {
    sim.animBackground = clBlack;
  } else if (sim.animBackground == clBlack) {
    sim.animBackground = clWhite2;
    sim.savedInk = sim.ink;
    sim.savedMovingColor = sim.movingColor;
    sim.movingColor = sim.movingColor == sim.ink ? clBlack : clNavy;
    sim.ink = clBlack;
  } else if (sim.animBackground == clWhite2) {
    sim.animBackground = clNavy;
    sim.ink = sim.savedInk;
    sim.movingColor = sim.savedMovingColor;
  } else {
    return;
  }
  followBackground();
}

// 'C': the moving strings take a colour of their own, or the ink's again.
void switchMovingColour() {
  const bool sameAsInk = sim.movingColor == sim.ink;
  if (sim.animBackground == clWhite2) {
    sim.movingColor = sameAsInk ? clNavy : clBlack;
  } else {
    sim.movingColor = sameAsInk ? clOrange : sim.ink;
  }
}

// 'm' spreads the lines apart, 'M' closes them; the top line (S0, or S2
// while shown) never reaches row 0, the bottom one (S1) neither.
void moveLines(int dir) {
  double& top = sim.s2Shown ? sim.yS2 : sim.yS0;
  top -= dir;
  sim.yS1 += dir;
  const double guarded = dir > 0 ? top : sim.yS1;
  if (guarded <= 0) {
    top += dir;
    sim.yS1 -= dir;
  }
}

void toggleShow(int& flag, int box, int& other, int otherBox) {
  const int otherWas = other;
  flag = flag ? 0 : 1;
  if (panelMode()) ToggleKeyBox(box);
  if (otherWas == 0) {
    other = 1;
    if (panelMode()) ToggleKeyBox(otherBox);
  }
}

// The largest mode up to m whose window fits the screen: the standard sizes
// of F6 may be taller than a wide but short screen, and a window larger than
// the screen cannot be opened.
int fittingMode(int m) {
  int dw = 0, dh = 0;
  GrDesktopSize(&dw, &dh);
  if (dw <= 0 || dh <= 0) return m;
  while (m > 0 && (modeWidth[m] > dw || modeHeight[m] > dh)) --m;
  return m;
}

double dtRatio(int mode) {
  const double r = sim.modeDtRatio[mode];
  return r > 0 ? r : MODE_DT_RATIO[mode];
}

void switchMode(int m, int& key) {
  m = fittingMode(m);
  const double ratio = dtRatio(m) / dtRatio(sim.gmode);
  sim.dt *= ratio;
  sim.dtStep *= ratio;
  if (sim.s2Shown) {
    key = 'T';  // the 'T' row shows S2 again in the new mode
    sim.s2Shown = 0;
  }
  sim.gmode = m;
  SetGraphicsMode(m);
  GrSleep(10);
  SetGraphicsMode(m);
  ToggleKeyBox(currentWaveBox());
  ToggleKeyBox(COMPONENT_BOX + sim.componentMode);
}

void runSettingsDialog() {
  const double c = sim.c;
  const int ux = sim.ux;
  SettingsDialog(&sim.dv);
  if (sim.dialogChanged) rederiveAndShow();
  // A new c changes the periods, a new ux the points per unit: the window
  // holds another number of half-periods from now on.
  if (sim.c != c || sim.ux != ux) {
    const double halfPeriods = sim.halfPeriods;
    recomputeMaxima(sim.W, sim.ux);
    clampHalfPeriods();
    if (sim.halfPeriods != halfPeriods && panelMode()) ShowHalfPeriods();
  }
  sim.keyOverride = -1;
}

// "Exit ? (y/n)" over the animation, in the language's words ("y" and
// Escape answer it in every language); waits for a key or a close request.
void exitQuestion(int& key) {
  GrSetContext(nullptr);
  GrDrawString(Text(TextId::ExitQuestion), EXIT_QUESTION_CELLS, sim.W / 2 - 144, sim.H / 2 - 24,
               &bigText);
  for (;;) {
    if (GrCloseRequested()) {
      sim.exitRequested = true;
      key = -1;
      return;
    }
    GrMouseGetEventT(GR_M_EVENT, &inputEvent, 0);
    if (inputEvent.flags & GR_M_KEYPRESS) {
      const int answer = inputEvent.key;
      if (answer == 'y' || answer == 'Y' || answer == GrKey_Escape) sim.exitRequested = true;
      key = -1;
      return;
    }
    GrSleep(EXIT_POLL_SLEEP_MS);
  }
}

bool isModeKey(int key) {
  return key >= GrKey_F1 && key <= GrKey_F5;
}

// F6 to the standard sizes may have to enter a smaller mode than the one it
// left (the standard window of that mode can be taller than a short screen);
// F6 back then re-enters the mode it left, unless another mode was chosen
// in between.
struct SizeToggle {
  int fittedMode = -1;    // the mode that F6 to the standard sizes left
  int standardMode = -1;  // the mode it entered
};
SizeToggle sizeToggle;

// The mode that F6 enters after changing the tables.
int modeOfSizeToggle() {
  if (sim.layoutToggled == 0) {
    RestoreStdModes();
    sim.layoutToggled = 1;
    sizeToggle.fittedMode = sim.gmode;
    return sim.gmode;
  }
  FitModesToScreen();
  sim.layoutToggled = 0;
  int mode = sim.gmode;
  if (sizeToggle.fittedMode >= 0 && sim.gmode == sizeToggle.standardMode) {
    mode = sizeToggle.fittedMode < bestMode ? sizeToggle.fittedMode : bestMode;
  }
  sizeToggle = SizeToggle{};
  return mode;
}

}  // namespace

void dispatch(int& key) {
  if (key == 'W') changeDelay(+1);
  if (key == 'w') changeDelay(-1);
  if (key == 'D') changeDtStep(+DT_STEP_CHANGE);
  if (key == 'd') changeDtStep(-DT_STEP_CHANGE);
  if (key == 'c') cycleBackground();
  if (key == 'C') switchMovingColour();
  if (key == 'u' && toggleClockValues() && panelMode()) ToggleKeyBox(CLOCK_VALUES_BOX);
  if (key == 'z') setUnitOrigin();
  if (key == 'g') followAndShow();
  if (key == GrKey_Up) stepAndShow(sim.S1, +1);
  if (key == GrKey_Down) stepAndShow(sim.S1, -1);
  if (key == 'V') stepAndShow(sim.S2, +1);
  if (key == 'v') stepAndShow(sim.S2, -1);
  if (key == 'o') realignAndShow();
  if (key == 'p') {
    if (sim.dt != 0) {
      sim.dt = 0;
      togglePauseBoxes();
    } else {
      sim.t += sim.dtStep;  // one step; the next frame draws that instant
    }
  }
  if (key == 'P') {
    if (sim.dt == 0) togglePauseBoxes();
    sim.dt = sim.dtStep;
    if (panelMode()) ShowDtStep();
  }
  if (key == 'i') resetAndShow();
  if (key == 'k') clockAtOriginAndShow();
  if (key == 'K') allClocksAndShow();
  if (key == 'h' && toggleClockLabels() && panelMode()) ToggleKeyBox(CLOCK_LABELS_BOX);
  if (key == GrKey_Right) moveOriginAndShow(+1);
  if (key == GrKey_Left) moveOriginAndShow(-1);
  if (const int n = waveIndexOfKey(key); n >= 0) selectWave(n, key);
  if (key == '>') selectComponents(COMPONENT_RIGHT, key);
  if (key == '<') selectComponents(COMPONENT_LEFT, key);
  if (key == '&') selectComponents(COMPONENT_BOTH, key);
  if (key == '+' && sim.halfPeriods < waveTable.maxHalfPeriods[sim.slot]) {
    sim.halfPeriods += 1;
    waveTable.halfPeriodCount[sim.slot] = sim.halfPeriods;
    if (panelMode()) ShowHalfPeriods();
  }
  if (key == '-' && sim.halfPeriods > 1) {
    sim.halfPeriods -= 1;
    waveTable.halfPeriodCount[sim.slot] = sim.halfPeriods;
    if (panelMode()) ShowHalfPeriods();
  }
  if (key == 'r') sim.xScroll -= SCROLL_STEP;
  if (key == 'R') sim.xScroll += SCROLL_STEP;
  if (key == 'm') moveLines(+1);
  if (key == 'M') moveLines(-1);
  if (key == 's') toggleShow(sim.showS0, SHOW_S0_BOX, sim.showMoving, SHOW_MOVING_BOX);
  if (key == 'S') toggleShow(sim.showMoving, SHOW_MOVING_BOX, sim.showS0, SHOW_S0_BOX);
  if (key == 'f') runWaveEditor(key);
  // A mode beyond what the screen allows acts as the largest one it allows.
  if (key > GrKey_F1 && key <= GrKey_F5 && key - GrKey_F1 > bestMode) key = GrKey_F1 + bestMode;
  const bool toStandardSizes = key == GrKey_F6 && sim.layoutToggled == 0;
  if (key == GrKey_F6) key = GrKey_F1 + modeOfSizeToggle();
  if (isModeKey(key)) switchMode(key - GrKey_F1, key);
  if (toStandardSizes) sizeToggle.standardMode = sim.gmode;
  if (key == '*') {
    if ((sim.gmode == 3 || sim.gmode == 4) && sim.keyOverride == -1) {
      // The dialog runs in mode 1; the override brings '*' back next pass
      // when the switch had to show S2 again first.
      sim.keyOverride = '*';
      switchMode(1, key);
    }
    if (key == '*') runSettingsDialog();
  }
  if (key == 'F') switchWaveSet(key);
  if (key == 'T') toggleThirdSystem();
  if (key == '=') {
    copyS1ToS2();
    if (panelMode() && sim.s2Shown) ShowS2Velocity(sim.gmode);
  }
  // F7 the scene into the documents folder; the window says where for a while.
  if (key == GrKey_F7) SaveSceneCommand();
  SceneNoticeTick();
  // The lit '=' box stands for a running return.
  if (key == '/' && startReturn()) ToggleKeyBox(TWINS_BOX);
  // F8 a picture of the screen, F9 a film: files, nothing on the screen.
  if (key == GrKey_F8) savePictureOfScreen();
  if (key == GrKey_F9) toggleFilm();
  capturePass();
  if (key == GrKey_PageDown) DrawHelp(sim.gmode, +1);
  if (key == GrKey_PageUp) DrawHelp(sim.gmode, -1);
  if (key == GrKey_Escape) exitQuestion(key);
}

bool keyWaitsInPass(int key) {
  return key == GrKey_Escape || key == '*' || key == 'f' || (key >= GrKey_F1 && key <= GrKey_F6);
}

void rightClick(int& key) {
  const int x = inputEvent.x, y = inputEvent.y;
  const int i = currentWaveBox();
  if (i >= 0 && i < WAVE_BOXES && BoxContains(i, x, y)) {
    const bool drawnShown = !showsBuiltIn(sim.slot);
    if (sim.marked.slot == sim.slot && sim.marked.isDrawn == drawnShown) {
      sim.marked.slot = -1;
    } else {
      sim.marked.slot = sim.slot;
    }
    sim.marked.isDrawn = drawnShown;
    DrawWaveBoxes(sim.setBase, sim.setBase + 11, panelMode());
    // Drawn anew unlit; lit again as the current wave.
    if (boxLit[i]) ToggleKeyBox(i);
    ToggleKeyBox(i);
  }
  // The '=' box answers only where the S2 panel is drawn.
  if (S2PanelOnScreen() && BoxContains(TWINS_BOX, x, y) && !sim.twinsReturn) key = '/';
}
