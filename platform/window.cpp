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
#include "platform/present_observer.h"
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
// During a present: 1 for each row of the screen that differs from the
// shown frame; valid only when g_rowsCompared.
std::vector<std::uint8_t> g_changedRows;
std::vector<ColumnSpan> g_changedSpans;  // of each changed row
bool g_rowsCompared = false;
std::string& windowTitle() {
  static std::string title = "KORVELANDE R.V.";
  return title;
}

bool sameCursor(const CursorState& a, const CursorState& b) {
  if (a.mark != b.mark) return false;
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

const std::uint8_t* changedRows(int w, int h) {
  const LayerState& l = layer();
  return g_rowsCompared && l.screen.w == w && l.screen.h == h ? g_changedRows.data() : nullptr;
}

const ColumnSpan* changedSpans(int w, int h) {
  return changedRows(w, h) != nullptr ? g_changedSpans.data() : nullptr;
}

namespace {

// The columns from the first to the last that differ between two rows of
// w pixels that differ somewhere.
ColumnSpan differingColumns(const std::uint8_t* a, const std::uint8_t* b, int w) {
  ColumnSpan s;
  int x1 = 0, x2 = w;
  // Four words, then a word, at a time from each end while they agree.
  const auto same = [&](int x, int n) {
    std::uint64_t p[4], q[4], d = 0;
    std::memcpy(p, a + x, 8 * static_cast<std::size_t>(n));
    std::memcpy(q, b + x, 8 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) d |= p[i] ^ q[i];
    return d == 0;
  };
  while (x1 + 32 <= w && same(x1, 4)) x1 += 32;
  while (x1 + 8 <= w && same(x1, 1)) x1 += 8;
  while (x1 < w && a[x1] == b[x1]) ++x1;
  while (x2 - 32 >= x1 && same(x2 - 32, 4)) x2 -= 32;
  while (x2 - 8 >= x1 && same(x2 - 8, 1)) x2 -= 8;
  while (x2 > x1 && a[x2 - 1] == b[x2 - 1]) --x2;
  s.x1 = x1;
  s.x2 = x2;
  return s;
}

// Marks the rows of the screen that differ from the shown frame (of the
// same size), and in each the columns that do; true when any does. Only rows
// top .. bottom were drawn on.
bool compareRows(const GrContext& screen, const std::uint8_t* shown, int top, int bottom) {
  const auto w = static_cast<std::size_t>(screen.w);
  g_changedRows.assign(static_cast<std::size_t>(screen.h), 0);
  g_changedSpans.resize(static_cast<std::size_t>(screen.h));
  bool any = false;
  for (int y = std::max(top, 0); y <= std::min(bottom, screen.h - 1); ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * w;
    if (std::memcmp(screen.pixels + at, shown + at, w) == 0) continue;
    g_changedRows[static_cast<std::size_t>(y)] = 1;
    g_changedSpans[static_cast<std::size_t>(y)] =
        differingColumns(screen.pixels + at, shown + at, screen.w);
    any = true;
  }
  return any;
}

}  // namespace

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
  CursorState cursor = cursorState();
  cursor.mark = recordingMarkShown();
  // A palette change alone also changes the picture.
  const bool paletteChanged = std::memcmp(g_lastPalette, l.palette, sizeof g_lastPalette) != 0;
  const bool cursorChanged = !sameCursor(cursor, g_lastCursor);
  if (!g_presentRequested && !l.screenDirty && !paletteChanged && !cursorChanged) return;
  const std::int64_t now = d.nowMs();
  if (!g_presentRequested && !d.frameDue(now - l.lastPresentMs)) return;
  // Most passes redraw the same picture (paused, or a still string): the
  // comparison costs a small part of a conversion and a send. Row by row,
  // so that a present converts and sends only the rows that changed, and
  // the shown frame takes only those.
  std::vector<std::uint8_t>& shown = g_shownFrame;
  const std::size_t size = static_cast<std::size_t>(l.screen.w) * l.screen.h;
  g_rowsCompared = shown.size() == size && l.screen.pixels != nullptr;
  const bool sameFrame =
      g_rowsCompared && !compareRows(l.screen, shown.data(), l.dirtyTop, l.dirtyBottom);
  // The shown frame is the screen again once this look is over.
  l.screenDirty = false;
  l.dirtyTop = 0x7FFFFFFF;
  l.dirtyBottom = -1;
  // Compared at most once a refresh too, presented or not.
  l.lastPresentMs = now;
  d.frameLooked();
  if (!g_presentRequested && !paletteChanged && !cursorChanged && sameFrame) return;
  d.present(l.screen, l.palette, cursor);
  notifyPresentObserver(l.screen, l.palette);
  if (g_rowsCompared) {
    const auto w = static_cast<std::size_t>(l.screen.w);
    for (int y = 0; y < l.screen.h; ++y) {
      if (!g_changedRows[static_cast<std::size_t>(y)]) continue;
      const ColumnSpan& s = g_changedSpans[static_cast<std::size_t>(y)];
      const std::size_t at = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(s.x1);
      std::memcpy(shown.data() + at, l.screen.pixels + at, static_cast<std::size_t>(s.x2 - s.x1));
    }
  } else if (l.screen.pixels != nullptr) {
    shown.assign(l.screen.pixels, l.screen.pixels + size);
  }
  g_rowsCompared = false;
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
  screenChanged();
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
  if (changed) {
    gr_internal::screenChanged();
  } else {
    gr_internal::layer().screenDirty = false;  // the rows drawn on stay compared
  }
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
