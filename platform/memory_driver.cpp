// The memory driver: a window that exists only as a record, a virtual clock
// that sleeps advance at once, and input injected by the test.
#include "platform/memory_driver.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/driver.h"

namespace memdrv {
namespace {

// A test that waits for input it never gets would spin for ever on the
// virtual clock; past this much virtual time without the layer taking any
// input it stops with a message. Counted from the last input, not from 0:
// a run fed all along (a soak) goes on for as long as it is fed.
constexpr std::int64_t kRunawayMs = 100'000'000;

struct Pending {
  bool close = false;
  gr_internal::RawInput input;
};

// Everything the driver holds; reset as a whole by use().
struct MemState {
  std::int64_t clock = 0;
  std::int64_t lastInput = 0;  // the clock when the layer last took input
  int deskW = 1024, deskH = 768;
  bool mouse = true;
  bool showing = true;  // false: iconified (setWindowShowing)
  std::string openFailure;
  std::vector<Pending> pending;
  std::multimap<std::int64_t, std::function<void()>> actions;
  std::function<void()> idleHook;
  int hookGeneration = 0;  // counts setIdleHook calls
  bool inIdleHook = false;
  bool windowOpen = false;
  int winX = 0, winY = 0, winW = 0, winH = 0;
  std::string winTitle;
  int presents = 0;
  std::uint64_t presentsDigest = 0;   // of every present so far, in order
  std::vector<std::uint32_t> pixels;  // converted on demand from the kept frame
  std::vector<std::uint8_t> shownFrame;
  int shownW = 0, shownH = 0;
  std::uint32_t shownPalette[256] = {};
  gr_internal::CursorState shownCursor;
  bool converted = true;
  int ptrX = 0, ptrY = 0;  // the system pointer: last motion, click or warp
  // Virtual time the layer's own work takes (setServiceCost).
  int pumpCostMs = 0, warpCostMs = 0;
};

class MemoryDriver final : public gr_internal::Driver, public MemState {
 public:
  void reset(int w, int h) {
    static_cast<MemState&>(*this) = MemState{};
    deskW = w;
    deskH = h;
  }

  bool open(int w, int h, int x, int y, const char* title, std::string* reason) override {
    if (!openFailure.empty()) {
      *reason = openFailure;
      return false;
    }
    windowOpen = true;
    winX = x;
    winY = y;
    winW = w;
    winH = h;
    winTitle = title ? title : "";
    return true;
  }
  void setTitle(const char* title) override { winTitle = title ? title : ""; }
  // Keeps what a window would show - the frame, the palette and the pointer
  // at this moment - and converts it only when a test asks: the program
  // presents far more often than tests look.
  void present(const GrContext& screen, const std::uint32_t* palette,
               const gr_internal::CursorState& cursor) override {
    const std::size_t n = static_cast<std::size_t>(screen.w) * screen.h;
    shownFrame.assign(screen.pixels, screen.pixels + (screen.pixels ? n : 0));
    shownW = screen.pixels ? screen.w : 0;
    shownH = screen.pixels ? screen.h : 0;
    std::copy(palette, palette + 256, shownPalette);
    shownCursor = cursor;
    converted = false;
    ++presents;
    digestPresent();
  }

  void digestPresent() {
    std::uint64_t h = presentsDigest ^ 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
      h ^= v;
      h *= 1099511628211ull;
      h ^= h >> 29;
    };
    mix(static_cast<std::uint64_t>(shownW) << 32 | static_cast<std::uint32_t>(shownH));
    const std::size_t n = shownFrame.size();
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t v;
      std::memcpy(&v, shownFrame.data() + i, sizeof v);
      mix(v);
    }
    for (; i < n; ++i) mix(shownFrame[i]);
    for (const std::uint32_t c : shownPalette) mix(c);
    mix(shownCursor.shown ? 1u + (static_cast<std::uint64_t>(shownCursor.x) << 8) +
                                (static_cast<std::uint64_t>(shownCursor.y) << 32)
                          : 0u);
    // Mixed in only when shown, so that runs without it keep their digests.
    if (shownCursor.mark) mix(0x6D61726Bu);
    presentsDigest = h;
  }

  const std::vector<std::uint32_t>& presentedPixels() {
    if (!converted) {
      pixels.assign(static_cast<std::size_t>(shownW) * shownH, 0);
      if (shownW > 0 && shownH > 0) {
        GrContext frame;
        frame.w = shownW;
        frame.h = shownH;
        frame.pixels = shownFrame.data();
        gr_internal::convertFrame(frame, shownPalette, pixels.data(), shownW);
        gr_internal::drawCursor(shownCursor, pixels.data(), shownW, shownH, shownW);
      }
      converted = true;
    }
    return pixels;
  }
  void pump() override {
    if (pumpCostMs > 0) advanceTo(clock + pumpCostMs);
    runDueActions(clock);
    if (pending.empty() && !gr_internal::inputPending()) callIdleHook();
    std::vector<Pending> batch;
    batch.swap(pending);
    if (!batch.empty()) lastInput = clock;
    for (const Pending& p : batch) {
      if (p.close) {
        gr_internal::closeBoxClicked();
      } else {
        gr_internal::pushRawInput(p.input);
      }
    }
  }
  void warpPointer(int x, int y) override {
    ptrX = x;
    ptrY = y;
    if (warpCostMs > 0) advanceTo(clock + warpCostMs);
  }
  void desktopSize(int* w, int* h) override {
    *w = deskW;
    *h = deskH;
  }
  std::int64_t nowMs() override { return clock; }
  void sleepMs(int ms) override {
    advanceTo(clock + (ms > 0 ? ms : 0));
    callIdleHook();
  }
  int refreshIntervalMs() override { return 16; }
  bool hasMouse() override { return mouse; }
  bool showing() override { return MemState::showing; }

  // Moves the clock to t, running every action that falls due on the way at
  // its own time.
  void advanceTo(std::int64_t t) {
    runDueActions(t);
    if (t > clock) clock = t;
    if (clock - lastInput > kRunawayMs) {
      std::fprintf(stderr,
                   "memdrv: %lld ms of virtual time passed without any input; is the test "
                   "waiting for input it never gets?\n",
                   static_cast<long long>(kRunawayMs));
      std::abort();
    }
  }
  void runDueActions(std::int64_t upTo) {
    while (!actions.empty() && actions.begin()->first <= upTo) {
      auto it = actions.begin();
      if (it->first > clock) clock = it->first;
      std::function<void()> action = std::move(it->second);
      actions.erase(it);
      action();
    }
  }
  void callIdleHook() {
    if (!idleHook || inIdleHook) return;
    // The hook may replace or clear itself while it runs.
    inIdleHook = true;
    const int generation = hookGeneration;
    std::function<void()> hook = std::move(idleHook);
    hook();
    if (hookGeneration == generation) idleHook = std::move(hook);
    inIdleHook = false;
  }
  void add(gr_internal::RawInput::Kind kind, int code, int x, int y, int kbstat) {
    Pending p;
    p.input.kind = kind;
    p.input.code = code;
    p.input.x = x;
    p.input.y = y;
    p.input.kbstat = kbstat;
    pending.push_back(p);
  }
};

MemoryDriver& drv() {
  static MemoryDriver d;
  return d;
}

}  // namespace

void use(int desktopW, int desktopH) {
  drv().reset(desktopW, desktopH);
  gr_internal::setDriver(&drv());
}
void setDesktopSize(int w, int h) {
  drv().deskW = w;
  drv().deskH = h;
}
void setMousePresent(bool present) {
  drv().mouse = present;
}
void setWindowShowing(bool showing) {
  // A window shown again has lost its picture, as a real one would.
  if (showing && !drv().MemState::showing) gr_internal::requestPresent();
  drv().MemState::showing = showing;
}
void setOpenFailure(const char* reason) {
  drv().openFailure = reason ? reason : "";
}

std::int64_t now() {
  return drv().clock;
}
void advance(std::int64_t ms) {
  drv().advanceTo(drv().clock + (ms > 0 ? ms : 0));
}

void keyChar(int byte, int kbstat) {
  drv().add(gr_internal::RawInput::KeyChar, byte, drv().ptrX, drv().ptrY, kbstat);
}
void keyScan(int scan, int kbstat) {
  drv().add(gr_internal::RawInput::KeyScan, scan, drv().ptrX, drv().ptrY, kbstat);
}
void key(int code) {
  if (code < 256) {
    keyChar(code);
    return;
  }
  // Find the key and modifiers that deliver this code.
  static const int kMods[] = {0, GR_KB_SHIFT, GR_KB_CTRL, GR_KB_ALT};
  for (int mods : kMods) {
    for (int scan = 0; scan < 256; ++scan) {
      if (gr_internal::extendedKeyCode(scan, mods) == code) {
        keyScan(scan, mods);
        return;
      }
    }
  }
  keyScan(code - 256);  // a code no key gives: delivers nothing, as a window would
}
void text(const char* s) {
  for (; s && *s; ++s) keyChar(static_cast<unsigned char>(*s));
}
void buttonDown(int button, int x, int y) {
  drv().ptrX = x;
  drv().ptrY = y;
  drv().add(gr_internal::RawInput::ButtonDown, button, x, y, 0);
}
void buttonUp(int button, int x, int y) {
  drv().ptrX = x;
  drv().ptrY = y;
  drv().add(gr_internal::RawInput::ButtonUp, button, x, y, 0);
}
void click(int button, int x, int y) {
  buttonDown(button, x, y);
  buttonUp(button, x, y);
}
void wheel(int notches) {
  const int step = notches > 0 ? 1 : -1;
  for (int i = 0; i != notches; i += step) {
    drv().add(gr_internal::RawInput::Wheel, step, drv().ptrX, drv().ptrY, 0);
  }
}
void motion(int x, int y) {
  drv().ptrX = x;
  drv().ptrY = y;
  drv().add(gr_internal::RawInput::Motion, 0, x, y, 0);
}
void closeBox() {
  Pending p;
  p.close = true;
  drv().pending.push_back(p);
}

void at(std::int64_t timeMs, std::function<void()> action) {
  drv().actions.emplace(timeMs, std::move(action));
}
void setIdleHook(std::function<void()> hook) {
  drv().idleHook = std::move(hook);
  ++drv().hookGeneration;
}
void setServiceCost(int pumpMs, int warpMs) {
  drv().pumpCostMs = std::max(pumpMs, 0);
  drv().warpCostMs = std::max(warpMs, 0);
}

bool windowOpen() {
  return drv().windowOpen;
}
int windowX() {
  return drv().winX;
}
int windowY() {
  return drv().winY;
}
int windowW() {
  return drv().winW;
}
int windowH() {
  return drv().winH;
}
std::string title() {
  return drv().winTitle;
}
int presentCount() {
  return drv().presents;
}
std::uint64_t presentsDigest() {
  return drv().presentsDigest;
}
const std::vector<std::uint32_t>& presented() {
  return drv().presentedPixels();
}
int pointerX() {
  return drv().ptrX;
}
int pointerY() {
  return drv().ptrY;
}

}  // namespace memdrv
