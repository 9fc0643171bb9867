// The wave editor: draw a new profile on a grid, reshape it, place it in the
// current slot. Takes over the screen and the input until the user leaves.
//
// Layer editor/: the wave editor's interaction and its buffers; may include
// platform/, waves/, core/, screen/ and editor/.
#pragma once

// The editor's states: which keys (and boxes) are usable.
enum EditorState {
  EDIT_START,     // nothing marked, or the marked wave does not fit the grid: "e" "y"
  EDIT_START_Y,   // a marked wave without x curve: also "p"
  EDIT_START_XY,  // a marked wave with an x curve: also "p" "P"
  EDIT_PANEL,     // a y curve exists: the reshaping panel
  EDIT_AFTER_OK,  // after ok with a y curve only: "e" "d" "x"
};

// The state a run starts in, from the marked wave and the grid.
EditorState EditorStartState();
// Whether state accepts key.
bool EditorAcceptsKey(EditorState state, int key);

// mode: the graphics mode (never 0).
void RunWaveEditor(int mode);
