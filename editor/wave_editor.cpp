/*
 * Runs the wave editor as a modal loop over a small state machine. In each pass RunWaveEditor
 * polls one event, passKey turns it into a key, EditorAcceptsKey drops keys the state doesn't
 * know, and handleKey acts. Drawing or picking up a y curve leads from a start state to the panel;
 * ok there ends the run when an x curve exists, and otherwise offers to draw or duplicate one,
 * which leads back to the panel. EditorRun carries the flags of one run, while the curves live in
 * the slot's tables and editState.
 */
#include "editor/wave_editor.h"

#include "core/sim_state.h"
#include "editor/edit_state.h"
#include "editor/grid.h"
#include "editor/panel_ops.h"
#include "editor/pick_up.h"
#include "platform/gr.h"
#include "screen/help.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

namespace {

// Boxes of the editor panel.
constexpr int DRAW_X_BOX = 81;
constexpr int DUPLICATE_BOX = 82;
constexpr int EXIT_BOX = 83;
constexpr int DRAW_Y_BOX = 84;
// This and the next two numbers are repeated in editor/pick_up.cpp, where PickUp lights the same
// boxes; keep them in step.
constexpr int PICK_UP_Y_BOX = 85;
constexpr int PICK_UP_XY_BOX = 86;
constexpr int CHOSEN_Y_BOX = 91;
constexpr int CHOSEN_X_BOX = 92;
constexpr int SHOW_XY_BOX = 94;

// Every key the editor knows; each state accepts one contiguous run of it.
constexpr int EDITOR_KEYS[24] = {
    'e', 'y',                                                                   // start
    'e', 'y', 'p',                                                              // start, y
    'e', 'y', 'p',        'P',                                                  // start, x and y
    's', 'c', GrKey_Left, GrKey_Right, 'Y', 'X', 'o', '&', 'h', 'H', 'd', 'D',  // panel
    'e', 'd', 'x',                                                              // after ok
};
struct KeyRun {
  int first, last;
};
// Inclusive index ranges into EDITOR_KEYS, looked up by EditorState, so their order must match the
// enum's. The panel's 9..20 covers its twelve keys; 'd' means shorter there and duplicate in
// 21..23.
constexpr KeyRun STATE_KEYS[] = {{0, 1}, {2, 4}, {5, 8}, {9, 20}, {21, 23}};

// One run of the editor.
struct EditorRun {
  EditorState state = EDIT_START;
  bool yExists = false;
  bool yDrawn = false;  // drawn rather than picked up: "y" rather than "p" lit
  bool xExists = false;
  bool chosenX = false;  // the curve the shape keys act on
  bool showXY = false;
  bool left = false;
};

bool isStartState(EditorState s) {
  return s == EDIT_START || s == EDIT_START_Y || s == EDIT_START_XY;
}

BoxCorner panelCorner() {
  return BoxOrigin(EDITOR_PANEL_BOX);
}

// Top and bottom of an editor box, absolute.
int boxTop(int i) {
  return panelCorner().y + keyBoxes[i].y;
}
int boxBottom(int i) {
  return boxTop(i) + keyBoxes[i].h;
}

// The frame around the start keys: "e" "y", with "p" or "p" "P" below.
void setStartFrame(EditorState state) {
  const BoxCorner b = panelCorner();
  const KeyBox& p = keyBoxes[EDITOR_PANEL_BOX];
  int y2 = boxBottom(DRAW_Y_BOX) + 1;
  if (state == EDIT_START_Y) y2 = boxBottom(PICK_UP_Y_BOX) + 2;
  if (state == EDIT_START_XY) y2 = b.y + p.h - 2;
  const int y1 = boxTop(EXIT_BOX) - 2;
  HoldPointerIn(b.x, y1, b.x + p.w / 2, y2);
  DrawEditorFrame(b.x, y1, b.x + p.w / 2, y2);
}

// The offer after ok with a y curve only: "x", "d", "e".
void setAfterOkState(const EditorRun& run) {
  const BoxCorner b = panelCorner();
  const KeyBox& p = keyBoxes[EDITOR_PANEL_BOX];
  const int x2 = b.x + p.w / 2;
  const int y2 = boxBottom(EXIT_BOX) + 2;
  HoldPointerIn(b.x, b.y, x2, y2);
  RestoreEditorPanel();
  // The panel was just put back unlit, so the origin of the y curve and the choice are lit anew.
  ToggleKeyBox(run.yDrawn ? DRAW_Y_BOX : PICK_UP_Y_BOX);
  ToggleKeyBox(CHOSEN_Y_BOX);
  DrawEditorFrame(b.x, b.y, x2, y2);
  activeFirstBox = DRAW_X_BOX;
  activeLastBox = EXIT_BOX;
  WarpToBox(EXIT_BOX);
  // This poll's event is not acted on; the main loop polls again before it reads a key.
  PollEditorEvent();
  WarpToBox(EXIT_BOX);
}

void redraw(const EditorRun& run) {
  DrawGrid(editState.lastSample, run.xExists, run.showXY);
  ShowPeriodText();
}

int chosenCount(const EditorRun& run) {
  return run.chosenX ? editState.xSmoothCount : editState.ySmoothCount;
}

void finish(EditorRun& run) {
  // A later pick-up compares the marked slot with lastEditedSlot to decide whether it can continue
  // this editing, so the mark is set to the same slot.
  lastEditedSlot = sim.slot;
  sim.marked.slot = sim.slot;
  sim.marked.isDrawn = true;
  run.left = true;
}

void drawY(EditorRun& run) {
  RestoreEditorPanel();
  ToggleKeyBox(DRAW_Y_BOX);
  DrawYCurve();
  editState.ySmoothCount = 0;
  DrawGrid(editState.lastSample, false, false);
  ShowPeriodText();
  ToggleKeyBox(CHOSEN_Y_BOX);
  run.yDrawn = run.yExists = true;
  run.state = EDIT_PANEL;
}

void pickUp(EditorRun& run, bool withX) {
  PickUp(withX);
  run.state = EDIT_PANEL;
  run.chosenX = false;
  run.yExists = true;
  run.xExists = withX;
}

void drawX(EditorRun& run) {
  RestoreEditorPanel();
  ToggleKeyBox(run.yDrawn ? DRAW_Y_BOX : PICK_UP_Y_BOX);
  ToggleKeyBox(DRAW_X_BOX);
  DrawXCurve();
  editState.xSmoothCount = 0;
  DrawGrid(editState.lastSample, true, run.showXY);
  ShowPeriodText();
  ToggleKeyBox(CHOSEN_X_BOX);
  run.state = EDIT_PANEL;
  run.chosenX = run.xExists = true;
}

void duplicate(EditorRun& run) {
  RestoreEditorPanel();
  ToggleKeyBox(run.yDrawn ? DRAW_Y_BOX : PICK_UP_Y_BOX);
  ToggleKeyBox(DUPLICATE_BOX);
  // Also copies y's smoothing count to x, so a y curve smoothed three times shows 3 below.
  DuplicateYIntoX(sim.slot);
  ToggleKeyBox(CHOSEN_X_BOX);
  EnterPanelState();
  run.xExists = true;
  redraw(run);
  ShowCountText(editState.xSmoothCount);
  run.state = EDIT_PANEL;
  run.chosenX = true;
}

// Switches the lit choice between Y and X, showing that curve's count.
void choose(EditorRun& run, bool x) {
  // One of the two boxes is lit while the panel is active, so flipping both moves the light;
  // repeating the current choice must flip nothing.
  if (run.chosenX != x) {
    ToggleKeyBox(CHOSEN_X_BOX);
    ToggleKeyBox(CHOSEN_Y_BOX);
    run.chosenX = x;
    ShowCountText(chosenCount(run));
  }
}

void panelKey(EditorRun& run, int key) {
  const int s = sim.slot;
  const bool onX = run.chosenX && run.xExists;
  switch (key) {
    case 's':
      SmoothCurve(s, onX);
      DrawGrid(editState.lastSample, run.xExists, run.showXY);
      ShowCountText(onX ? editState.xSmoothCount : editState.ySmoothCount);
      // Without this copy the next "d" or "D" would resample the unsmoothed shape and undo the
      // change.
      RefreshWorkedCopies(s, run.xExists);
      ShowPeriodText();
      return;
    case GrKey_Right:
    case GrKey_Left:
      RotateCurve(s, onX, key == GrKey_Right);
      RefreshWorkedCopies(s, run.xExists);
      redraw(run);
      return;
    case 'h':
    case 'H':
      // The factors are reciprocal: height 2 goes to 1.98 with 'h' and back to 2, up to rounding,
      // with 'H'.
      ScaleCurve(s, onX, key == 'h' ? HEIGHT_DOWN : HEIGHT_UP);
      RefreshWorkedCopies(s, run.xExists);
      redraw(run);
      return;
    case 'd':
    case 'D':
      // The worked copies are not refreshed here: successive steps resample the same curve. A
      // refused step needs no redraw.
      if (ChangeLength(s, key == 'd' ? -1 : 1, run.xExists)) redraw(run);
      return;
    case 'c':
      if (CancelChanges(s, run.xExists)) {
        DrawGrid(editState.lastSample, run.xExists, run.showXY);
        ShowCountText(0);
        ShowPeriodText();
      }
      return;
    case 'Y':
      choose(run, false);
      return;
    case 'X':
      if (run.xExists) choose(run, true);
      return;
    case '&':
      if (run.yExists && run.xExists) {
        run.showXY = !run.showXY;
        ToggleKeyBox(SHOW_XY_BOX);
        DrawGrid(editState.lastSample, true, run.showXY);
        ShowPeriodText();
      }
      return;
    case 'o':
      // With y alone, ok first offers the making of an x curve; 'e' there then finishes the run.
      if (run.xExists) {
        finish(run);
      } else {
        run.state = EDIT_AFTER_OK;
        setAfterOkState(run);
      }
      return;
    default:
      return;
  }
}

void handleKey(EditorRun& run, int key) {
  if (isStartState(run.state)) {
    if (key == 'y') drawY(run);
    if (key == 'p') pickUp(run, false);
    if (key == 'P') pickUp(run, true);
    if (key == 'e') run.left = true;  // nothing made, nothing marked
    return;
  }
  if (run.state == EDIT_PANEL) {
    panelKey(run, key);
    return;
  }
  // After ok, with a y curve only.
  if (key == 'e') finish(run);
  if (key == 'x' && run.yExists) drawX(run);
  if (key == 'd' && run.yExists) duplicate(run);
}

// The key of one pass: typed, clicked, or the wheel; the help pane scrolls
// in every state.
int passKey(int mode, EditorState state) {
  const GrMouseEvent& e = inputEvent;
  int key = (e.flags & GR_M_KEYPRESS) ? e.key : ClickToKey(activeFirstBox, activeLastBox);
  if (e.flags & GR_M_P4_DOWN) key = GrKey_PageUp;
  if ((e.flags & GR_M_P5_DOWN) || key == GrKey_PageDown) {
    // Page keys belong to no state's run, so after the scrolling the loop drops them.
    DrawHelp(mode, +1);
    key = GrKey_PageDown;
  } else if (key == GrKey_PageUp) {
    DrawHelp(mode, -1);
  }
  // The panel has no 'e' in its run: there Escape and 'e' count as ok, elsewhere both count as
  // 'e'.
  if (key == GrKey_Escape || key == 'e') key = state == EDIT_PANEL ? 'o' : 'e';
  return key;
}

}  // namespace

EditorState EditorStartState() {
  if (sim.marked.slot < 0 || sim.marked.slot >= DRAWN_SLOTS) return EDIT_START;
  // A period wider than the grid can't be picked up whole, so only drawing is offered.
  if (ColumnsOfPeriod(MarkedPeriod()) > gridWidth()) return EDIT_START;
  return MarkedCompanion() == ZERO_SLOT ? EDIT_START_Y : EDIT_START_XY;
}

bool EditorAcceptsKey(EditorState state, int key) {
  const KeyRun& run = STATE_KEYS[state];
  for (int i = run.first; i <= run.last; ++i) {
    if (EDITOR_KEYS[i] == key) return true;
  }
  return false;
}

void RunWaveEditor(int mode) {
  if (editorPanelImage == nullptr || editorPanelUnder == nullptr || animContext == nullptr) return;
  if (mode < 0 || mode >= MODE_COUNT) mode = sim.gmode;
  const GrColor savedTextBg = boxText.bg;
  const BoxCorner b = panelCorner();
  const KeyBox& p = keyBoxes[EDITOR_PANEL_BOX];

  GrSetContext(nullptr);
  // Has to come before the panel is drawn over this part of the screen; the copy goes back at the
  // end.
  GrBitBlt(editorPanelUnder, 0, 0, GrScreenContext(), b.x, b.y, b.x + p.w - 1, b.y + p.h - 1,
           GrWRITE);
  RestoreEditorPanel();

  EditorRun run;
  run.state = EditorStartState();
  setStartFrame(run.state);
  activeFirstBox = EXIT_BOX;
  if (sim.marked.slot < 0) {
    activeLastBox = DRAW_Y_BOX;
  } else {
    // Follows the companion alone; a wave too wide for the grid still gets state EDIT_START, whose
    // keys exclude 'p' and 'P'.
    activeLastBox = MarkedCompanion() == ZERO_SLOT ? PICK_UP_Y_BOX : PICK_UP_XY_BOX;
  }
  WarpToBox(DRAW_Y_BOX);
  DrawGrid(0, false, false);

  while (!run.left) {
    PollEditorEvent();
    // Warping to the polled position makes new pointer limits take effect, as in HoldPointerIn.
    GrMouseWarp(inputEvent.x, inputEvent.y);
    const int key = passKey(mode, run.state);
    if (!EditorAcceptsKey(run.state, key)) continue;
    handleKey(run, key);
  }

  boxText.bg = savedTextBg;
  activeFirstBox = DRAW_X_BOX;
  activeLastBox = LAST_EDITOR_BOX;
  GrSetContext(nullptr);
  GrBitBlt(GrScreenContext(), b.x, b.y, editorPanelUnder, 0, 0, p.w - 1, p.h - 1, GrWRITE);
  // Lifts the last frame's bound on the pointer: it may move again from row panelTop + 12 down to
  // the mode's last row, over the full width.
  GrMouseSetLimits(0, panelTop[mode] + 12, modeWidth[mode] - 1, modeHeight[mode] - 1);
}
