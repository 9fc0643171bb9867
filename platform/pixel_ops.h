// Pixel helpers shared by the drawing primitives and the text renderer.
// Internal to platform/.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gr.h"

namespace gr_internal {

// An inclusive rectangle of pixels; empty when x2 < x1 or y2 < y1.
struct Box {
  std::int64_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
  bool empty() const { return x2 < x1 || y2 < y1; }
  bool contains(std::int64_t x, std::int64_t y) const {
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
  }
};

inline void putPixel(std::uint8_t* p, GrColor c) {
  const auto v = static_cast<std::uint8_t>(c & GR_COLOR_MASK);
  switch (c & GR_OP_MASK) {
    case GrWRITE:
      *p = v;
      break;
    case GrXOR:
      *p ^= v;
      break;
    case GrOR:
      *p |= v;
      break;
    default:
      *p &= v;
      break;
  }
}

// The clip box of ctx, intersected with the context itself: the fields are
// public, so a clip box set by hand can never point outside the pixels.
inline Box clipBoxOf(const GrContext* ctx) {
  Box b;
  if (ctx == nullptr || ctx->pixels == nullptr || ctx->w <= 0 || ctx->h <= 0) return b;
  b.x1 = std::max<std::int64_t>(ctx->clipX1, 0);
  b.y1 = std::max<std::int64_t>(ctx->clipY1, 0);
  b.x2 = std::min<std::int64_t>(ctx->clipX2, ctx->w - 1);
  b.y2 = std::min<std::int64_t>(ctx->clipY2, ctx->h - 1);
  return b;
}

}  // namespace gr_internal
