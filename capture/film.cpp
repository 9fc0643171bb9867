// The film recorder. The pass hands frames over; the encoder takes them.
//
// Frames move through a few slots of the screen's size, allocated when the
// film starts: the present copies the screen into the held slot; the held
// frame is handed over (queued) once FILM_FRAME_MS have passed since the
// frame before it, and a newer present replaces it until then, so that the
// frame handed over at a time is the one the window showed at that time.
// The encoder writes a frame once the next one is known (its delay is the
// time between them) and only the rectangle that differs from the frame
// before. On the desktop it runs on a thread of its own and a frame finds
// no room when it lags: that frame is left out and the film keeps the
// run's pace. The browser has no threads: there it encodes in the pass and
// hands no frame over until three times the last encoding's time has
// passed, so that the recording takes at most a quarter of the time.
#include "capture/film.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

#include "capture/gif_writer.h"
#include "capture/picture.h"

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <mutex>
#include <thread>
#define KORVELANDE_FILM_THREAD 1
#endif

namespace {

constexpr int kSlots = 4;           // one held, the others on the way to the encoder
constexpr int kBudgetFactor = 3;    // browser: no hand-over for 3 x the encoding's time
constexpr int kMinLastDelayCs = 2;  // players show a shorter last frame for 0.1 s

enum class SlotState : std::uint8_t { Free, Held, Queued, Busy };

struct Frame {
  std::vector<std::uint8_t> pixels;
  std::uint32_t palette[256] = {};
  std::int64_t timeMs = 0;
};

struct Slot {
  Frame frame;
  SlotState state = SlotState::Free;
};

struct Film {
  // The pass's side.
  bool recording = false;
  bool finished = false;  // a result waits in `result`
  bool inPass = false;    // filmEncodeInPass
  int w = 0, h = 0;
  std::int64_t startMs = 0;
  std::int64_t lastHandedMs = 0;  // time of the last frame handed over
  bool anyHanded = false;
  bool noFrame = false;  // the film ended with no frame written, and nothing failed
  int held = -1;  // the slot of the frame waiting for its turn
  std::int64_t budgetUntilMs = 0;
  int dropped = 0;  // frames left out, at most one a FILM_FRAME_MS
  std::int64_t lastDropMs = 0;
  Slot slots[kSlots];
  int queue[kSlots] = {};  // slots handed over, oldest first
  int queueHead = 0, queueCount = 0;
  int busy = 0;  // slots the encoder is reading

  // The encoder's side.
  GifWriter gif;
  Frame current;  // the last frame taken, written once its delay is known
  Frame canvas;   // the frame the film's viewer shows before `current`
  bool haveCurrent = false, haveCanvas = false;
  bool ending = false;
  std::int64_t endMs = 0;

  FilmResult result;
  bool encoderHeld = false;  // filmHoldEncoderForTests
#ifdef KORVELANDE_FILM_THREAD
  std::thread worker;
  std::mutex lock;
  std::condition_variable wake;
#endif
};

Film film;

#ifdef KORVELANDE_FILM_THREAD
using Guard = std::unique_lock<std::mutex>;
Guard guard() {
  return Guard(film.lock);
}
#else
struct Guard {
  void unlock() {}
  void lock() {}
};
Guard guard() {
  return Guard{};
}
#endif

bool threaded() {
#ifdef KORVELANDE_FILM_THREAD
  return !film.inPass;
#else
  return false;
#endif
}

// Hundredths of a second since the start, rounded: delays taken as
// differences of these add up to the film's length exactly.
int centiseconds(std::int64_t timeMs) {
  return static_cast<int>((timeMs - film.startMs + 5) / 10);
}

bool sameFrame(const Frame& a, const Frame& b) {
  return std::memcmp(a.palette, b.palette, sizeof a.palette) == 0 && a.pixels == b.pixels;
}

// Writes `current`, shown until untilMs, and makes it the canvas.
void writeCurrent(std::int64_t untilMs, int minDelayCs) {
  const int delay = std::max(centiseconds(untilMs) - centiseconds(film.current.timeMs), minDelayCs);
  if (!film.gif.failed) {
    gifAddFrame(film.gif, film.current.pixels.data(), film.current.palette,
                film.haveCanvas ? film.canvas.pixels.data() : nullptr,
                film.haveCanvas ? film.canvas.palette : nullptr, delay);
  }
  std::swap(film.canvas, film.current);
  film.haveCanvas = true;
  film.haveCurrent = false;
}

// The encoder takes one frame handed over.
void take(const Frame& next) {
  if (!film.haveCurrent) {
    if (!film.haveCanvas) gifBegin(film.gif, film.w, film.h, next.palette);
  } else if (sameFrame(next, film.current)) {
    return;  // unchanged: the current frame is shown for longer
  } else {
    writeCurrent(next.timeMs, 0);
  }
  film.current.pixels = next.pixels;  // same size: no allocation
  std::memcpy(film.current.palette, next.palette, sizeof next.palette);
  film.current.timeMs = next.timeMs;
  film.haveCurrent = true;
}

// The encoder's work on the queue until it is empty (under the guard,
// released while a frame is encoded).
void drainQueue(Guard& g) {
  while (film.queueCount > 0) {
    const int s = film.queue[film.queueHead];
    film.queueHead = (film.queueHead + 1) % kSlots;
    --film.queueCount;
    film.slots[s].state = SlotState::Busy;
    ++film.busy;
    g.unlock();
    take(film.slots[s].frame);
    g.lock();
    film.slots[s].state = SlotState::Free;
    --film.busy;
  }
}

void finishGif() {
  if (film.haveCurrent) writeCurrent(film.endMs, kMinLastDelayCs);
  // The writer refuses an empty film as it refuses a failed one; the user
  // is told which it was.
  film.noFrame = film.gif.frames == 0 && !film.gif.failed;
  if (film.gif.gif != nullptr) gifEnd(film.gif);
}

#ifdef KORVELANDE_FILM_THREAD
void workerLoop() {
  Guard g = guard();
  for (;;) {
    film.wake.wait(g, [] { return (film.queueCount > 0 && !film.encoderHeld) || film.ending; });
    if (film.queueCount > 0) {
      drainQueue(g);
      continue;
    }
    break;  // ending, and every frame taken
  }
  g.unlock();
  finishGif();
}
#endif

// Whether a frame can be handed over now.
bool roomNow(std::int64_t nowMs) {
  if (threaded()) return film.queueCount + film.busy < kSlots - 1;
#ifdef __EMSCRIPTEN__
  return nowMs >= film.budgetUntilMs;
#else
  (void)nowMs;
  return true;
#endif
}

// Hands the held frame over at atMs (under the guard).
void handOver(Guard& g, std::int64_t atMs) {
  Slot& slot = film.slots[film.held];
  slot.state = SlotState::Queued;
  slot.frame.timeMs = atMs;
  film.queue[(film.queueHead + film.queueCount) % kSlots] = film.held;
  ++film.queueCount;
  film.held = -1;
  film.lastHandedMs = atMs;
  film.anyHanded = true;
  if (threaded()) {
#ifdef KORVELANDE_FILM_THREAD
    film.wake.notify_one();
#endif
    return;
  }
  const auto before = std::chrono::steady_clock::now();
  drainQueue(g);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - before)
                        .count();
  film.budgetUntilMs = GrClockMs() + kBudgetFactor * took;
}

// When the held frame's turn comes: the first frame opens the film at its
// start; the others follow the one before by FILM_FRAME_MS at least.
std::int64_t turnOfHeld(std::int64_t heldMs) {
  if (!film.anyHanded) return film.startMs;
  return std::max(heldMs, film.lastHandedMs + FILM_FRAME_MS);
}

// Hands the held frame over if its turn is before nowMs (at nowMs too when
// `atNow`) and there is room.
void offerHeld(Guard& g, std::int64_t nowMs, bool atNow) {
  if (film.held < 0) return;
  const std::int64_t turn = turnOfHeld(film.slots[film.held].frame.timeMs);
  if (turn > nowMs || (turn == nowMs && !atNow && film.anyHanded)) return;
  if (!roomNow(nowMs)) return;
  handOver(g, turn);
}

// A frame replaced while it waited for room: frames the film misses, one
// for each FILM_FRAME_MS it waits (many presents may replace it meanwhile).
void countDrop(std::int64_t nowMs) {
  if (nowMs - film.lastDropMs < FILM_FRAME_MS) return;
  ++film.dropped;
  film.lastDropMs = nowMs;
}

int freeSlot() {
  for (int i = 0; i < kSlots; ++i) {
    if (film.slots[i].state == SlotState::Free) return i;
  }
  return -1;
}

void copyInto(Frame& f, const GrContext& screen, const std::uint32_t* palette, std::int64_t nowMs) {
  std::memcpy(f.pixels.data(), screen.pixels, f.pixels.size());
  std::memcpy(f.palette, palette, sizeof f.palette);
  f.timeMs = nowMs;
}

void releaseMemory() {
  for (Slot& s : film.slots) {
    s.state = SlotState::Free;
    std::vector<std::uint8_t>().swap(s.frame.pixels);
  }
  std::vector<std::uint8_t>().swap(film.current.pixels);
  std::vector<std::uint8_t>().swap(film.canvas.pixels);
}

// The film ends at endMs: the held frame goes in if its turn comes before
// the end, the encoder finishes, and the result waits to be taken.
void endFilm(std::int64_t endMs, FilmEnd how) {
  if (!film.recording) return;
  film.recording = false;
  GrSetPresentObserver(nullptr);
  GrShowRecordingMark(false);
  {
    Guard g = guard();
    if (film.held < 0 && !film.anyHanded) {
      // Nothing was presented (a hidden window): the screen as it is.
      const GrContext* screen = GrScreenContext();
      film.held = freeSlot();
      if (film.held >= 0 && screen->w == film.w && screen->h == film.h && screen->pixels) {
        std::uint32_t palette[256];
        currentPalette(palette);
        copyInto(film.slots[film.held].frame, *screen, palette, film.startMs);
        film.slots[film.held].state = SlotState::Held;
      } else {
        film.held = -1;
      }
    }
    if (film.held >= 0) {
      const std::int64_t turn = turnOfHeld(film.slots[film.held].frame.timeMs);
      if (turn < endMs || !film.anyHanded) {
        // The encoder finishes whatever is queued: room does not matter now.
        handOver(g, turn);
      } else {
        film.slots[film.held].state = SlotState::Free;
        film.held = -1;
      }
    }
    film.ending = true;
    film.endMs = endMs;
  }
#ifdef KORVELANDE_FILM_THREAD
  if (film.worker.joinable()) {
    film.wake.notify_one();
    film.worker.join();
  } else
#endif
  {
    Guard g = guard();
    drainQueue(g);
    g.unlock();
    finishGif();
  }
  FilmResult& r = film.result;
  r = FilmResult{};
  r.why = how;
  if (film.noFrame) {
    r.end = FilmEnd::NoFrame;
  } else {
    r.end = film.gif.failed || film.gif.frames == 0 ? FilmEnd::Failed : how;
  }
  r.frames = film.gif.frames;
  r.dropped = film.dropped;
  r.durationMs = endMs - film.startMs;
  if (r.end != FilmEnd::Failed && r.end != FilmEnd::NoFrame) r.gif.swap(film.gif.bytes);
  gifAbandon(film.gif);
  releaseMemory();
  film.finished = true;
}

// Joins the encoder when the program ends with a film still recording (the
// desktop writes that film first; this only lets the thread go).
struct EncoderAtExit {
  ~EncoderAtExit() {
#ifdef KORVELANDE_FILM_THREAD
    if (film.worker.joinable()) {
      {
        Guard g = guard();
        film.ending = true;
        film.endMs = GrClockMs();
      }
      film.wake.notify_one();
      film.worker.join();
    }
#endif
  }
};
EncoderAtExit encoderAtExit;

}  // namespace

bool filmAvailable() {
  return gifWriterAvailable();
}

bool filmStart() {
  if (film.recording || !filmAvailable()) return false;
  const GrContext* screen = GrScreenContext();
  if (screen == nullptr || screen->pixels == nullptr || screen->w <= 0 || screen->h <= 0) {
    return false;
  }
  film.finished = false;
  film.result = FilmResult{};
  film.w = screen->w;
  film.h = screen->h;
  const std::size_t size = static_cast<std::size_t>(film.w) * film.h;
  try {
    for (Slot& s : film.slots) {
      s.frame.pixels.assign(size, 0);
      s.state = SlotState::Free;
    }
    film.current.pixels.assign(size, 0);
    film.canvas.pixels.assign(size, 0);
  } catch (...) {
    releaseMemory();
    return false;
  }
  film.startMs = GrClockMs();
  film.lastHandedMs = film.startMs;
  film.anyHanded = false;
  film.held = -1;
  film.budgetUntilMs = 0;
  film.dropped = 0;
  film.lastDropMs = film.startMs - FILM_FRAME_MS;
  film.queueHead = film.queueCount = film.busy = 0;
  film.haveCurrent = film.haveCanvas = false;
  film.ending = false;
  film.gif = GifWriter{};
#ifdef KORVELANDE_FILM_THREAD
  if (threaded()) {
    try {
      film.worker = std::thread(workerLoop);
    } catch (...) {
      film.inPass = true;  // no thread to be had: in the pass, then
    }
  }
#endif
  film.recording = true;
  GrSetPresentObserver(filmObservePresent);
  // The mark changes what the window shows: the next service presents, and
  // that present is the film's first frame.
  GrShowRecordingMark(true);
  return true;
}

bool filmRecording() {
  return film.recording;
}

std::int64_t filmElapsedMs() {
  return film.recording ? GrClockMs() - film.startMs : 0;
}

void filmObservePresent(const GrContext& screen, const std::uint32_t* palette) {
  if (!film.recording) return;
  const std::int64_t now = GrClockMs();
  if (screen.w != film.w || screen.h != film.h || screen.pixels == nullptr) {
    endFilm(now, FilmEnd::SizeChanged);
    return;
  }
  if (now >= film.startMs + FILM_LIMIT_MS) {
    endFilm(film.startMs + FILM_LIMIT_MS, FilmEnd::TimeLimit);
    return;
  }
  Guard g = guard();
  // The held frame was shown up to now: it goes if its turn came before.
  offerHeld(g, now, false);
  if (film.held >= 0) {
    const std::int64_t turn = turnOfHeld(film.slots[film.held].frame.timeMs);
    if (film.anyHanded && turn < now) countDrop(now);  // its turn came but no room
  } else {
    film.held = freeSlot();
    if (film.held < 0) {  // not while the room rule keeps a slot for it
      countDrop(now);
      return;
    }
    film.slots[film.held].state = SlotState::Held;
  }
  copyInto(film.slots[film.held].frame, screen, palette, now);
  offerHeld(g, now, true);
}

void filmPass() {
  if (!film.recording) return;
  const std::int64_t now = GrClockMs();
  if (now >= film.startMs + FILM_LIMIT_MS) {
    endFilm(film.startMs + FILM_LIMIT_MS, FilmEnd::TimeLimit);
    return;
  }
  Guard g = guard();
  offerHeld(g, now, false);
}

void filmStop() {
  if (!film.recording) return;
  endFilm(std::min(GrClockMs(), film.startMs + FILM_LIMIT_MS), FilmEnd::Stopped);
}

bool filmFinished() {
  return film.finished;
}

bool filmTake(FilmResult* result) {
  if (!film.finished) return false;
  film.finished = false;
  *result = std::move(film.result);
  film.result = FilmResult{};
  return true;
}

void filmEncodeInPass(bool inPass) {
  if (!film.recording) film.inPass = inPass;
}

void filmHoldEncoderForTests(bool held) {
#ifdef KORVELANDE_FILM_THREAD
  {
    Guard g = guard();
    film.encoderHeld = held;
  }
  film.wake.notify_one();
#else
  (void)held;
#endif
}
