// The SDL2 driver: one real window showing the screen frame buffer, and the
// keyboard and mouse input of that window translated into raw inputs.
//
// Everything runs on the main thread: pump() is called from every poll, sleep
// and blocking read of the layer, so the window is served as long as the
// program keeps asking for input (which it does at least once per frame).
#include <SDL.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"
#include "platform/driver.h"
#include "platform/pacing.h"
#include "platform/sdl_screen_size.h"
#include "platform/sdl_x11_press.h"
#include "platform/sdl_x11_show.h"
#include "platform/state.h"

namespace gr_internal {
namespace {

// Decodes one UTF-8 sequence at *p, advancing it; malformed bytes give 0xFFFD.
std::uint32_t nextUtf8(const unsigned char*& p) {
  unsigned c = *p++;
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  std::uint32_t cp = c & (0x3Fu >> extra);
  for (int i = 0; i < extra; ++i) {
    if ((*p & 0xC0) != 0x80) return 0xFFFD;  // stops at the terminating zero too
    cp = (cp << 6) | (*p++ & 0x3Fu);
  }
  return cp;
}

struct KeyValue {
  SDL_Keycode sym;
  int value;
};

// PC scan codes (set 1) of the keys that give no character.
constexpr KeyValue kExtendedKeys[] = {
    {SDLK_HOME, 0x47},   {SDLK_UP, 0x48},     {SDLK_PAGEUP, 0x49}, {SDLK_LEFT, 0x4B},
    {SDLK_RIGHT, 0x4D},  {SDLK_END, 0x4F},    {SDLK_DOWN, 0x50},   {SDLK_PAGEDOWN, 0x51},
    {SDLK_INSERT, 0x52}, {SDLK_DELETE, 0x53}, {SDLK_F1, 0x3B},     {SDLK_F2, 0x3C},
    {SDLK_F3, 0x3D},     {SDLK_F4, 0x3E},     {SDLK_F5, 0x3F},     {SDLK_F6, 0x40},
    {SDLK_F7, 0x41},     {SDLK_F8, 0x42},     {SDLK_F9, 0x43},     {SDLK_F10, 0x44},
    {SDLK_F11, 0x57},    {SDLK_F12, 0x58},
};
// Without Num Lock the keypad is the cursor block, with the same scan codes
// as on a PC; with it, the keypad types digits (text input).
constexpr KeyValue kKeypadKeys[] = {
    {SDLK_KP_7, 0x47}, {SDLK_KP_8, 0x48},      {SDLK_KP_9, 0x49}, {SDLK_KP_4, 0x4B},
    {SDLK_KP_6, 0x4D}, {SDLK_KP_1, 0x4F},      {SDLK_KP_2, 0x50}, {SDLK_KP_3, 0x51},
    {SDLK_KP_0, 0x52}, {SDLK_KP_PERIOD, 0x53},
};

// Keys that give a control character but no text input.
constexpr KeyValue kControlKeys[] = {
    {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_ESCAPE, 27},
};
// Keys reported in kbstat while held and their GR_KB_* bits.
constexpr KeyValue kHeldKeyBits[] = {
    {SDLK_SCROLLLOCK, GR_KB_SCROLLLOCK},
    {SDLK_NUMLOCKCLEAR, GR_KB_NUMLOCK},
    {SDLK_CAPSLOCK, GR_KB_CAPSLOCK},
    {SDLK_INSERT, GR_KB_INSERT},
};

// PC scan code of a key that gives no character, or 0.
int extendedScan(SDL_Keycode sym, bool numLock) {
  for (const KeyValue& k : kExtendedKeys) {
    if (k.sym == sym) return k.value;
  }
  if (numLock) return 0;
  for (const KeyValue& k : kKeypadKeys) {
    if (k.sym == sym) return k.value;
  }
  return 0;
}

// PC scan code (set 1) of the letter or digit key at a physical position, or 0.
int letterDigitScan(SDL_Scancode sc) {
  // Scan codes of A..Z, in alphabetical order.
  static constexpr std::uint8_t kLetters[26] = {
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return kLetters[sc - SDL_SCANCODE_A];
  // SDL orders 1..9, 0 as the keyboard does; so does the PC (0x02..0x0B).
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return 0x02 + (sc - SDL_SCANCODE_1);
  return 0;
}

// SDL numbers left 1, middle 2, right 3; the layer left 1, right 2, middle 3.
int layerButton(int sdlButton) {
  return sdlButton == SDL_BUTTON_LEFT     ? 1
         : sdlButton == SDL_BUTTON_RIGHT  ? 2
         : sdlButton == SDL_BUTTON_MIDDLE ? 3
                                          : 0;
}

bool hasEnv(const char* name) {
  const char* v = SDL_getenv(name);
  return v && *v;
}

class SdlDriver final : public Driver {
 public:
  SdlDriver() : start_(Clock::now()) {}
  ~SdlDriver() override {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  SdlDriver(const SdlDriver&) = delete;
  SdlDriver& operator=(const SdlDriver&) = delete;

  bool open(int w, int h, int x, int y, const char* title, std::string* reason) override;
  void setTitle(const char* title) override {
    if (window_) SDL_SetWindowTitle(window_, title);
  }
  void present(const GrContext& screen, const std::uint32_t* palette,
               const CursorState& cursor) override;
  void pump() override;
  void warpPointer(int x, int y) override {
    if (!window_) return;
    SDL_WarpMouseInWindow(window_, x, y);
    pointerX_ = x;
    pointerY_ = y;
  }
  void desktopSize(int* w, int* h) override;
  // The program's clock: real time, less the lag that gathered sleeps owe.
  std::int64_t nowMs() override {
    const auto real =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start_).count();
    return (real - sleeps_.lagUs()) / 1000;
  }
  void sleepMs(int ms) override;
  int refreshIntervalMs() override { return refreshMs_; }
  bool hasMouse() override { return true; }
  bool showing() override {
    return window_ &&
           (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
  }

 private:
  bool initVideo(std::string* error);
  bool startVideo(std::string* error);
  void onKeyDown(const SDL_KeyboardEvent& k);
  void onText(const char* utf8);
  void flushRightAlt();
  void onButton(const SDL_MouseButtonEvent& b, bool down);
  void onWindowSystemPress(const SDL_SysWMmsg* msg);
  void deliverPendingPress(int button);
  void trackModifiers(const SDL_KeyboardEvent& k);
  bool startPresenter(std::string* reason);
  bool presentToSurface(const GrContext& screen, const std::uint32_t* palette,
                        const CursorState& cursor);
  bool presentChangedRows(const GrContext& screen, const std::uint32_t* pal,
                          const CursorState& drawn, const std::uint8_t* changed, std::uint32_t* out,
                          int pitch);
  void presentToRenderer(const GrContext& screen, const std::uint32_t* palette,
                         const CursorState& cursor);
  void releaseHeldButtons();
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  RawInput raw(RawInput::Kind kind, int code, int x, int y) const {
    RawInput in;
    in.kind = kind;
    in.code = code;
    in.x = x;
    in.y = y;
    in.kbstat = kbstat_;
    return in;
  }

  using Clock = std::chrono::steady_clock;
  Clock::time_point start_;
  Clock::time_point lastPump_;
  // Sleeps are gathered (sleepMs): the shortest real wait while the window
  // can be seen and while it cannot.
  static constexpr std::int64_t kSeenWaitUs = 4000;
  static constexpr std::int64_t kHiddenWaitUs = 16000;
  static constexpr std::int64_t kMaxLagUs = 250000;
  GatheredSleeps sleeps_{kMaxLagUs};
  static constexpr std::chrono::microseconds kPumpEvery{2000};
  bool videoUp_ = false;
  std::string videoError_;  // why the video could not be started
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int texW_ = 0, texH_ = 0;
  bool toSurface_ = false;  // present through the window surface, not a renderer
  // The palette and pointer colours in the window surface's pixel format,
  // remade when the palette or the format changes.
  std::uint32_t surfacePalette_[256] = {};
  std::uint32_t paletteSeen_[256] = {};
  Uint32 formatSeen_ = SDL_PIXELFORMAT_UNKNOWN;
  std::vector<std::uint32_t> staging_;  // a frame when the surface has another size
  // What the window surface holds, so that a present converts and sends only
  // the rows that changed: the surface it went to, the palette it was
  // converted with, the pointer drawn over it; wholeNext_ when the window
  // lost its picture (uncovered, restored, resized).
  const SDL_Surface* surfaceShown_ = nullptr;
  std::uint32_t surfacePal_[256] = {};
  CursorState surfaceCursor_;
  bool wholeNext_ = true;
  std::vector<std::uint8_t> rowsToSend_;
  std::vector<std::uint8_t> pointerRows_;  // under the pointer drawn last
  std::vector<std::uint8_t> convertRows_;  // converted by their changes
  std::vector<SDL_Rect> rects_;
  int width_ = 0, height_ = 0;  // client size asked for
  bool borderless_ = false;
  int refreshMs_ = 16;
  bool pointerInside_ = false;  // the system pointer is over the client area
  int pointerX_ = 0, pointerY_ = 0;
  int kbstat_ = 0;  // GR_KB_* bits as of the last keyboard event
  bool leftAlt_ = false;
  // A letter or digit typed with the right Alt held, until its text tells
  // whether that Alt is AltGr (another character) or a plain Alt (the
  // key's own character, or none).
  int rightAltScan_ = 0;
  SDL_Keycode rightAltSym_ = 0;
  int heldButtons_ = 0;  // bit (1 << our button number) of presses delivered
  // Presses the window system reported in the window and SDL has not
  // (yet): the bit as above, and where each happened.
  int pendingPresses_ = 0;
  int pendingX_[4] = {}, pendingY_[4] = {};
};

bool SdlDriver::initVideo(std::string* error) {
  if (videoUp_) return true;
  // A display that could not be reached is not tried again in this run.
  if (!videoError_.empty()) {
    if (error) *error = videoError_;
    return false;
  }
  std::string why;
  if (!startVideo(&why)) {
    videoError_ = why.empty() ? "video initialisation failed" : why;
    if (error) *error = videoError_;
    return false;
  }
  videoUp_ = true;
  return true;
}

bool SdlDriver::startVideo(std::string* error) {
  // The layer draws its own pointer and never waits for the display's
  // refresh; a button held in the window keeps the pointer's reports coming
  // until its release, wherever it is let go; Ctrl+C in the console stays a
  // plain interrupt rather than a close request; desktop compositing stays
  // on for the other windows.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "1");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Unless a video driver was asked for by name, only a real window system
  // will do: SDL would otherwise fall back on its invisible "offscreen"
  // window, and the program would run where nobody can see it.
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  const bool chosen = asked && *asked;
  if (!chosen && !hasEnv("DISPLAY") && !hasEnv("WAYLAND_DISPLAY")) {
    if (error) *error = "no display: DISPLAY is not set";
    return false;
  }
  // Probe only the window system that is there (a Wayland probe without a
  // Wayland session writes its own complaint on the error stream).
  if (!chosen && !hasEnv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (!chosen && !hasEnv("DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
#ifdef __linux__
  // The frame delay is a sleep of a millisecond or a few: the kernel's
  // default timer slack (50 us) would lengthen every pass by a twentieth.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
#endif
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = SDL_GetError();
    return false;
  }
  const std::string used = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // On X11 the window surface is an image in shared memory that the server
  // copies: the cheapest path there by far. SDL would otherwise put it
  // behind OpenGL, which without a GPU (Mesa's software GL) costs several
  // cores' worth of threads for the same picture.
  if (used == "x11") SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!chosen && (used == "offscreen" || used == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (error) {
      *error = "cannot open display";
      if (hasEnv("DISPLAY")) *error += std::string(" ") + SDL_getenv("DISPLAY");
    }
    return false;
  }
  return true;
}

void SdlDriver::desktopSize(int* w, int* h) {
  *w = 0;
  *h = 0;
  if (!initVideo(nullptr)) return;
  // Asked again at F6: the resolution may have changed since start (SDL
  // keeps the figure it read then).
  if (window_ && currentScreenSize(window_, w, h)) return;
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) != 0) return;
  *w = mode.w;
  *h = mode.h;
}

bool SdlDriver::open(int w, int h, int x, int y, const char* title, std::string* reason) {
  std::string error;
  if (!initVideo(&error)) {
    if (reason) *reason = "could not find suitable video driver (" + error + ")";
    return false;
  }
  // A window the size of the whole screen has its client area at (0, 0): it
  // goes without a frame, which would push it off the screen, and is the
  // window manager's full-screen window, above every panel and task bar
  // that would hide its edges.
  const bool borderless = x == 0 && y == 0;
  const bool created = !window_;
  bool reframed = false;
  if (created) {
    // Hidden until showWindowBounded: SDL's own show may wait for ever.
    const Uint32 flags = SDL_WINDOW_HIDDEN | (borderless ? SDL_WINDOW_BORDERLESS : 0);
    window_ = SDL_CreateWindow(title, x, y, w, h, flags);
    if (!window_) {
      if (reason)
        *reason = std::string("could not find suitable video mode (") + SDL_GetError() + ")";
      return false;
    }
    if (!startPresenter(reason)) {
      SDL_DestroyWindow(window_);
      window_ = nullptr;
      return false;
    }
    if (borderless) setFullScreenState(window_, true);
    SDL_ShowCursor(SDL_DISABLE);  // the layer draws its own pointer
    SDL_StartTextInput();
    watchWindowSystemPresses(window_);
  } else {
    SDL_SetWindowTitle(window_, title);
    // Out of the full-screen state first: the window manager would hold
    // the full-screen size and place against the framed ones.
    if (!borderless && borderless_) setFullScreenState(window_, false);
    if (borderless != borderless_) {
      SDL_SetWindowBordered(window_, borderless ? SDL_FALSE : SDL_TRUE);
      reframed = true;
    }
    // Not resizable: SDL pins the window manager's size hints to this size.
    if (w != width_ || h != height_) SDL_SetWindowSize(window_, w, h);
    if (borderless && !borderless_) setFullScreenState(window_, true);
  }
  borderless_ = borderless;
  if (!showWindowBounded(window_, kShowTimeoutMs, &error)) {
    if (reason) *reason = "could not find suitable video mode (" + error + ")";
    return false;
  }
  if ((created || reframed) && !borderless) {
    // Until the window manager has told the size of its frame, SDL places
    // the frame rather than the client area at (x, y).
    const std::int64_t until = nowMs() + 250;
    int top = 0, left = 0, bottom = 0, right = 0;
    while (nowMs() < until) {
      SDL_PumpEvents();
      if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
          (top | left) != 0) {
        break;
      }
      SDL_Delay(5);
    }
  }
  int cx = 0, cy = 0;
  SDL_GetWindowPosition(window_, &cx, &cy);
  if (created || reframed || cx != x || cy != y) SDL_SetWindowPosition(window_, x, y);
  SDL_RaiseWindow(window_);
  width_ = w;
  height_ = h;
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) {
    refreshMs_ = 1000 / mode.refresh_rate;
    if (refreshMs_ < 1) refreshMs_ = 1;
  }
  return true;
}

// The window surface when SDL offers one in a 32-bit format; a streaming
// texture through a renderer otherwise.
bool SdlDriver::startPresenter(std::string* reason) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  toSurface_ = surface && surface->format->BytesPerPixel == 4;
  if (toSurface_) return true;
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    if (reason) *reason = std::string("could not set color mode (") + SDL_GetError() + ")";
    return false;
  }
  return true;
}

void SdlDriver::present(const GrContext& screen, const std::uint32_t* palette,
                        const CursorState& cursor) {
  if (!window_ || screen.w <= 0 || screen.h <= 0 || !screen.pixels) return;
  if (toSurface_) {
    if (presentToSurface(screen, palette, cursor)) return;
    // The surface went (a display that changed its depth): a renderer then.
    toSurface_ = false;
    std::string ignored;
    if (!startPresenter(&ignored)) return;
  }
  presentToRenderer(screen, palette, cursor);
}

bool SdlDriver::presentToSurface(const GrContext& screen, const std::uint32_t* palette,
                                 const CursorState& cursor) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);  // remade by SDL after a resize
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  const SDL_PixelFormat* format = surface->format;
  const bool argb =
      format->format == SDL_PIXELFORMAT_ARGB8888 || format->format == SDL_PIXELFORMAT_RGB888;
  const std::uint32_t* pal = palette;
  CursorState drawn = cursor;
  if (!argb) {
    if (format->format != formatSeen_ ||
        std::memcmp(paletteSeen_, palette, sizeof paletteSeen_) != 0) {
      for (int i = 0; i < 256; ++i) {
        const std::uint32_t c = palette[i];
        surfacePalette_[i] = SDL_MapRGB(format, (c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF);
      }
      std::memcpy(paletteSeen_, palette, sizeof paletteSeen_);
      formatSeen_ = format->format;
    }
    pal = surfacePalette_;
    drawn.fg =
        SDL_MapRGB(format, (cursor.fg >> 16) & 0xFF, (cursor.fg >> 8) & 0xFF, cursor.fg & 0xFF);
    drawn.bg =
        SDL_MapRGB(format, (cursor.bg >> 16) & 0xFF, (cursor.bg >> 8) & 0xFF, cursor.bg & 0xFF);
    drawn.markColour = SDL_MapRGB(format, (cursor.markColour >> 16) & 0xFF,
                                  (cursor.markColour >> 8) & 0xFF, cursor.markColour & 0xFF);
  }
  // The drawn pointer goes with the system one: not over the picture while
  // the pointer is elsewhere on the desktop.
  drawn.shown = cursor.shown && pointerInside_;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  auto* out = static_cast<std::uint32_t*>(surface->pixels);
  const int pitch = surface->pitch / 4;
  const bool sameSize = surface->w == screen.w && surface->h == screen.h;
  const std::uint8_t* changed = changedRows(screen.w, screen.h);
  if (sameSize && changed && !wholeNext_ && surface == surfaceShown_ &&
      std::memcmp(surfacePal_, pal, sizeof surfacePal_) == 0) {
    const bool sent = presentChangedRows(screen, pal, drawn, changed, out, pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return sent;
  }
  surfaceShown_ = nullptr;
  if (sameSize) {
    convertFrame(screen, pal, out, pitch);
    drawCursor(drawn, out, screen.w, screen.h, pitch);
    surfaceShown_ = surface;
    std::memcpy(surfacePal_, pal, sizeof surfacePal_);
    surfaceCursor_ = drawn;
    wholeNext_ = false;
  } else {
    // A window manager that sized the window otherwise: the frame's top
    // left part that the window holds.
    staging_.resize(static_cast<std::size_t>(screen.w) * screen.h);
    convertFrame(screen, pal, staging_.data(), screen.w);
    drawCursor(drawn, staging_.data(), screen.w, screen.h, screen.w);
    const int w = std::min(surface->w, screen.w);
    const int h = std::min(surface->h, screen.h);
    for (int y = 0; y < h; ++y) {
      std::memcpy(out + static_cast<std::size_t>(y) * pitch,
                  staging_.data() + static_cast<std::size_t>(y) * screen.w,
                  static_cast<std::size_t>(w) * 4);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return SDL_UpdateWindowSurface(window_) == 0;
}

// The rows that changed since the last present, and those under the drawn
// pointer before and now, converted into the surface (which holds the last
// frame already: only the pixels that changed are converted) and sent as
// bands of rows.
bool SdlDriver::presentChangedRows(const GrContext& screen, const std::uint32_t* pal,
                                   const CursorState& drawn, const std::uint8_t* changed,
                                   std::uint32_t* out, int pitch) {
  const int w = screen.w, h = screen.h;
  const std::uint8_t* before = lastPresentedFrame(w, h);
  if (!before) return false;
  const ColumnSpan* spans = changedSpans(w, h);
  rowsToSend_.assign(changed, changed + h);
  // Where the pointer was drawn the surface does not hold the frame.
  pointerRows_.assign(static_cast<std::size_t>(h), 0);
  markPointerRows(surfaceCursor_, pointerRows_.data(), h);
  for (int y = 0; y < h; ++y)
    rowsToSend_[static_cast<std::size_t>(y)] |= pointerRows_[static_cast<std::size_t>(y)];
  markPointerRows(drawn, rowsToSend_.data(), h);
  // The changed rows but those under the pointer drawn last, each between
  // its first and last change, in one go; the others whole.
  convertRows_.resize(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    convertRows_[static_cast<std::size_t>(y)] =
        changed[y] != 0 && pointerRows_[static_cast<std::size_t>(y)] == 0 ? 1 : 0;
  }
  convertChanged(screen, before, pal, out, pitch, spans ? convertRows_.data() : nullptr, spans);
  rects_.clear();
  int y = 0;
  while (y < h) {
    if (!rowsToSend_[static_cast<std::size_t>(y)]) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < h && rowsToSend_[static_cast<std::size_t>(end)]) ++end;
    int x1 = w, x2 = 0;
    for (int row = y; row < end; ++row) {
      if (spans && convertRows_[static_cast<std::size_t>(row)]) {
        x1 = std::min(x1, spans[row].x1);
        x2 = std::max(x2, spans[row].x2);
        continue;
      }
      // Under the pointer drawn last or now: whole.
      x1 = 0;
      x2 = w;
      if (!pointerRows_[static_cast<std::size_t>(row)]) continue;
      GrContext line;
      line.w = w;
      line.h = 1;
      line.pixels = screen.pixels + static_cast<std::size_t>(row) * w;
      convertFrame(line, pal, out + static_cast<std::size_t>(row) * pitch, pitch);
    }
    if (x1 < x2) rects_.push_back(SDL_Rect{x1, y, x2 - x1, end - y});
    y = end;
  }
  drawCursor(drawn, out, w, h, pitch);
  surfaceCursor_ = drawn;
  if (rects_.empty()) return true;
  return SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size())) == 0;
}

void SdlDriver::presentToRenderer(const GrContext& screen, const std::uint32_t* palette,
                                  const CursorState& cursor) {
  if (!renderer_) return;
  if (!texture_ || texW_ != screen.w || texH_ != screen.h) {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 screen.w, screen.h);
    texW_ = texture_ ? screen.w : 0;
    texH_ = texture_ ? screen.h : 0;
    if (!texture_) return;
  }
  void* pixels = nullptr;
  int pitchBytes = 0;
  if (SDL_LockTexture(texture_, nullptr, &pixels, &pitchBytes) != 0) return;
  auto* out = static_cast<std::uint32_t*>(pixels);
  const int pitch = pitchBytes / 4;
  convertFrame(screen, palette, out, pitch);
  CursorState drawn = cursor;
  drawn.shown = cursor.shown && pointerInside_;
  drawCursor(drawn, out, screen.w, screen.h, pitch);
  SDL_UnlockTexture(texture_);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

// A button held when the window goes away (iconified, hidden, another
// window takes the focus) is released where the pointer was last seen: its
// real release may go elsewhere, and a box must not stay held. Its real
// release, should the window get it, then ends nothing.
void SdlDriver::releaseHeldButtons() {
  pendingPresses_ = 0;
  for (int button = 1; button <= 3; ++button) {
    const int bit = 1 << button;
    if (!(heldButtons_ & bit)) continue;
    heldButtons_ &= ~bit;
    const int x = std::clamp(pointerX_, 0, width_ > 0 ? width_ - 1 : 0);
    const int y = std::clamp(pointerY_, 0, height_ > 0 ? height_ - 1 : 0);
    pushRawInput(raw(RawInput::ButtonUp, button, x, y));
  }
}

void SdlDriver::trackModifiers(const SDL_KeyboardEvent& k) {
  const bool down = k.type == SDL_KEYDOWN;
  const Uint16 mod = k.keysym.mod;
  leftAlt_ = (mod & KMOD_LALT) != 0;
  // Lock keys count while held, not by their lock state.
  int held = kbstat_ & (GR_KB_SCROLLLOCK | GR_KB_NUMLOCK | GR_KB_CAPSLOCK | GR_KB_INSERT);
  int bit = 0;
  for (const KeyValue& lock : kHeldKeyBits) {
    if (lock.sym == k.keysym.sym) bit = lock.value;
  }
  if (bit) held = down ? (held | bit) : (held & ~bit);
  int st = held;
  if (mod & KMOD_SHIFT) st |= GR_KB_SHIFT;
  if (mod & KMOD_CTRL) st |= GR_KB_CTRL;
  if (leftAlt_) st |= GR_KB_ALT;
  kbstat_ = st;
}

void SdlDriver::onKeyDown(const SDL_KeyboardEvent& k) {
  const SDL_Keycode sym = k.keysym.sym;
  const Uint16 mod = k.keysym.mod;
  int ch = 0;
  for (const KeyValue& c : kControlKeys) {
    if (c.sym == sym) ch = c.value;
  }
  if (ch) {
    pushRawInput(raw(RawInput::KeyChar, ch, pointerX_, pointerY_));
    return;
  }
  if (int scan = extendedScan(sym, (mod & KMOD_NUM) != 0)) {
    pushRawInput(raw(RawInput::KeyScan, scan, pointerX_, pointerY_));
    return;
  }
  if ((mod & KMOD_RALT) && letterDigitScan(k.keysym.scancode)) {
    flushRightAlt();
    rightAltScan_ = letterDigitScan(k.keysym.scancode);
    rightAltSym_ = sym;
    return;
  }
  if (leftAlt_) {  // Alt + letter or digit: its text is ignored, the scan code goes
    if (int scan = letterDigitScan(k.keysym.scancode)) {
      pushRawInput(raw(RawInput::KeyScan, scan, pointerX_, pointerY_));
    }
    return;
  }
  if ((mod & KMOD_CTRL) && sym >= SDLK_a && sym <= SDLK_z) {  // gives no text
    pushRawInput(raw(RawInput::KeyChar, 1 + static_cast<int>(sym - SDLK_a), pointerX_, pointerY_));
  }
}

void SdlDriver::onText(const char* utf8) {
  if (leftAlt_) return;  // Alt + key came as its scan code
  const auto* p = reinterpret_cast<const unsigned char*>(utf8);
  if (rightAltScan_) {
    const unsigned char* q = p;
    const std::uint32_t cp = nextUtf8(q);
    const bool ownChar =
        *q == 0 && cp < 0x80 && SDL_tolower(static_cast<int>(cp)) == static_cast<int>(rightAltSym_);
    if (ownChar) {
      flushRightAlt();
      return;
    }
    rightAltScan_ = 0;  // AltGr: the character it typed goes
  }
  while (*p) {
    const int byte = cp437FromUnicode(nextUtf8(p));
    if (byte) pushRawInput(raw(RawInput::KeyChar, byte, pointerX_, pointerY_));
  }
}

// The right Alt key was a plain Alt: the key goes as an Alt combination,
// as with the left one.
void SdlDriver::flushRightAlt() {
  if (!rightAltScan_) return;
  RawInput in = raw(RawInput::KeyScan, rightAltScan_, pointerX_, pointerY_);
  in.kbstat |= GR_KB_ALT;
  rightAltScan_ = 0;
  pushRawInput(in);
}

void SdlDriver::onButton(const SDL_MouseButtonEvent& b, bool down) {
  const int button = layerButton(b.button);
  if (button == 0) return;
  const int bit = 1 << button;
  if (down) {
    pendingPresses_ &= ~bit;  // SDL reports this press itself
    if (!inside(b.x, b.y)) return;
    heldButtons_ |= bit;
    pushRawInput(raw(RawInput::ButtonDown, button, b.x, b.y));
    return;
  }
  // SDL dropped the press of this click (it still counted the button held:
  // its last release went elsewhere while the window was away); the window
  // system saw it, so it goes first.
  if (pendingPresses_ & bit) deliverPendingPress(button);
  // A release with no press before it ends a press already released when
  // the window went away, or one made elsewhere: no click.
  if (!(heldButtons_ & bit)) return;
  // Released after dragging out of the window: the press was seen, so the
  // release is too (at the nearest client point), or the button would stay
  // held for the program for ever.
  heldButtons_ &= ~bit;
  const int x = std::clamp(b.x, 0, width_ > 0 ? width_ - 1 : 0);
  const int y = std::clamp(b.y, 0, height_ > 0 ? height_ - 1 : 0);
  pushRawInput(raw(RawInput::ButtonUp, button, x, y));
}

// A press the window system reported comes before SDL's own report of it,
// if SDL makes one: it waits for the end of the batch (or for its release).
void SdlDriver::onWindowSystemPress(const SDL_SysWMmsg* msg) {
  int sdlButton = 0, x = 0, y = 0;
  if (!windowSystemPress(msg, window_, &sdlButton, &x, &y)) return;
  const int button = layerButton(sdlButton);
  if (button == 0 || !inside(x, y)) return;
  if (heldButtons_ & (1 << button)) return;  // SDL's report came first
  pendingPresses_ |= 1 << button;
  pendingX_[button] = x;
  pendingY_[button] = y;
}

void SdlDriver::deliverPendingPress(int button) {
  const int bit = 1 << button;
  pendingPresses_ &= ~bit;
  heldButtons_ |= bit;
  pushRawInput(raw(RawInput::ButtonDown, button, pendingX_[button], pendingY_[button]));
}

// Each wake-up costs more than a pass at rest: a sleep that must wait waits
// at least kSeenWaitUs (kHiddenWaitUs while nothing of the window can be
// seen, iconified or hidden), and the passes after it run on that time
// without waiting, so that the machine wakes some 250 times a second (60
// while hidden) rather than at every pass, at the same number of passes.
// Well below a display refresh, so that the picture and the input keep up
// as ever.
void SdlDriver::sleepMs(int ms) {
  const std::int64_t want = std::int64_t{std::max(ms, 0)} * 1000;
  const std::int64_t wait = sleeps_.wait(want, showing() ? kSeenWaitUs : kHiddenWaitUs);
  if (wait <= 0) return;
  const auto before = Clock::now();
  std::this_thread::sleep_for(std::chrono::microseconds(wait));
  sleeps_.waited(
      want, std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - before).count());
}

void SdlDriver::pump() {
  if (!videoUp_) return;
  // A pass looks for input two or three times a millisecond (before and
  // after its sleep, and in its poll), and each look is a round of system
  // calls to the display: at rest, most of the program's work. Input waits
  // at most this long, far below a display refresh.
  const auto now = Clock::now();
  if (now - lastPump_ < kPumpEvery) return;
  lastPump_ = now;
  bool again = false;
  bool closeSeen = false;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN:
        trackModifiers(e.key);
        onKeyDown(e.key);
        break;
      case SDL_KEYUP:
        trackModifiers(e.key);
        break;
      case SDL_TEXTINPUT:
        onText(e.text.text);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !inside(e.motion.x, e.motion.y)) break;
        pointerX_ = e.motion.x;
        pointerY_ = e.motion.y;
        if (!pointerInside_) {
          pointerInside_ = true;
          again = true;
        }
        pushRawInput(raw(RawInput::Motion, 0, pointerX_, pointerY_));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        onButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_SYSWMEVENT:
        onWindowSystemPress(e.syswm.msg);
        break;
      case SDL_MOUSEWHEEL: {
        int y = e.wheel.y;
        if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
        if (y == 0) break;  // horizontal scrolling
        int x = pointerX_, py = pointerY_;
        if (inside(e.wheel.mouseX, e.wheel.mouseY)) {
          x = e.wheel.mouseX;
          py = e.wheel.mouseY;
        }
        pushRawInput(raw(RawInput::Wheel, y > 0 ? 1 : -1, x, py));
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            closeSeen = true;
            closeBoxClicked();
            break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            again = true;
            break;
          case SDL_WINDOWEVENT_HIDDEN:
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            releaseHeldButtons();
            break;
          case SDL_WINDOWEVENT_ENTER:
            if (!pointerInside_) again = true;
            pointerInside_ = true;
            break;
          case SDL_WINDOWEVENT_LEAVE:
            // A position outside tells the layer the pointer left; it then
            // stops drawing its own.
            if (pointerInside_) again = true;
            pointerInside_ = false;
            pushRawInput(raw(RawInput::Motion, 0, -1, -1));
            break;
          default:
            break;
        }
        break;
      case SDL_QUIT:
        // Follows the close of the last window; on its own (a session
        // ending) it is a close request as well.
        if (!closeSeen) closeBoxClicked();
        closeSeen = true;
        break;
      default:
        break;
    }
  }
  // Text comes with its key, in the same batch: a key with none is an Alt one.
  flushRightAlt();
  // SDL reports a press in the batch of the window system's report, or never.
  for (int button = 1; button <= 3; ++button) {
    if (pendingPresses_ & (1 << button)) deliverPendingPress(button);
  }
  // The window lost its picture, or the drawn pointer comes or goes.
  if (again) {
    wholeNext_ = true;
    requestPresent();
  }
}

}  // namespace

Driver* makeSdlDriver() {
  static SdlDriver driver;
  return &driver;
}

}  // namespace gr_internal
