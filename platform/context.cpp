// The layer's state, the palette and the contexts (the screen and off-screen
// pixel arrays).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "platform/gr.h"
#include "platform/state.h"

namespace gr_internal {

namespace {

// Alpha byte of an ARGB palette entry, with red, green and blue zero; GrAllocColor ORs its
// components into it.
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// Largest off-screen context we agree to allocate; anything bigger is a
// caller's mistake and gives an empty context rather than a huge allocation.
constexpr int kMaxContextSide = 32768;
// 67,108,864 pixels at one byte each, so 8192 x 8192 is just accepted, while 32768 x 32768 passes
// the side limit and fails here.
constexpr std::int64_t kMaxContextPixels = std::int64_t{1} << 26;

// Owns the screen's pixels. The screen context keeps a bare pointer into this vector, so resizing
// it anywhere but in resizeScreen would leave that pointer dangling.
std::vector<std::uint8_t>& screenPixels() {
  static std::vector<std::uint8_t> pixels;
  return pixels;
}

// A context of width 0 gets clipX2 = -1, left of clipX1, which makes its clip box empty.
void resetGeometry(GrContext* ctx) {
  ctx->clipX1 = 0;
  ctx->clipY1 = 0;
  ctx->clipX2 = ctx->w - 1;
  ctx->clipY2 = ctx->h - 1;
  ctx->userX1 = 0;
  ctx->userY1 = 0;
  ctx->userX2 = ctx->w - 1;
  ctx->userY2 = ctx->h - 1;
}

int clampComponent(int v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

}  // namespace

// The palette starts all zero; the first mode set makes every cell opaque black.
constinit LayerState g_layer;

// Ends the program with status 1. Null and off-screen contexts pass, so drawing off-screen works
// before a mode is set.
void requireModeIfScreen(const GrContext* ctx) {
  if (ctx != nullptr && ctx->isScreen && !layer().modeSet) {
    std::fputs("GRX Error: graphics operation attempted before mode set\n", stderr);
    std::fflush(stderr);
    std::exit(1);
  }
}

// Discards the old picture and invalidates earlier pointers to the screen's pixels. The screen
// becomes the current context again, even if an off-screen one was selected.
void resizeScreen(int w, int h) {
  LayerState& s = layer();
  if (w <= 0 || h <= 0) w = h = 0;
  std::vector<std::uint8_t>& pixels = screenPixels();
  pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  s.screen.w = w;
  s.screen.h = h;
  // data() of an empty vector need not be null, and the drawing code tests for null.
  s.screen.pixels = pixels.empty() ? nullptr : pixels.data();
  s.screen.isScreen = true;
  resetGeometry(&s.screen);
  s.current = &s.screen;
  screenChanged();
}

// Colours handed out earlier show black until their cells are allocated again, starting from cell
// 0.
void resetPalette() {
  LayerState& s = layer();
  for (std::uint32_t& p : s.palette) p = kOpaqueBlack;
  s.colorsAllocated = 0;
}

}  // namespace gr_internal

using gr_internal::layer;

// The first 256 calls each take a new cell, even for a repeated colour; later calls change nothing
// and return the nearest existing cell.
GrColor GrAllocColor(int r, int g, int b) {
  gr_internal::LayerState& s = layer();
  r = gr_internal::clampComponent(r);
  g = gr_internal::clampComponent(g);
  b = gr_internal::clampComponent(b);
  if (s.colorsAllocated < 256) {
    const int cell = s.colorsAllocated++;
    // (255, 128, 0) is stored as 0xFFFF8000.
    s.palette[cell] = gr_internal::kOpaqueBlack | static_cast<std::uint32_t>(r << 16 | g << 8 | b);
    return cell;
  }
  int best = 0;
  long bestDistance = std::numeric_limits<long>::max();
  for (int cell = 0; cell < 256; ++cell) {
    const std::uint32_t p = s.palette[cell];
    const long dr = static_cast<long>((p >> 16) & 0xFF) - r;
    const long dg = static_cast<long>((p >> 8) & 0xFF) - g;
    const long db = static_cast<long>(p & 0xFF) - b;
    const long d = dr * dr + dg * dg + db * db;
    // Strictly less, so the lowest of equally near cells wins.
    if (d < bestDistance) {
      bestDistance = d;
      best = cell;
    }
  }
  return best;
}

// The mask drops the drawing operation bits and keeps the index inside the palette.
void GrQueryColor(GrColor c, int* r, int* g, int* b) {
  const std::uint32_t p = layer().palette[c & GR_COLOR_MASK];
  if (r != nullptr) *r = static_cast<int>((p >> 16) & 0xFF);
  if (g != nullptr) *g = static_cast<int>((p >> 8) & 0xFF);
  if (b != nullptr) *b = static_cast<int>(p & 0xFF);
}

// A refused size or a failed pixel allocation still returns a context, so callers must look at its
// size or pixels, not for null.
GrContext* GrCreateContext(int w, int h) {
  GrContext* ctx = new GrContext;
  if (w > 0 && h > 0 && w <= gr_internal::kMaxContextSide && h <= gr_internal::kMaxContextSide &&
      std::int64_t{w} * h <= gr_internal::kMaxContextPixels) {
    // Zeroed rather than left undefined, so that runs are reproducible.
    ctx->pixels = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(w) * h]();
    if (ctx->pixels != nullptr) {
      ctx->w = w;
      ctx->h = h;
    }
  }
  gr_internal::resetGeometry(ctx);
  return ctx;
}

// Does nothing for the screen or the current context; select another context before destroying the
// one in use.
void GrDestroyContext(GrContext* ctx) {
  gr_internal::LayerState& s = layer();
  if (ctx == nullptr || ctx == s.current || ctx == &s.screen || ctx->isScreen) return;
  delete[] ctx->pixels;
  delete ctx;
}

// Null selects the screen. Only the pointer is kept, so ctx must stay alive while selected.
void GrSetContext(GrContext* ctx) {
  gr_internal::LayerState& s = layer();
  s.current = ctx != nullptr ? ctx : &s.screen;
}

GrContext* GrCurrentContext() {
  return layer().current;
}
GrContext* GrScreenContext() {
  return &layer().screen;
}
int GrSizeX() {
  return layer().current->w;
}
int GrSizeY() {
  return layer().current->h;
}
int GrMaxX() {
  return layer().current->w - 1;
}
int GrMaxY() {
  return layer().current->h - 1;
}
