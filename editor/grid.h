// The wave editor's grid in the animation area: its geometry, its drawing
// with the current slot's curves, the two mouse interactions that draw a y
// and an x curve, and the screen furniture the editor's states share (the
// orange frames that hold the pointer, the status texts).
//
// Layer editor/: the wave editor's interaction and its buffers; may include
// platform/, waves/, core/, screen/ and editor/.
#pragma once

#include <cstdint>

// Grid geometry of the current mode and scales; integer arithmetic.
struct GridGeometry {
  int W = 0, H = 0;    // animation area
  int ux = 0, uy = 0;  // points per length unit (x) and per displacement unit (y)
  int gx = 0;          // width in columns
  int gy = 0;          // half height
  int gx0 = 0;         // left edge
  int x1 = 0;          // right edge of the grid lines
  int xLast = 0;       // rightmost column a y point can take
  int yc = 0;          // middle row, value 0
  int top = 0, bottom = 0;
  int statusRow = 0;  // row of the status and period texts, from column gx0
};

GridGeometry EditorGrid();

// Cells of the smoothing count written after the panel's smoothing caption.
constexpr int SMOOTHING_COUNT_CELLS = 4;

// v truncated toward zero, kept within int range (NaN gives 0): curves
// scaled up without end must still plot (clipped) rather than overflow.
int TruncToInt(double v);
// Screen pixel of a sample value v drawn at scale `scale` (uy or ux): the
// rows above the axis, truncated toward zero and kept within int range.
int SampleToPixels(double v, int scale);

// The grid in animContext, copied to the screen; with n > 0 also the curves
// of the current slot's tables, n being their last sample index: y in the
// ink, x in red when showX, and the points (x + g, f) in orange when showX
// and showXY.
void DrawGrid(int n, bool showX, bool showXY);

// Draws a y curve with the mouse, turns it into the current slot's y table
// and installs it; ends in the panel state. Leaves lastSample = initialLast
// = workedLast = N of the new curve.
void DrawYCurve();
// Draws the x curve of the current slot (same length as its y curve) and
// makes it the slot's companion; ends in the panel state.
void DrawXCurve();

// Hands the pointer and the keys to the reshaping panel (boxes 87..98).
void EnterPanelState();

// Bounds the pointer to the rectangle and makes the bound take effect (one
// poll, then a warp to the polled position).
void HoldPointerIn(int x1, int y1, int x2, int y2);
// The orange outline around the boxes that are usable now.
void DrawEditorFrame(int x1, int y1, int x2, int y2);
// Puts the editor panel's picture back (all its boxes unlit).
void RestoreEditorPanel();
// Warps the pointer to the middle of box i.
void WarpToBox(int i);
// One poll of the editor's loops: every event kind, 1 ms time-out.
void PollEditorEvent();

// "Wave Period = x.xx" under the grid, for the current lastSample.
void ShowPeriodText();
// A smoothing count beside the panel's "s" box.
void ShowCountText(int count);

// Durations of the drawing cycles.
constexpr std::int64_t FREEHAND_CYCLE_MS = 40;      // one column while the button is held
constexpr std::int64_t AFTER_CLICK_CYCLE_MS = 400;  // after a click: no accidental freehand
