// The small interface between the platform layer and the thing that shows the
// picture and supplies input: a real SDL window, or memory alone for tests.
// Internal to platform/; the program never includes it.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gr.h"

namespace gr_internal {

// One user action as the window saw it, before conversion into events.
struct RawInput {
  enum Kind : std::uint8_t {
    KeyChar,     // code: the character byte (1..255, CP437), control characters included
    KeyScan,     // code: PC scan code of a non-character key (or of a letter/digit with Alt)
    ButtonDown,  // code: 1 left, 2 right, 3 middle
    ButtonUp,
    Wheel,   // code: +1 one notch forward, -1 one notch backward
    Motion,  // the pointer moved to (x, y)
  };
  Kind kind = KeyChar;
  int code = 0;
  int x = 0, y = 0;  // pointer position in client pixels when the action happened
  int kbstat = 0;    // GR_KB_* bits held at that moment
};

// What the presenter draws over the picture (never into the frame buffer).
struct CursorState {
  bool shown = false;            // initialised, displayed and over the client area
  int x = 0, y = 0;              // hot spot
  std::uint32_t fg = 0, bg = 0;  // ARGB
  bool mark = false;             // the recording mark (GrShowRecordingMark)
  std::uint32_t markColour = 0xFFFF0000;  // ARGB, or as the driver maps it
};

class Driver {
 public:
  virtual ~Driver() = default;
  // Creates the window, or resizes the existing one, with its client area of
  // w x h at screen point (x, y). On failure returns false with the reason
  // ("could not find suitable video driver (...)", ...).
  virtual bool open(int w, int h, int x, int y, const char* title, std::string* reason) = 0;
  virtual void setTitle(const char* title) = 0;
  // Shows the screen frame buffer through the palette (256 ARGB entries).
  virtual void present(const GrContext& screen, const std::uint32_t* palette,
                       const CursorState& cursor) = 0;
  // Moves every input the window has received since the last call into the
  // layer (pushRawInput, closeBoxClicked).
  virtual void pump() = 0;
  virtual void warpPointer(int x, int y) = 0;
  virtual void desktopSize(int* w, int* h) = 0;
  virtual std::int64_t nowMs() = 0;
  virtual void sleepMs(int ms) = 0;
  // Shortest interval between two presents.
  virtual int refreshIntervalMs() = 0;
  // Whether a present now would reach the display: by default once a refresh
  // interval has passed since the last one (sinceLastMs).
  virtual bool frameDue(std::int64_t sinceLastMs) { return sinceLastMs >= refreshIntervalMs(); }
  // The layer compared or presented the picture now.
  virtual void frameLooked() {}
  virtual bool hasMouse() = 0;
  // False while nothing of the window can be seen (iconified, unmapped):
  // nothing is presented then. A driver whose window comes back asks for a
  // present (requestPresent).
  virtual bool showing() { return true; }
};

// The driver in use; the SDL driver unless a test selected another first.
Driver& driver();
void setDriver(Driver* d);  // the layer does not take ownership
Driver* makeSdlDriver();

// Called by drivers from pump().
void pushRawInput(const RawInput& in);
void closeBoxClicked();
// True while raw or converted input waits in the layer's queues.
bool inputPending();
// The key code a KeyScan of `scan` with the modifiers `kbstat` delivers, or 0
// when that combination gives nothing.
int extendedKeyCode(int scan, int kbstat);
// Makes the next serviceWindow() present even if nothing changed (e.g. the
// window was uncovered), without waiting for the refresh interval.
void requestPresent();
// The screen as the last present showed it, w x h palette indices, or
// nullptr when there is none of that size. Valid during present(), which a
// driver may use to send only what changed.
const std::uint8_t* lastPresentedFrame(int w, int h);
// During present(): for each row of the w x h screen, 1 when it differs from
// lastPresentedFrame, else 0; nullptr when every row counts as changed (no
// earlier frame of that size).
const std::uint8_t* changedRows(int w, int h);
// Columns x1 .. x2 - 1; empty when x2 <= x1.
struct ColumnSpan {
  int x1 = 0x7FFFFFFF, x2 = 0;
  bool empty() const { return x2 <= x1; }
};
// With changedRows: for each row that changed, the columns from the first to
// the last that differ (the others are as in lastPresentedFrame).
const ColumnSpan* changedSpans(int w, int h);

// Converts the screen through the palette into 32-bit pixels (pitch in
// pixels), then draws the pointer over it. Shared by both drivers so that
// the memory driver measures and shows exactly what a window would.
void convertFrame(const GrContext& screen, const std::uint32_t* palette, std::uint32_t* out,
                  int pitch);
// convertFrame for the pixels that differ from `before` (the screen's
// pixels when out was last converted, laid out as the screen): out keeps the
// others. With rows (one entry a row of screen, 1 to convert) and spans (one
// a row), only those rows and in each only its span. Returns the columns it
// converted (whole eight-pixel blocks).
ColumnSpan convertChanged(const GrContext& screen, const std::uint8_t* before,
                          const std::uint32_t* palette, std::uint32_t* out, int pitch,
                          const std::uint8_t* rows = nullptr, const ColumnSpan* spans = nullptr);
// Draws the recording mark and then the pointer, each where the state says.
void drawCursor(const CursorState& cursor, std::uint32_t* out, int w, int h, int pitch);
// Marks in rows (one entry a row of a screen h rows high) the rows the
// drawn pointer and the recording mark cover; nothing when neither is shown.
void markPointerRows(const CursorState& cursor, std::uint8_t* rows, int h);

// Pumps input and presents the screen when what the window shows would
// change (pixels, palette or pointer; a frame that only rewrote the same
// pixels is not sent again) and a refresh is due.
// Called from every poll, sleep and blocking read.
void serviceWindow();

}  // namespace gr_internal
