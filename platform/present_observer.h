// The present observer and the recording mark: what the layer does for a
// recorder of the presented frames. Internal to platform/; the program uses
// GrSetPresentObserver and GrShowRecordingMark (platform/gr.h).
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <cstdint>

#include "platform/gr.h"

namespace gr_internal {

// Calls the observer, if any, with what a present has just shown.
void notifyPresentObserver(const GrContext& screen, const std::uint32_t* palette);
// Whether the mark is to be drawn over the presented picture.
bool recordingMarkShown();

// The mark: a red disc in the top right corner of the window, inset from
// both edges. Drawn by drawCursor when the cursor state asks for it.
constexpr std::uint32_t RECORDING_MARK_ARGB = 0xFFFF0000;
constexpr int RECORDING_MARK_RADIUS = 6;
constexpr int RECORDING_MARK_INSET = 6;  // from the top and the right edge to the disc
// The disc's centre in a window w pixels wide.
constexpr int recordingMarkCentreX(int w) {
  return w - 1 - RECORDING_MARK_INSET - RECORDING_MARK_RADIUS;
}
constexpr int RECORDING_MARK_CENTRE_Y = RECORDING_MARK_INSET + RECORDING_MARK_RADIUS;

void drawRecordingMark(std::uint32_t colour, std::uint32_t* out, int w, int h, int pitch);
// Marks in rows (one entry a row of a screen h rows high) the rows it covers.
void markRecordingRows(std::uint8_t* rows, int h);

}  // namespace gr_internal
