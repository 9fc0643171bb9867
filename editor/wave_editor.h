// The wave editor: draw a new profile on a grid, reshape it, place it in the
// current slot. Takes over the screen and the input until the user leaves.
#pragma once

// mode: the graphics mode (never 0).
void RunWaveEditor(int mode);
