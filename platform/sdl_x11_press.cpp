// X11 apart from the rest of the driver: its headers define macros (None,
// Bool, Status) that clash with ordinary names.
#include "platform/sdl_x11_press.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace gr_internal {

bool watchWindowSystemPresses(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
  }
#else
  (void)window;
#endif
  return false;
}

bool windowSystemPress(const SDL_SysWMmsg* msg, SDL_Window* window, int* button, int* x, int* y) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& ev = msg->msg.x11.event;
  if (ev.type != ButtonPress) return false;
  // X numbers left 1, middle 2, right 3, as SDL does; 4 and up are the wheel.
  if (ev.xbutton.button < Button1 || ev.xbutton.button > Button3) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 ||
      ev.xbutton.window != info.info.x11.window) {
    return false;
  }
  *button = static_cast<int>(ev.xbutton.button);
  *x = ev.xbutton.x;
  *y = ev.xbutton.y;
  return true;
#else
  (void)msg;
  (void)window;
  (void)button;
  (void)x;
  (void)y;
  return false;
#endif
}

}  // namespace gr_internal
