// The window system's own report of a button press in the window, beside
// SDL's. Internal to platform/.
//
// SDL keeps one state per button and drops a press of a button it believes
// held: after a button held when the window went away (iconified) was let
// go elsewhere, SDL still counts it down and reports the next click in the
// window by its release alone. The X server's event tells that press.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

struct SDL_Window;
struct SDL_SysWMmsg;

namespace gr_internal {

// Asks SDL for the window system's events (SDL_SYSWMEVENT) where they can
// tell a press, that is under X11. False elsewhere: nothing is asked.
bool watchWindowSystemPresses(SDL_Window* window);

// Whether `msg` is the press of button 1, 2 or 3 (SDL's numbering) in
// `window`; then its button and its point in client coordinates.
bool windowSystemPress(const SDL_SysWMmsg* msg, SDL_Window* window, int* button, int* x, int* y);

}  // namespace gr_internal
