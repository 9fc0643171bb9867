// The browser driver: the screen shown on the page's canvas, the page's DOM
// input (gathered by web/page.js) translated into raw inputs, the console
// written to the page's terminal element.
//
// Everything runs on the browser's main thread. The program's waits (its
// frame delay, the exit question, the editor's loops, the dialog's key read)
// come here as sleeps, which suspend the program through Asyncify and give
// the browser its turn; a program that never sleeps (dly 0) is suspended
// briefly every few milliseconds all the same, so that the page stays alive.
//
// Pacing: the browser cannot sleep 1 ms reliably (a timer fires late, and
// timers nested in timers are held to 4 ms), and each wake-up costs the
// main thread more than an idle pass. The program's clock is therefore its
// own (SleepClock, platform/pacing.h): moved on by its sleeps alone, behind
// real time by what it has not slept yet, and a sleep waits only once the
// clock has caught up, then until the page's next display frame begins
// (web/display.js), which the first pass after it draws. At dly 1 a slow
// machine (a Chromebook, a throttled CPU) makes the passes a second of a
// fast one as long as it can do their work in that time: a pass that draws
// is long, the idle ones after it are short.
//
// The page changes only while the program waits (one thread): what the
// driver asks of it (input, the display's frames, whether it is hidden,
// whether the pointer is over the canvas) is asked once after each wait.
#include "platform/web_driver.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/pacing.h"
#include "platform/state.h"

// The page's side (web/page.js defines KorvelandePage).
EM_JS(void, kw_open, (int w, int h), { KorvelandePage.open(w, h); });
EM_JS(void, kw_title, (const char* t, int n),
      { KorvelandePage.setTitle(HEAPU8.subarray(t, t + n)); });
// The rectangle of cols x rows at (x, y) of the frame at px (w x h, RGBA);
// `first` for the first rectangle of a present.
EM_JS(void, kw_present, (const void* px, int w, int h, int x, int y, int cols, int rows, int first),
      { KorvelandePage.present(HEAPU8, px, w, h, y, rows, first != 0, x, cols); });
EM_JS(int, kw_take, (int* out, int max), { return KorvelandePage.take(HEAP32, out >> 2, max); });
EM_JS(int, kw_room_w, (), { return KorvelandePage.roomWidth(); });
EM_JS(int, kw_room_h, (), { return KorvelandePage.roomHeight(); });
EM_JS(void, kw_console, (const char* b, int n),
      { KorvelandePage.consoleWrite(HEAPU8.slice(b, b + n)); });
EM_JS(void, kw_hold, (int on), { KorvelandePage.holdPointer(on != 0); });
EM_JS(void, kw_warp, (int x, int y), { KorvelandePage.warp(x, y); });
EM_JS(int, kw_inside, (), { return KorvelandePage.pointerInside() ? 1 : 0; });
EM_JS(int, kw_hidden, (), { return document.hidden ? 1 : 0; });
EM_JS(void, kw_count_poll, (), { KorvelandePage.countPoll(); });
EM_JS(int, kw_animation_frames, (), { return KorvelandePage.animationFrames(false); });
// The driver has a picture to show: the page asks the browser for a frame.
EM_JS(void, kw_ask_frame, (), { KorvelandePage.animationFrames(true); });
EM_JS(void, kw_key_wait, (int on), { KorvelandePage.keyWait(on != 0); });
EM_ASYNC_JS(void, kw_wait, (double ms), { await KorvelandePage.wait(ms); });
// main() returns from inside a resumed sleep, where Emscripten does not see
// it; this ends the run (and tells the page) as a return from main() does.
// An exit() called there (a mode that cannot be set) has already ended the
// run and told the page when its ExitStatus comes out: a normal end, not an
// error for the page's console.
EM_JS(void, kw_watch_main, (), {
  Asyncify.asyncPromiseHandlers = {resolve : function(status){try {exit(status);
      } catch (e) {
  if (!(e instanceof ExitStatus)) throw e;
      }
}
, reject : function(e) {
  if (!(e instanceof ExitStatus)) throw e;
}
}
;
});

namespace gr_internal {
namespace {

// Kinds of the page's input records beyond the RawInput ones.
constexpr int kText = 6;     // code: a Unicode character the layout typed
constexpr int kExposed = 7;  // the page was shown again: present afresh
constexpr int kRecordInts = 5;

// Longest stretch of real time the program runs without letting the
// browser in: below one display frame, so input and drawing keep up.
constexpr double kYieldEveryMs = 10;
// Shortest real wait asked: the page ends a wait as the next display frame
// begins, and only a hidden page (which shows no frames) waits by a timer;
// the passes after the wait catch up without waiting, so that the browser
// wakes the program about once a frame rather than at every 1-ms sleep.
constexpr double kMinWaitMs = 12;
// Most lag kept: after a stall (a hidden tab's throttled timers) the
// program's clock jumps rather than racing through the missed passes.
constexpr double kMaxLagMs = 250;
// Warps after a mode set that mean the program holds the pointer (the
// editor warps at every pass; a mode set warps twice), and how long after
// the last warp the hold ends.
constexpr int kHoldWarps = 3;
constexpr double kHoldEndMs = 250;
// Looks at the window that take the last reading of real time before one
// reads it again.
constexpr int kLooksARead = 4;
// A present sends the rectangle of what changed in each band of this many
// rows.
constexpr int kChunkRows = 32;

// The canvas takes bytes in the order R, G, B, A: as a little-endian word,
// 0xAABBGGRR.
std::uint32_t toCanvasOrder(std::uint32_t argb) {
  return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

class WebDriver final : public Driver {
 public:
  bool open(int w, int h, int /*x*/, int /*y*/, const char* title,
            std::string* /*reason*/) override {
    kw_open(w, h);  // clears the canvas: the next present sends everything
    wholeNext_ = true;
    askPage();
    clock_.startAt(readClock());
    setTitle(title);
    width_ = w;
    height_ = h;
    warpsSinceOpen_ = 0;
    return true;
  }
  void setTitle(const char* title) override {
    const char* t = title ? title : "";
    kw_title(t, static_cast<int>(std::strlen(t)));
  }
  void present(const GrContext& screen, const std::uint32_t* palette,
               const CursorState& cursor) override;
  void pump() override;
  void warpPointer(int x, int y) override;
  void desktopSize(int* w, int* h) override {
    *w = std::max(kw_room_w(), 0);
    *h = std::max(kw_room_h(), 0);
  }
  std::int64_t nowMs() override { return static_cast<std::int64_t>(std::floor(clock_.now())); }
  void sleepMs(int ms) override;
  int refreshIntervalMs() override { return 16; }
  // The page's display frames, not the program's clock (which runs behind
  // real time by its lag): a present is due once a new one has begun since
  // the window last looked at the picture. The layer asks only when it has
  // something to show: until then the page asks the browser for no frames.
  bool frameDue(std::int64_t /*sinceLastMs*/) override {
    if (frames_ != framesLooked_) return true;
    if (!frameAsked_) {
      kw_ask_frame();
      frameAsked_ = true;
    }
    return false;
  }
  void frameLooked() override { framesLooked_ = frames_; }
  bool hasMouse() override { return true; }
  bool showing() override { return !hidden_; }

 private:
  void take(const int* r);
  // Lets the browser in for at least ms (0: a task's turn), then asks the
  // page what changed meanwhile.
  void wait(double ms) {
    kw_wait(ms);
    askPage();
  }
  void askPage() {
    frames_ = kw_animation_frames();
    frameAsked_ = false;
    hidden_ = kw_hidden() != 0;
    inside_ = kw_inside() != 0;
    inputWaiting_ = true;
  }
  void yieldIfDue(double now) {
    if (now - lastYield_ >= kYieldEveryMs) {
      wait(0);
      lastYield_ = readClock();
    }
  }
  // Real time, from the page's clock (a call out of WebAssembly, and more):
  // read by every sleep, while the looks at the window (three a pass) take
  // the last reading but every kLooksARead-th. What they need it for (the
  // clock's most lag, the end of a pointer hold, the browser's turn every
  // 10 ms) can wait a few looks.
  double readClock() {
    looksSinceRead_ = 0;
    return lastRead_ = emscripten_get_now();
  }
  double lookClock() { return ++looksSinceRead_ < kLooksARead ? lastRead_ : readClock(); }

  int width_ = 0, height_ = 0;
  int frames_ = 0;           // the page's animation frame count after the last wait
  int framesLooked_ = -1;    // ... when the layer last looked
  bool frameAsked_ = false;  // since the last wait
  bool hidden_ = false;
  bool inside_ = false;       // the pointer over the canvas
  bool inputWaiting_ = true;  // the page may hold input the driver has not taken
  SleepClock clock_{kMinWaitMs, kMaxLagMs};
  double lastYield_ = 0;
  double lastRead_ = 0;  // real time, when last read
  int looksSinceRead_ = 0;
  int warpsSinceOpen_ = 0;
  double lastWarp_ = 0;
  bool holding_ = false;  // the program keeps the pointer where it warps it
  std::uint32_t canvasPalette_[256] = {};
  std::uint32_t paletteSeen_[256] = {};
  bool paletteValid_ = false;
  std::vector<std::uint32_t> frame_;     // what the canvas shows, RGBA
  bool wholeNext_ = true;                // the canvas lost its picture
  std::vector<std::uint8_t> dirtyRows_;  // rows to convert in this present
  std::vector<std::uint8_t> pointerRows_;
  std::vector<std::uint8_t> convertRows_;  // converted by their changes
  struct Rect {
    int x, y, w, h;
  };
  std::vector<Rect> rects_;  // sent in this present
  CursorState lastDrawn_;    // the pointer as drawn last
};

void WebDriver::present(const GrContext& screen, const std::uint32_t* palette,
                        const CursorState& cursor) {
  if (screen.w <= 0 || screen.h <= 0 || !screen.pixels) return;
  const int w = screen.w, h = screen.h;
  const std::size_t size = static_cast<std::size_t>(w) * h;
  bool whole = !paletteValid_ || std::memcmp(paletteSeen_, palette, sizeof paletteSeen_) != 0 ||
               frame_.size() != size || wholeNext_ || lastPresentedFrame(w, h) == nullptr;
  if (whole) {
    for (int i = 0; i < 256; ++i) canvasPalette_[i] = toCanvasOrder(palette[i]);
    std::memcpy(paletteSeen_, palette, sizeof paletteSeen_);
    paletteValid_ = true;
    frame_.resize(size);
    wholeNext_ = false;
  }
  // The drawn pointer goes with the hand: not over the picture while the
  // pointer is elsewhere on the page.
  CursorState drawn = cursor;
  drawn.shown = cursor.shown && inside_;
  drawn.fg = toCanvasOrder(cursor.fg);
  drawn.bg = toCanvasOrder(cursor.bg);
  drawn.markColour = toCanvasOrder(cursor.markColour);
  // Rows the pointer covers, before and now: converted afresh.
  std::vector<std::uint8_t>& dirty = dirtyRows_;
  dirty.assign(static_cast<std::size_t>(h), whole ? 1 : 0);
  if (!whole) {
    // The layer compared the rows with the frame last shown.
    const std::uint8_t* changed = changedRows(w, h);
    if (changed) {
      std::memcpy(dirty.data(), changed, static_cast<std::size_t>(h));
    } else {
      dirty.assign(static_cast<std::size_t>(h), 1);
    }
    markPointerRows(lastDrawn_, dirty.data(), h);
    markPointerRows(drawn, dirty.data(), h);
  }
  const std::uint8_t* before = whole ? nullptr : lastPresentedFrame(w, h);
  const ColumnSpan* spans = whole ? nullptr : changedSpans(w, h);
  // Rows where the canvas's copy holds the pointer (or the mark) drawn last,
  // or will hold it now: converted whole.
  pointerRows_.assign(static_cast<std::size_t>(h), 0);
  markPointerRows(lastDrawn_, pointerRows_.data(), h);
  markPointerRows(drawn, pointerRows_.data(), h);
  // Only the pixels that changed are converted, and only the rectangles
  // around them sent, a few rows at a time: most of a frame (the panel, the
  // help pane, the animation's background) stays as it was.
  convertRows_.resize(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    convertRows_[static_cast<std::size_t>(y)] =
        before && dirty[static_cast<std::size_t>(y)] && !pointerRows_[static_cast<std::size_t>(y)]
            ? 1
            : 0;
  }
  for (int y0 = 0; y0 < h; y0 += kChunkRows) {
    const int y1 = std::min(y0 + kChunkRows, h);
    const std::size_t at = static_cast<std::size_t>(y0) * w;
    // The chunk's changed rows (but under the pointer) by their changes,
    // each between its first and last (the canvas's copy holds the rest).
    GrContext chunk;
    chunk.w = w;
    chunk.h = y1 - y0;
    chunk.pixels = screen.pixels + at;
    ColumnSpan span =
        convertChanged(chunk, before ? before + at : nullptr, canvasPalette_, frame_.data() + at, w,
                       convertRows_.data() + y0, spans ? spans + y0 : nullptr);
    int first = h, last = -1;
    for (int row = y0; row < y1; ++row) {
      if (!dirty[static_cast<std::size_t>(row)]) continue;
      if (!convertRows_[static_cast<std::size_t>(row)]) {
        GrContext line;
        line.w = w;
        line.h = 1;
        line.pixels = screen.pixels + static_cast<std::size_t>(row) * w;
        convertFrame(line, canvasPalette_, frame_.data() + static_cast<std::size_t>(row) * w, w);
        span.x1 = 0;
        span.x2 = w;
      }
      first = std::min(first, row);
      last = row;
    }
    if (!span.empty()) {
      rects_.push_back({span.x1, first, span.x2 - span.x1, last - first + 1});
    }
  }
  drawCursor(drawn, frame_.data(), w, h, w);
  lastDrawn_ = drawn;
  for (std::size_t i = 0; i < rects_.size(); ++i) {
    const Rect& r = rects_[i];
    kw_present(frame_.data(), w, h, r.x, r.y, r.w, r.h, i == 0 ? 1 : 0);
  }
  rects_.clear();
}

void WebDriver::take(const int* r) {
  const int kind = r[0];
  if (kind == kExposed) {
    wholeNext_ = true;
    requestPresent();
    return;
  }
  RawInput in;
  in.code = r[1];
  in.x = r[2];
  in.y = r[3];
  in.kbstat = r[4];
  if (kind == kText) {
    const int byte = cp437FromUnicode(static_cast<std::uint32_t>(r[1]));
    if (byte == 0) return;
    in.kind = RawInput::KeyChar;
    in.code = byte;
  } else if (kind >= RawInput::KeyChar && kind <= RawInput::Motion) {
    in.kind = static_cast<RawInput::Kind>(kind);
  } else {
    return;
  }
  pushRawInput(in);
}

void WebDriver::pump() {
  if (inputWaiting_) {
    inputWaiting_ = false;
    int records[kRecordInts * 64];
    for (;;) {
      const int n = kw_take(records, 64);
      for (int i = 0; i < n; ++i) take(records + kRecordInts * i);
      if (n < 64) break;
    }
  }
  const double now = lookClock();
  clock_.catchUp(now);
  if (holding_ && now - lastWarp_ > kHoldEndMs) {
    holding_ = false;
    kw_hold(0);
  }
  yieldIfDue(now);
}

void WebDriver::warpPointer(int x, int y) {
  kw_warp(x, y);
  lastWarp_ = emscripten_get_now();
  if (++warpsSinceOpen_ >= kHoldWarps && !holding_) {
    holding_ = true;
    kw_hold(1);
  }
}

void WebDriver::sleepMs(int ms) {
  const double now = readClock();
  const double needed = clock_.sleep(ms, now);
  if (needed <= 0) {
    yieldIfDue(now);
    return;
  }
  wait(needed);
  lastYield_ = readClock();
}

}  // namespace

Driver* makeWebDriver() {
  static WebDriver driver;
  static const bool watched = (kw_watch_main(), true);
  (void)watched;
  return &driver;
}

void webConsoleWrite(const char* bytes, std::size_t n) {
  if (n > 0) kw_console(bytes, static_cast<int>(n));
}

void webCountPoll() {
  kw_count_poll();
}

void webKeyWait(bool waiting) {
  kw_key_wait(waiting ? 1 : 0);
}

}  // namespace gr_internal
