// The scrollable help pane below the control panel.
//
// Layer screen/: everything drawn on the screen and read from it; may include
// platform/, waves/, core/ and screen/.
#pragma once

// Index of the first help line shown; kept for the whole run.
extern int helpTop;

// Redraws the pane for mode after moving helpTop by step (-1, 0, +1).
void DrawHelp(int mode, int step);
