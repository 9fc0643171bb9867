// A recorder's view of the window: the observer called at each present, and
// the mark that says the presented frames are being recorded. The mark is
// drawn over the presented picture like the pointer, so it is never in the
// frame buffer and never in what the observer receives.
#include "platform/present_observer.h"

#include <algorithm>

namespace {

GrPresentObserver g_observer = nullptr;
bool g_markShown = false;

}  // namespace

void GrSetPresentObserver(GrPresentObserver observer) {
  g_observer = observer;
}

void GrShowRecordingMark(bool shown) {
  g_markShown = shown;
}

namespace gr_internal {

void notifyPresentObserver(const GrContext& screen, const std::uint32_t* palette) {
  // The observer may replace or remove itself while it runs.
  if (const GrPresentObserver observer = g_observer) observer(screen, palette);
}

bool recordingMarkShown() {
  return g_markShown;
}

void drawRecordingMark(std::uint32_t colour, std::uint32_t* out, int w, int h, int pitch) {
  if (out == nullptr) return;
  const int r = RECORDING_MARK_RADIUS;
  const int cx = recordingMarkCentreX(w), cy = RECORDING_MARK_CENTRE_Y;
  for (int dy = -r; dy <= r; ++dy) {
    const int y = cy + dy;
    if (y < 0 || y >= h) continue;
    for (int dx = -r; dx <= r; ++dx) {
      const int x = cx + dx;
      // The pixels whose centres lie within r + 1/2 of the disc's centre.
      if (x < 0 || x >= w || 4 * (dx * dx + dy * dy) > (2 * r + 1) * (2 * r + 1)) continue;
      out[static_cast<std::size_t>(y) * pitch + x] = colour;
    }
  }
}

void markRecordingRows(std::uint8_t* rows, int h) {
  const int from = std::max(RECORDING_MARK_CENTRE_Y - RECORDING_MARK_RADIUS, 0);
  const int to = std::min(RECORDING_MARK_CENTRE_Y + RECORDING_MARK_RADIUS + 1, h);
  for (int y = from; y < to; ++y) rows[y] = 1;
}

}  // namespace gr_internal
