// The window: the driver in use, mode setting, presentation and time.
//
// The screen frame buffer is the truth; the window shows it at most once per
// refresh interval, from inside the layer's polls, sleeps and blocking reads,
// so the program's own pacing is never tied to the display.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/state.h"
#ifdef __EMSCRIPTEN__
#include "platform/web_driver.h"
#endif

namespace gr_internal {
namespace {

Driver* g_driver = nullptr;
bool g_windowOpen = false;
bool g_presentRequested = false;
bool g_presentsHeld = false;  // GrHoldPresents
CursorState g_lastCursor;
std::uint32_t g_lastPalette[256];        // palette of the last present
std::vector<std::uint8_t> g_shownFrame;  // the screen as last presented
std::string& windowTitle() {
  static std::string title = "KORVELANDE R.V.";
  return title;
}

bool sameCursor(const CursorState& a, const CursorState& b) {
  if (!a.shown && !b.shown) return true;
  return a.shown == b.shown && a.x == b.x && a.y == b.y && a.fg == b.fg && a.bg == b.bg;
}

[[noreturn]] void modeFailure(const std::string& reason) {
  std::fprintf(stderr, "GrSetMode: %s\n", reason.c_str());
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace

Driver& driver() {
#ifdef __EMSCRIPTEN__
  if (!g_driver) g_driver = makeWebDriver();
#else
  if (!g_driver) g_driver = makeSdlDriver();
#endif
  if (!g_driver) {
    std::fprintf(stderr, "GrSetMode: could not find suitable video driver\n");
    std::exit(1);
  }
  return *g_driver;
}

void setDriver(Driver* d) {
  // A new driver has no window yet: its first one gets the first title.
  g_driver = d;
  g_windowOpen = false;
  g_presentsHeld = false;
  windowTitle() = "KORVELANDE R.V.";
}

void requestPresent() {
  g_presentRequested = true;
}

const std::uint8_t* lastPresentedFrame(int w, int h) {
  const std::size_t size = static_cast<std::size_t>(w) * h;
  return w > 0 && h > 0 && g_shownFrame.size() == size ? g_shownFrame.data() : nullptr;
}

void serviceWindow() {
  Driver& d = driver();
  d.pump();
  LayerState& l = layer();
  if (!l.modeSet || !g_windowOpen) return;
  // Nothing is sent to a window nobody sees; it asks again when shown.
  if (!d.showing()) return;
  // The program's screen is not its latest picture yet.
  if (g_presentsHeld) return;
  const CursorState cursor = cursorState();
  // A palette change alone also changes the picture.
  const bool paletteChanged = std::memcmp(g_lastPalette, l.palette, sizeof g_lastPalette) != 0;
  const bool cursorChanged = !sameCursor(cursor, g_lastCursor);
  if (!g_presentRequested && !l.screenDirty && !paletteChanged && !cursorChanged) return;
  const std::int64_t now = d.nowMs();
  if (!g_presentRequested && now - l.lastPresentMs < d.refreshIntervalMs()) return;
  // Most passes redraw the same picture (paused, or a still string): the
  // comparison costs a small part of a conversion and a send.
  std::vector<std::uint8_t>& shown = g_shownFrame;
  const std::size_t size = static_cast<std::size_t>(l.screen.w) * l.screen.h;
  const bool sameFrame = shown.size() == size && l.screen.pixels != nullptr &&
                         std::memcmp(shown.data(), l.screen.pixels, size) == 0;
  l.screenDirty = false;
  // Compared at most once a refresh too, presented or not.
  l.lastPresentMs = now;
  if (!g_presentRequested && !paletteChanged && !cursorChanged && sameFrame) return;
  d.present(l.screen, l.palette, cursor);
  if (!sameFrame && l.screen.pixels != nullptr)
    shown.assign(l.screen.pixels, l.screen.pixels + size);
  l.lastPresentMs = now;
  g_presentRequested = false;
  g_lastCursor = cursor;
  std::memcpy(g_lastPalette, l.palette, sizeof g_lastPalette);
}

}  // namespace gr_internal

int GrSetMode(int /*mode*/, int w, int h, int bpp) {
  using namespace gr_internal;
  if (w <= 0 || h <= 0 || bpp != 8) modeFailure("could not find suitable video mode");
  Driver& d = driver();
  int dw = 0, dh = 0;
  d.desktopSize(&dw, &dh);
  std::string reason;
  if (dw <= 0 || dh <= 0) {
    // No desktop to measure: the driver itself says why it cannot open.
    if (!d.open(w, h, 50, 50, windowTitle().c_str(), &reason)) {
      modeFailure(reason.empty() ? "could not find suitable video driver" : reason);
    }
  } else {
    if (w > dw || h > dh) modeFailure("could not find suitable video mode");
    const bool fullDesktop = w == dw && h == dh;
    const int pos = fullDesktop ? 0 : 50;
    if (!d.open(w, h, pos, pos, windowTitle().c_str(), &reason)) {
      modeFailure(reason.empty() ? "could not find suitable video driver" : reason);
    }
  }
  g_windowOpen = true;
  resizeScreen(w, h);
  resetPalette();
  LayerState& l = layer();
  l.modeSet = true;
  l.current = &l.screen;
  l.screenDirty = true;
  g_presentRequested = true;  // the window shows its cleared picture at once
  return 1;
}

void GrSetWindowTitle(const char* title) {
  gr_internal::windowTitle() = title ? title : "";
  if (gr_internal::g_windowOpen) gr_internal::driver().setTitle(gr_internal::windowTitle().c_str());
}

void GrDesktopSize(int* w, int* h) {
  int dw = 0, dh = 0;
  gr_internal::driver().desktopSize(&dw, &dh);
  if (w) *w = dw;
  if (h) *h = dh;
}

bool GrFrameDue() {
  using namespace gr_internal;
  const LayerState& l = layer();
  if (!l.modeSet || !g_windowOpen) return true;
  Driver& d = driver();
  if (!d.showing()) return false;
  if (g_presentRequested) return true;
  return d.frameDue(d.nowMs() - l.lastPresentMs);
}

void GrHoldPresents(bool hold) {
  gr_internal::g_presentsHeld = hold;
}

bool GrScreenChanged() {
  return gr_internal::layer().screenDirty;
}

void GrSetScreenChanged(bool changed) {
  gr_internal::layer().screenDirty = changed;
}

std::int64_t GrClockMs() {
  return gr_internal::driver().nowMs();
}

void GrSleep(int ms) {
  gr_internal::Driver& d = gr_internal::driver();
  const std::int64_t end = d.nowMs() + std::max(ms, 0);
  // Short slices keep the picture presented and the input queued while the
  // program sleeps.
  const int slice = std::clamp(d.refreshIntervalMs() / 2, 1, 8);
  gr_internal::serviceWindow();
  for (;;) {
    const std::int64_t left = end - d.nowMs();
    if (left <= 0) break;
    d.sleepMs(static_cast<int>(std::min<std::int64_t>(left, slice)));
    gr_internal::serviceWindow();
  }
}
