// Drawing of one frame of the animation into animContext, then the copy to
// the screen.
#pragma once

// A string longer than this many screen widths is drawn only over its first
// MAX_STRING_WIDTHS * W columns: the animation is wound around the screen, so
// the rest would only overdraw columns already drawn many times over, and an
// absurd length must not stall the frame.
constexpr int MAX_STRING_WIDTHS = 64;

// Draws S2 (when shown), S1 and S0 with their rest lines, ticks, red points,
// labels and clocks into animContext, then copies it to the screen in one
// bit-block transfer and leaves the screen as the current context. Does
// nothing before the first mode switch.
void drawFrame();
