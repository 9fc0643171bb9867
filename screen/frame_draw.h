// Drawing of one frame of the animation into animContext, then the copy to
// the screen.
//
// Layer screen/: everything drawn on the screen and read from it; may include
// platform/, waves/, core/ and screen/.
#pragma once

// A string longer than this many screen widths is drawn only over its first
// MAX_STRING_WIDTHS * W columns, so that an absurd length cannot stall the
// frame. The longest string the controls can make is about 340 widths (the
// half-period maxima are fixed at a mode switch; the dialog can then raise
// ux from 10 to 100 and c from 0.5 to 17), so no reachable picture changes.
constexpr int MAX_STRING_WIDTHS = 512;

// Draws S2 (when shown), S1 and S0 with their rest lines, ticks, red points,
// labels and clocks into animContext, then copies it to the screen in one
// bit-block transfer and leaves the screen as the current context. Does
// nothing before the first mode switch. Reads the state and changes none of
// it (a pass may skip drawing): the pass sets currentDrawnSlot and the
// follow-mode scroll before.
void drawFrame();
