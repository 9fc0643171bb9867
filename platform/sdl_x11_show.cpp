// Showing the window with a bounded wait, and its full-screen state.
//
// SDL 2.26's X11 show maps the window, then blocks in XIfEvent until the
// MapNotify comes. Under a window manager the map is only a request, and a
// window manager that sits on it leaves the program asleep for good:
// openbox 3.6 moves X events into a queue of its own while it works (its
// start-up, its time-stamp lookups) but sleeps on the connection alone, so
// a map request that went into that queue is served only when some further
// event reaches openbox. Mapping the window here, and asking again while no
// map comes, wakes such a window manager; a deadline ends the wait.
#include "platform/sdl_x11_show.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <chrono>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace gr_internal {
namespace {

// First repeat of the map request, then the interval of the next ones: a
// window manager at work maps a window within a few milliseconds.
constexpr int kFirstRepeatMs = 250;
constexpr int kRepeatMs = 500;

bool shown(SDL_Window* window) {
  return (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

#if defined(SDL_VIDEO_DRIVER_X11)

int ignoreXError(Display*, XErrorEvent*) {
  return 0;
}

// The window that `w` names in _NET_SUPPORTING_WM_CHECK, or None.
Window supportingWindow(Display* d, Window w, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  Window named = None;
  if (XGetWindowProperty(d, w, check, 0, 1, False, XA_WINDOW, &type, &format, &items, &left,
                         &data) == Success &&
      items == 1 && format == 32) {
    named = *reinterpret_cast<Window*>(data);
  }
  if (data) XFree(data);
  return named;
}

// As SDL decides it: the root names a window that names itself. The named
// window may be gone (a window manager that ended), hence the error trap.
bool windowManagerRunning(Display* d) {
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  XSync(d, False);
  auto* previous = XSetErrorHandler(ignoreXError);
  Window wm = supportingWindow(d, DefaultRootWindow(d), check);
  if (wm != None && supportingWindow(d, wm, check) != wm) wm = None;
  XSync(d, False);
  XSetErrorHandler(previous);
  return wm != None;
}

bool showX11(SDL_Window* window, Display* d, Window w, int timeoutMs, std::string* why) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
  Clock::time_point repeat = start + std::chrono::milliseconds(kFirstRepeatMs);
  XMapRaised(d, w);
  XFlush(d);
  // SDL marks the window shown when its event pump sees the MapNotify.
  for (;;) {
    SDL_PumpEvents();
    if (shown(window)) break;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      if (why) {
        *why = "the window manager did not show the window within " +
               std::to_string(timeoutMs / 1000) + " s";
      }
      return false;
    }
    if (now >= repeat) {
      // A new event for the window manager: one that sits on the first
      // request serves it now, and one that has mapped it ignores this.
      XMapRaised(d, w);
      XFlush(d);
      repeat = now + std::chrono::milliseconds(kRepeatMs);
    }
    SDL_Delay(2);
  }
  if (!windowManagerRunning(d)) {
    // Nobody else gives it the keyboard (SDL's own show does the same).
    XSync(d, False);
    XSetInputFocus(d, w, RevertToNone, CurrentTime);
    XFlush(d);
  }
  return true;
}

// The window's _NET_WM_STATE written by the client itself: its initial
// state before it is mapped, or its state where no window manager keeps it.
void writeFullScreenProperty(Display* d, Window w, Atom state, Atom fullScreen, bool on) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, left = 0;
  unsigned char* data = nullptr;
  Atom kept[32];
  int n = 0;
  if (XGetWindowProperty(d, w, state, 0, 32, False, XA_ATOM, &type, &format, &items, &left,
                         &data) == Success &&
      format == 32) {
    const Atom* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < items && n < 31; ++i) {
      if (atoms[i] != fullScreen) kept[n++] = atoms[i];
    }
  }
  if (data) XFree(data);
  if (on) kept[n++] = fullScreen;
  XChangeProperty(d, w, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(kept),
                  n);
}

#endif  // SDL_VIDEO_DRIVER_X11

}  // namespace

void setFullScreenState(SDL_Window* window, bool on) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* d = info.info.x11.display;
  const Window w = info.info.x11.window;
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom fullScreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  XWindowAttributes attributes;
  const bool mapped = XGetWindowAttributes(d, w, &attributes) && attributes.map_state != IsUnmapped;
  if (!mapped || !windowManagerRunning(d)) {
    writeFullScreenProperty(d, w, state, fullScreen, on);
  } else {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = state;
    e.xclient.format = 32;
    e.xclient.data.l[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
    e.xclient.data.l[1] = static_cast<long>(fullScreen);
    e.xclient.data.l[2] = 0;
    e.xclient.data.l[3] = 1;  // from an application
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
  }
  XFlush(d);
#else
  (void)window;
  (void)on;
#endif
}

bool showWindowBounded(SDL_Window* window, int timeoutMs, std::string* why) {
  if (shown(window)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    return showX11(window, info.info.x11.display, info.info.x11.window, timeoutMs, why);
  }
#else
  (void)timeoutMs;
  (void)why;
#endif
  SDL_ShowWindow(window);
  return true;
}

}  // namespace gr_internal
