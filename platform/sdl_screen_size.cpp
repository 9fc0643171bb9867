// X11 and its RandR extension, apart from the rest of the driver: their
// headers define macros (None, Bool, Status) that clash with ordinary names.
#include "platform/sdl_screen_size.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#endif

namespace gr_internal {

// Reports the size of the CRTC that contains the window's top-left corner, or of the first active
// one when none does. On false, `*w` and `*h` stay unwritten, so the caller's values survive.
bool currentScreenSize(SDL_Window* window, int* w, int* h) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!window) return false;
  SDL_SysWMinfo info;
  // SDL checks this version to learn which struct layout the caller was built with, so it must be
  // set before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  int event = 0, error = 0;
  if (!display || !XRRQueryExtension(display, &event, &error)) return false;
  int wx = 0, wy = 0;
  SDL_GetWindowPosition(window, &wx, &wy);
  XRRScreenResources* res = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
  if (!res) return false;
  int firstW = 0, firstH = 0, foundW = 0, foundH = 0;
  for (int i = 0; i < res->ncrtc && foundW == 0; ++i) {
    XRRCrtcInfo* crtc = XRRGetCrtcInfo(display, res, res->crtcs[i]);
    if (!crtc) continue;
    if (crtc->mode != 0 && crtc->width > 0 && crtc->height > 0) {
      const int cw = static_cast<int>(crtc->width), ch = static_cast<int>(crtc->height);
      if (firstW == 0) {
        firstW = cw;
        firstH = ch;
      }
      // Right and bottom edges are exclusive: with 1920-wide CRTCs at x 0 and 1920, wx = 1920
      // matches only the second.
      if (wx >= crtc->x && wy >= crtc->y && wx < crtc->x + cw && wy < crtc->y + ch) {
        foundW = cw;
        foundH = ch;
      }
    }
    XRRFreeCrtcInfo(crtc);
  }
  XRRFreeScreenResources(res);
  // A corner dragged off-screen, say wx = -10, can match no CRTC.
  if (foundW == 0) {
    foundW = firstW;
    foundH = firstH;
  }
  if (foundW <= 0 || foundH <= 0) return false;
  *w = foundW;
  *h = foundH;
  return true;
#else
  (void)window;
  (void)w;
  (void)h;
  return false;
#endif
}

}  // namespace gr_internal
