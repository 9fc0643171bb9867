// The size of the screen a window is on, read from the window system at the
// moment of asking. SDL 2.26 reads the display modes once, when its video
// starts, so a resolution changed later (a projector plugged in) would go
// unseen. Internal to platform/.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <SDL.h>

namespace gr_internal {

// The size in pixels of the monitor holding the window's top-left corner
// (or of the first one lit), as the window system has it now. False where
// that cannot be told (not X11, no RandR): the caller uses SDL's figure.
bool currentScreenSize(SDL_Window* window, int* w, int* h);

}  // namespace gr_internal
