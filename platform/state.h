// State shared by the files of the platform layer. Internal to platform/.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/driver.h"
#include "platform/gr.h"

namespace gr_internal {

constexpr GrContext makeScreenContext() {
  GrContext c;
  c.isScreen = true;
  return c;
}

struct LayerState {
  GrContext screen = makeScreenContext();  // the window's frame buffer
  GrContext* current = &screen;      // the context drawing goes to
  bool modeSet = false;              // a GrSetMode succeeded
  bool screenDirty = false;          // screen changed since the last present
  // The screen's rows drawn on since the layer last compared it with the
  // frame it shows, dirtyTop .. dirtyBottom (none when dirtyTop >
  // dirtyBottom): the other rows are as shown.
  int dirtyTop = 0, dirtyBottom = 0x7FFFFFFF;
  std::int64_t lastPresentMs = -1000000;
  std::uint32_t palette[256] = {};   // ARGB, 0xFF000000 | r << 16 | g << 8 | b
  int colorsAllocated = 0;
};

// A constant-initialised global rather than a function-local static: every
// primitive reaches it, and the pixel loops must not pay a guard per call.
extern constinit LayerState g_layer;
inline LayerState& layer() { return g_layer; }

// Every drawing entry point calls this first: drawing on the screen before any
// mode set is fatal ("GRX Error: graphics operation attempted before mode
// set"), as the original platform made it.
void requireModeIfScreen(const GrContext* ctx);
// Marks the screen as changed, every row of it.
inline void screenChanged() {
  LayerState& l = layer();
  l.screenDirty = true;
  l.dirtyTop = 0;
  l.dirtyBottom = 0x7FFFFFFF;
}
// Marks the screen as changed when ctx is the screen: every row, or rows y1
// .. y2 (clipped to the screen by the caller, or wider).
inline void touched(const GrContext* ctx) {
  if (ctx->isScreen) screenChanged();
}
inline void touchedRows(const GrContext* ctx, std::int64_t y1, std::int64_t y2) {
  if (!ctx->isScreen) return;
  LayerState& l = layer();
  l.screenDirty = true;
  if (y1 < l.dirtyTop) l.dirtyTop = static_cast<int>(std::max<std::int64_t>(y1, 0));
  if (y2 > l.dirtyBottom) l.dirtyBottom = static_cast<int>(std::min<std::int64_t>(y2, 0x7FFFFFFF));
}

// Input state reset by a mode set (queues emptied) and used by presentation.
CursorState cursorState();

}  // namespace gr_internal

namespace gr_internal {
// (Re)allocates the screen frame buffer at w x h, cleared to 0, clip box and
// user window reset, and makes it the current context.
void resizeScreen(int w, int h);
// Frees every palette cell (all black), as a mode set does.
void resetPalette();
}  // namespace gr_internal
