// Drawing primitives on the current context. Every primitive first reduces its
// work to the part inside the clip box, in 64-bit arithmetic, and then loops
// only over that part: hostile coordinates cost nothing and never reach memory
// outside the context.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/gr.h"
#include "platform/pixel_ops.h"
#include "platform/state.h"

namespace {

using gr_internal::Box;
using gr_internal::clipBoxOf;
using gr_internal::layer;
using gr_internal::putPixel;
using I64 = std::int64_t;
__extension__ using I128 = __int128;

void fillSpan(std::uint8_t* p, std::int64_t n, GrColor c) {
  if (n <= 0) return;
  const auto v = static_cast<std::uint8_t>(c & GR_COLOR_MASK);
  const auto count = static_cast<std::size_t>(n);
  switch (c & GR_OP_MASK) {
    case GrWRITE:
      std::memset(p, v, count);
      break;
    case GrXOR:
      if (v != 0) {
        for (std::size_t i = 0; i < count; ++i) p[i] ^= v;
      }
      break;
    case GrOR:
      if (v != 0) {
        for (std::size_t i = 0; i < count; ++i) p[i] |= v;
      }
      break;
    default:  // GrAND
      if (v != 0xFF) {
        for (std::size_t i = 0; i < count; ++i) p[i] &= v;
      }
      break;
  }
}

void fillRect(GrContext* ctx, const Box& clip, std::int64_t x1, std::int64_t y1, std::int64_t x2,
              std::int64_t y2, GrColor c) {
  x1 = std::max(x1, clip.x1);
  y1 = std::max(y1, clip.y1);
  x2 = std::min(x2, clip.x2);
  y2 = std::min(y2, clip.y2);
  if (x1 > x2 || y1 > y2) return;
  for (std::int64_t y = y1; y <= y2; ++y) {
    fillSpan(ctx->pixels + y * ctx->w + x1, x2 - x1 + 1, c);
  }
}

GrContext* drawTarget() {
  GrContext* ctx = layer().current;
  if (ctx->isScreen) gr_internal::requireModeIfScreen(ctx);
  return ctx;
}

void plotClipped(GrContext* ctx, const Box& clip, I64 x, I64 y, GrColor c) {
  if (clip.contains(x, y)) putPixel(ctx->pixels + y * ctx->w + x, c);
}

I128 floorDiv(I128 n, I128 d) {  // d > 0
  return n >= 0 ? n / d : -((-n + d - 1) / d);
}
I128 ceilDiv(I128 n, I128 d) {
  return -floorDiv(-n, d);
}

// A Bresenham line from (x1, y1) to (x2, y2), both ends included, each pixel
// once. Along the major axis step i (0..D) the minor offset is
// floor((2 i dm + D) / 2D); the range of i inside the clip box is solved
// directly, so a line from -1e9 to 1e9 visits only the visible pixels.
void drawLine(GrContext* ctx, const Box& clip, I64 x1, I64 y1, I64 x2, I64 y2, GrColor c) {
  if (clip.empty()) return;
  const I64 dx = x2 - x1, dy = y2 - y1;
  const I64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
  const bool xMajor = adx >= ady;
  const I64 major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
  if (major == 0) {
    plotClipped(ctx, clip, x1, y1, c);
    return;
  }
  const I64 a1 = xMajor ? x1 : y1, b1 = xMajor ? y1 : x1;
  const I64 sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const I64 sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const I64 aLo = xMajor ? clip.x1 : clip.y1, aHi = xMajor ? clip.x2 : clip.y2;
  const I64 bLo = xMajor ? clip.y1 : clip.x1, bHi = xMajor ? clip.y2 : clip.x2;

  // Steps whose major coordinate a1 + sa*i is inside the clip box.
  I128 iLo = sa > 0 ? aLo - a1 : a1 - aHi;
  I128 iHi = sa > 0 ? aHi - a1 : a1 - aLo;
  iLo = std::max<I128>(iLo, 0);
  iHi = std::min<I128>(iHi, major);
  // Steps whose minor offset m (coordinate b1 + sb*m) is inside it.
  const I64 mLo = sb > 0 ? bLo - b1 : b1 - bHi;
  const I64 mHi = sb > 0 ? bHi - b1 : b1 - bLo;
  const I128 twoD = I128{2} * major;
  if (minor == 0) {
    if (mLo > 0 || mHi < 0) return;
  } else {
    const I128 den = I128{2} * minor;
    iLo = std::max(iLo, ceilDiv(twoD * mLo - major, den));
    iHi = std::min(iHi, floorDiv(twoD * (I128{mHi} + 1) - major - 1, den));
  }
  if (iLo > iHi) return;

  const I128 start = I128{2} * iLo * minor + major;
  I64 m = static_cast<I64>(start / twoD);
  I64 r = static_cast<I64>(start % twoD);
  const I64 twoMajor = static_cast<I64>(twoD), twoMinor = 2 * minor;
  const I64 last = static_cast<I64>(iHi);
  for (I64 i = static_cast<I64>(iLo); i <= last; ++i) {
    const I64 a = a1 + sa * i, b = b1 + sb * m;
    plotClipped(ctx, clip, xMajor ? a : b, xMajor ? b : a, c);
    r += twoMinor;
    if (r >= twoMajor) {
      r -= twoMajor;
      ++m;
    }
  }
}

I64 isqrt(I64 v) {
  I64 s = static_cast<I64>(std::sqrt(static_cast<double>(v)));
  while (s > 0 && s * s > v) --s;
  while ((s + 1) * (s + 1) <= v) ++s;
  return s;
}

// Each row of ctx's part of the copy is done before a row it would overwrite
// is read; within a row the direction is chosen likewise (memmove order).
void blitRow(std::uint8_t* d, const std::uint8_t* s, I64 n, GrColor op, bool backwards) {
  const auto count = static_cast<std::size_t>(n);
  switch (op & GR_OP_MASK) {
    case GrWRITE:
      std::memmove(d, s, count);
      return;
    case GrXOR:
      if (backwards) {
        for (std::size_t i = count; i-- > 0;) d[i] ^= s[i];
      } else {
        for (std::size_t i = 0; i < count; ++i) d[i] ^= s[i];
      }
      return;
    case GrOR:
      if (backwards) {
        for (std::size_t i = count; i-- > 0;) d[i] |= s[i];
      } else {
        for (std::size_t i = 0; i < count; ++i) d[i] |= s[i];
      }
      return;
    default:
      if (backwards) {
        for (std::size_t i = count; i-- > 0;) d[i] &= s[i];
      } else {
        for (std::size_t i = 0; i < count; ++i) d[i] &= s[i];
      }
      return;
  }
}

}  // namespace

void GrClearContext(GrColor c) {
  GrContext* ctx = drawTarget();
  if (ctx->pixels == nullptr || ctx->w <= 0 || ctx->h <= 0) return;
  const Box whole{0, 0, I64{ctx->w} - 1, I64{ctx->h} - 1};
  fillRect(ctx, whole, whole.x1, whole.y1, whole.x2, whole.y2, c);
  gr_internal::touched(ctx);
}

void GrClearScreen(GrColor c) {
  GrContext* screen = &layer().screen;
  gr_internal::requireModeIfScreen(screen);
  if (screen->pixels == nullptr || screen->w <= 0 || screen->h <= 0) return;
  const Box whole{0, 0, I64{screen->w} - 1, I64{screen->h} - 1};
  fillRect(screen, whole, whole.x1, whole.y1, whole.x2, whole.y2, c);
  gr_internal::touched(screen);
}

void GrClearClipBox(GrColor c) {
  GrContext* ctx = drawTarget();
  const Box clip = clipBoxOf(ctx);
  fillRect(ctx, clip, clip.x1, clip.y1, clip.x2, clip.y2, c);
  gr_internal::touched(ctx);
}

void GrSetClipBox(int x1, int y1, int x2, int y2) {
  GrContext* ctx = layer().current;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (ctx->w <= 0 || ctx->h <= 0) return;
  if (x2 < 0 || y2 < 0 || x1 > ctx->w - 1 || y1 > ctx->h - 1) return;  // wholly outside
  ctx->clipX1 = std::max(x1, 0);
  ctx->clipY1 = std::max(y1, 0);
  ctx->clipX2 = std::min(x2, ctx->w - 1);
  ctx->clipY2 = std::min(y2, ctx->h - 1);
}

void GrResetClipBox() {
  GrContext* ctx = layer().current;
  ctx->clipX1 = 0;
  ctx->clipY1 = 0;
  ctx->clipX2 = ctx->w - 1;
  ctx->clipY2 = ctx->h - 1;
}

void GrGetClipBox(int* x1, int* y1, int* x2, int* y2) {
  const GrContext* ctx = layer().current;
  if (x1 != nullptr) *x1 = ctx->clipX1;
  if (y1 != nullptr) *y1 = ctx->clipY1;
  if (x2 != nullptr) *x2 = ctx->clipX2;
  if (y2 != nullptr) *y2 = ctx->clipY2;
}

void GrPlot(int x, int y, GrColor c) {
  // The animation plots every column of every string: keep this path short.
  GrContext* ctx = layer().current;
  if (ctx->isScreen) {
    gr_internal::requireModeIfScreen(ctx);
    gr_internal::screenChanged();
  }
  plotClipped(ctx, clipBoxOf(ctx), x, y, c);
}

void GrPlotPoints(const GrPoint* points, int count, GrColor c) {
  if (points == nullptr || count <= 0) return;
  GrContext* ctx = layer().current;
  if (ctx->isScreen) {
    gr_internal::requireModeIfScreen(ctx);
    gr_internal::screenChanged();
  }
  const Box clip = clipBoxOf(ctx);
  if (clip.empty()) return;
  std::uint8_t* const pixels = ctx->pixels;
  const I64 w = ctx->w;
  if ((c & GR_OP_MASK) == GrWRITE) {
    const auto v = static_cast<std::uint8_t>(c & GR_COLOR_MASK);
    for (int i = 0; i < count; ++i) {
      const I64 x = points[i].x, y = points[i].y;
      if (clip.contains(x, y)) pixels[y * w + x] = v;
    }
  } else {
    for (int i = 0; i < count; ++i) plotClipped(ctx, clip, points[i].x, points[i].y, c);
  }
}

GrColor GrPixel(int x, int y) {
  return GrPixelC(layer().current, x, y);
}

GrColor GrPixelC(const GrContext* ctx, int x, int y) {
  if (ctx == nullptr) ctx = layer().current;
  if (ctx->pixels == nullptr || x < 0 || y < 0 || x >= ctx->w || y >= ctx->h) return 0;
  return ctx->pixels[static_cast<std::size_t>(y) * ctx->w + x];
}

void GrHLine(int x1, int x2, int y, GrColor c) {
  GrContext* ctx = drawTarget();
  if (x2 < x1) std::swap(x1, x2);
  fillRect(ctx, clipBoxOf(ctx), x1, y, x2, y, c);
  gr_internal::touched(ctx);
}

void GrVLine(int x, int y1, int y2, GrColor c) {
  GrContext* ctx = drawTarget();
  if (y2 < y1) std::swap(y1, y2);
  fillRect(ctx, clipBoxOf(ctx), x, y1, x, y2, c);
  gr_internal::touched(ctx);
}

void GrLine(int x1, int y1, int x2, int y2, GrColor c) {
  GrContext* ctx = drawTarget();
  drawLine(ctx, clipBoxOf(ctx), x1, y1, x2, y2, c);
  gr_internal::touched(ctx);
}

void GrBox(int x1, int y1, int x2, int y2, GrColor c) {
  GrContext* ctx = drawTarget();
  const Box clip = clipBoxOf(ctx);
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // Each pixel of the outline exactly once, so that an exclusive-or box can
  // be undone by drawing it again.
  fillRect(ctx, clip, x1, y1, x2, y1, c);
  if (y2 > y1) fillRect(ctx, clip, x1, y2, x2, y2, c);
  if (I64{y2} - y1 > 1) {
    fillRect(ctx, clip, x1, I64{y1} + 1, x1, I64{y2} - 1, c);
    if (x2 > x1) fillRect(ctx, clip, x2, I64{y1} + 1, x2, I64{y2} - 1, c);
  }
  gr_internal::touched(ctx);
}

void GrFilledBox(int x1, int y1, int x2, int y2, GrColor c) {
  GrContext* ctx = drawTarget();
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  fillRect(ctx, clipBoxOf(ctx), x1, y1, x2, y2, c);
  gr_internal::touched(ctx);
}

// The disc is the set of pixels with dx*dx + dy*dy <= r*r + r, which rounds
// the outline the way small discs are expected to look (r = 2 gives a 5 x 5
// block without its corners).
void GrFilledCircle(int xc, int yc, int r, GrColor c) {
  GrContext* ctx = drawTarget();
  if (r < 0) return;
  const Box clip = clipBoxOf(ctx);
  const I64 rr = I64{r} * r + r;
  const I64 dyLo = std::max<I64>(-I64{r}, clip.y1 - yc);
  const I64 dyHi = std::min<I64>(I64{r}, clip.y2 - yc);
  for (I64 dy = dyLo; dy <= dyHi; ++dy) {
    const I64 half = isqrt(rr - dy * dy);
    fillRect(ctx, clip, xc - half, yc + dy, xc + half, yc + dy, c);
  }
  gr_internal::touched(ctx);
}

void GrSetUserWindow(int x1, int y1, int x2, int y2) {
  GrContext* ctx = layer().current;
  ctx->userX1 = x1;
  ctx->userY1 = y1;
  ctx->userX2 = x2;
  ctx->userY2 = y2;
}

void GrUsrPlot(int x, int y, GrColor c) {
  GrContext* ctx = drawTarget();
  if (ctx->userX1 == ctx->userX2 || ctx->userY1 == ctx->userY2) return;
  const I64 px = (I64{x} - ctx->userX1) * (I64{ctx->w} - 1) / (I64{ctx->userX2} - ctx->userX1);
  const I64 py = (I64{y} - ctx->userY1) * (I64{ctx->h} - 1) / (I64{ctx->userY2} - ctx->userY1);
  plotClipped(ctx, clipBoxOf(ctx), px, py, c);
  gr_internal::touched(ctx);
}

void GrBitBlt(GrContext* dst, int x, int y, GrContext* src, int x1, int y1, int x2, int y2,
              GrColor op) {
  GrContext* current = layer().current;
  if (dst == nullptr) dst = current;
  if (src == nullptr) src = current;
  gr_internal::requireModeIfScreen(dst);
  if (src->pixels == nullptr || src->w <= 0 || src->h <= 0) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);

  // The source rectangle, clipped to the source context; the destination
  // corner moves with it.
  I64 sx1 = x1, sy1 = y1, sx2 = x2, sy2 = y2, dx = x, dy = y;
  if (sx1 < 0) {
    dx -= sx1;
    sx1 = 0;
  }
  if (sy1 < 0) {
    dy -= sy1;
    sy1 = 0;
  }
  sx2 = std::min<I64>(sx2, src->w - 1);
  sy2 = std::min<I64>(sy2, src->h - 1);
  if (sx1 > sx2 || sy1 > sy2) return;

  // Then the destination rectangle, clipped to dst's clip box.
  const Box clip = clipBoxOf(dst);
  if (clip.empty()) return;
  if (dx < clip.x1) {
    sx1 += clip.x1 - dx;
    dx = clip.x1;
  }
  if (dy < clip.y1) {
    sy1 += clip.y1 - dy;
    dy = clip.y1;
  }
  const I64 n = std::min(sx2 - sx1, clip.x2 - dx) + 1;
  const I64 rows = std::min(sy2 - sy1, clip.y2 - dy) + 1;
  if (n <= 0 || rows <= 0) return;

  const bool same = dst->pixels == src->pixels;
  const bool bottomUp = same && dy > sy1;
  const bool backwards = same && dy == sy1 && dx > sx1;
  for (I64 k = 0; k < rows; ++k) {
    const I64 row = bottomUp ? rows - 1 - k : k;
    blitRow(dst->pixels + (dy + row) * dst->w + dx, src->pixels + (sy1 + row) * src->w + sx1, n, op,
            backwards);
  }
  gr_internal::touchedRows(dst, dy, dy + rows - 1);
}
