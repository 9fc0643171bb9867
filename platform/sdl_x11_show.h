// Showing the SDL window without the unbounded waits of SDL's own show, and
// as the window manager's full-screen window. Internal to platform/.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <string>

struct SDL_Window;

namespace gr_internal {

// How long a window may take to appear before the mode counts as failed.
constexpr int kShowTimeoutMs = 5000;

// Shows `window` (created hidden) and returns once SDL has seen it mapped.
// Under X11 the window is mapped here and the map is asked for again while
// the window manager does not serve it: SDL_ShowWindow waits without limit
// for a MapNotify that a window manager may never send. Returns false,
// with the reason, when the window is still not shown after timeoutMs.
// Other window systems get SDL_ShowWindow.
bool showWindowBounded(SDL_Window* window, int timeoutMs, std::string* why);

// Puts `window` into the window manager's full-screen state (on) or out of
// it: the state of EWMH's _NET_WM_STATE_FULLSCREEN, which covers the monitor
// above every panel and task bar and changes no video mode. A window not
// yet mapped gets it as its initial state; a mapped one asks the window
// manager. The window keeps its size and place. Only under X11; elsewhere
// nothing is done.
void setFullScreenState(SDL_Window* window, bool on);

}  // namespace gr_internal
