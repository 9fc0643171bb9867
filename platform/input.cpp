// Keyboard and mouse input: the raw queue filled by the driver, its
// conversion into GrMouseEvent records, the event queue, the pointer state,
// the blocking key read and the close box.
//
// Everything runs on the main thread: drivers hand their input over from
// pump(), which the layer calls inside its polls, sleeps and blocking reads.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/driver.h"
#include "platform/state.h"
#ifdef __EMSCRIPTEN__
#include "platform/web_driver.h"
#endif

namespace gr_internal {
namespace {

constexpr int kMaxQueue = 256;
constexpr int kDefaultQueue = 128;

// A fixed ring: when full, a new entry pushes out the oldest one.
template <typename T>
struct Ring {
  T items[kMaxQueue];
  int head = 0;  // index of the oldest entry
  int count = 0;
  int capacity = kDefaultQueue;

  bool full() const { return count == capacity; }
  bool empty() const { return count == 0; }
  T& front() { return items[head]; }
  void popFront() {
    head = (head + 1) % kMaxQueue;
    --count;
  }
  void pushBack(const T& v) {
    items[(head + count) % kMaxQueue] = v;
    ++count;
  }
  void clear() { head = count = 0; }
};

struct InputState {
  Ring<RawInput> raw;
  Ring<GrMouseEvent> events;
  bool initialised = false;  // GrMouseInitN done since the last GrMouseUnInit
  bool displayed = false;    // GrMouseDisplayCursor
  bool inside = false;       // the system pointer is over the client area
  int drawX = 0, drawY = 0;  // where the drawn pointer is: it follows the
                             // system pointer at once, not at the next poll
  bool moved = false;        // the pointer moved since the last reported event
  int x = 0, y = 0;          // current pointer position
  int buttons = 0;           // GR_M_LEFT | ... held now, wheel bits included
  int kbstat = 0;            // modifiers of the last input
  std::int64_t lastEventMs = 0;
  int limX1 = 0, limY1 = 0, limX2 = 0, limY2 = 0;
  GrColor fg = 15, bg = 0;  // pointer colours, palette cells
  int pendingLow = -1;      // second byte of an extended key for getch
  bool closeArmed = false;
  bool closeRequested = false;
};

InputState& in() {
  static InputState s;
  return s;
}

// Extended keys: scan code -> the code with no modifier, Shift, Ctrl, Alt
// (PC BIOS numbering, 0 where the combination gives nothing). Shift with a
// cursor key gives 0x100 + (0x80 | scan), which matches no command.
struct ScanCodes {
  std::uint8_t scan;
  std::uint16_t plain, shift, ctrl, alt;
};

constexpr ScanCodes kScanTable[] = {
    {0x3B, 0x13B, 0x154, 0x15E, 0x168},  // F1
    {0x3C, 0x13C, 0x155, 0x15F, 0x169},  // F2
    {0x3D, 0x13D, 0x156, 0x160, 0x16A},  // F3
    {0x3E, 0x13E, 0x157, 0x161, 0x16B},  // F4
    {0x3F, 0x13F, 0x158, 0x162, 0x16C},  // F5
    {0x40, 0x140, 0x159, 0x163, 0x16D},  // F6
    {0x41, 0x141, 0x15A, 0x164, 0x16E},  // F7
    {0x42, 0x142, 0x15B, 0x165, 0x16F},  // F8
    {0x43, 0x143, 0x15C, 0x166, 0x170},  // F9
    {0x44, 0x144, 0x15D, 0x167, 0x171},  // F10
    {0x57, 0x185, 0x187, 0x189, 0x18B},  // F11
    {0x58, 0x186, 0x188, 0x18A, 0x18C},  // F12
    {0x47, 0x147, 0x1C7, 0x177, 0x197},  // Home
    {0x48, 0x148, 0x1C8, 0x18D, 0x198},  // Up
    {0x49, 0x149, 0x1C9, 0x184, 0x199},  // Page Up
    {0x4B, 0x14B, 0x1CB, 0x173, 0x19B},  // Left
    {0x4D, 0x14D, 0x1CD, 0x174, 0x19D},  // Right
    {0x4F, 0x14F, 0x1CF, 0x175, 0x19F},  // End
    {0x50, 0x150, 0x1D0, 0x191, 0x1A0},  // Down
    {0x51, 0x151, 0x1D1, 0x176, 0x1A1},  // Page Down
    {0x52, 0x152, 0x1D2, 0x192, 0x1A2},  // Insert
    {0x53, 0x153, 0, 0x193, 0x1A3},      // Delete: nothing with Shift
};

// Scan codes of letters and digits, which give a key only with Alt.
bool isAltLetterScan(int scan) {
  return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
         (scan >= 0x2C && scan <= 0x32);
}
// Digits 1..9, 0.
bool isDigitScan(int scan) {
  return scan >= 0x02 && scan <= 0x0B;
}

std::int64_t nowMs() {
  return driver().nowMs();
}

bool overClient(int x, int y) {
  const GrContext& s = layer().screen;
  return x >= 0 && y >= 0 && x < s.w && y < s.h;
}

void pushEvent(const GrMouseEvent& ev) {
  InputState& s = in();
  if (s.events.full()) s.events.popFront();
  s.events.pushBack(ev);
}

// An event record with the current pointer state, dtime measured now.
GrMouseEvent makeEvent(int flags) {
  InputState& s = in();
  GrMouseEvent ev;
  const std::int64_t now = nowMs();
  ev.flags = flags;
  ev.x = s.x;
  ev.y = s.y;
  ev.buttons = s.buttons;
  ev.kbstat = s.kbstat;
  ev.dtime = static_cast<long>(now - s.lastEventMs);
  s.lastEventMs = now;
  return ev;
}

int buttonBit(int code) {
  switch (code) {
    case 1:
      return GR_M_LEFT;
    case 2:
      return GR_M_RIGHT;
    case 3:
      return GR_M_MIDDLE;
    default:
      return 0;
  }
}

// Moves the pointer to (x, y) when that point is over the window; returns
// whether it is.
bool trackPointer(int x, int y) {
  InputState& s = in();
  if (!overClient(x, y)) return false;
  if (x != s.x || y != s.y) {
    s.x = x;
    s.y = y;
    s.moved = true;
  }
  return true;
}

// Applies one raw input to the pointer and button state; with emit, also
// queues the events it stands for. Without emit (input lost to a full queue
// or to a queue reset) the state still follows, so that a release that was
// lost never leaves a button held for ever.
void apply(const RawInput& r, bool emit) {
  InputState& s = in();
  s.kbstat = r.kbstat;
  switch (r.kind) {
    case RawInput::KeyChar: {
      if (!emit || r.code < 1 || r.code > 255) return;
      GrMouseEvent ev = makeEvent(GR_M_KEYPRESS | (s.moved ? GR_M_MOTION : 0));
      ev.key = r.code;
      ev.buttons = 0;
      pushEvent(ev);
      return;
    }
    case RawInput::KeyScan: {
      const int code = extendedKeyCode(r.code, r.kbstat);
      if (!emit || code == 0) return;
      GrMouseEvent ev = makeEvent(GR_M_KEYPRESS | (s.moved ? GR_M_MOTION : 0));
      ev.key = code;
      ev.buttons = 0;
      pushEvent(ev);
      return;
    }
    case RawInput::ButtonDown:
    case RawInput::ButtonUp: {
      const int bit = buttonBit(r.code);
      if (bit == 0 || !trackPointer(r.x, r.y)) return;
      const bool down = r.kind == RawInput::ButtonDown;
      const bool held = (s.buttons & bit) != 0;
      if (down == held) return;  // DOWN only when not held, UP only when held
      if (down) {
        s.buttons |= bit;
      } else {
        s.buttons &= ~bit;
      }
      if (!emit) return;
      int flag = 0;
      if (bit == GR_M_LEFT) flag = down ? GR_M_LEFT_DOWN : GR_M_LEFT_UP;
      if (bit == GR_M_RIGHT) flag = down ? GR_M_RIGHT_DOWN : GR_M_RIGHT_UP;
      if (bit == GR_M_MIDDLE) flag = down ? GR_M_MIDDLE_DOWN : GR_M_MIDDLE_UP;
      pushEvent(makeEvent(flag | (s.moved ? GR_M_MOTION : 0)));
      s.moved = false;
      return;
    }
    case RawInput::Wheel: {
      if (!emit || r.code == 0) return;
      const bool forward = r.code > 0;
      const int bit = forward ? GR_M_P4 : GR_M_P5;
      s.buttons |= bit;
      pushEvent(makeEvent((forward ? GR_M_P4_DOWN : GR_M_P5_DOWN) | (s.moved ? GR_M_MOTION : 0)));
      s.moved = false;
      s.buttons &= ~bit;
      pushEvent(makeEvent(forward ? GR_M_P4_UP : GR_M_P5_UP));
      return;
    }
    case RawInput::Motion:
      trackPointer(r.x, r.y);
      return;
  }
}

void convertRaw() {
  InputState& s = in();
  while (!s.raw.empty()) {
    const RawInput r = s.raw.front();
    s.raw.popFront();
    apply(r, true);
  }
}

void dropRaw() {
  InputState& s = in();
  while (!s.raw.empty()) {
    apply(s.raw.front(), false);
    s.raw.popFront();
  }
}

void clampToScreen(int* x, int* y) {
  const GrContext& sc = layer().screen;
  *x = std::clamp(*x, 0, std::max(sc.w - 1, 0));
  *y = std::clamp(*y, 0, std::max(sc.h - 1, 0));
}

std::uint32_t paletteColour(GrColor c) {
  return layer().palette[c & GR_COLOR_MASK];
}

}  // namespace

void pushRawInput(const RawInput& r) {
  InputState& s = in();
  if (r.kind == RawInput::Motion || r.kind == RawInput::ButtonDown ||
      r.kind == RawInput::ButtonUp) {
    s.inside = overClient(r.x, r.y);
    if (s.inside) {
      s.drawX = r.x;
      s.drawY = r.y;
    }
  }
  if (s.raw.full()) {
    apply(s.raw.front(), false);
    s.raw.popFront();
  }
  s.raw.pushBack(r);
}

void closeBoxClicked() {
  InputState& s = in();
  if (!s.closeArmed) {
    // Before the program asks for close requests, the close box ends the
    // process at once, without clean-up.
    std::fflush(nullptr);
    _exit(1);
  }
  s.closeRequested = true;
}

bool inputPending() {
  return !in().raw.empty() || !in().events.empty();
}

int extendedKeyCode(int scan, int kbstat) {
  const bool alt = (kbstat & GR_KB_ALT) != 0;
  const bool ctrl = (kbstat & GR_KB_CTRL) != 0;
  const bool shift = (kbstat & GR_KB_SHIFT) != 0;
  for (const ScanCodes& k : kScanTable) {
    if (k.scan != scan) continue;
    if (alt) return k.alt;
    if (ctrl) return k.ctrl;
    if (shift) return k.shift;
    return k.plain;
  }
  if (alt && isAltLetterScan(scan)) return 0x100 + scan;
  if (alt && isDigitScan(scan)) return 0x100 + 0x76 + scan;  // Alt+1 0x178 .. Alt+0 0x181
  return 0;
}

CursorState cursorState() {
  const InputState& s = in();
  CursorState c;
  c.shown = s.initialised && s.displayed && s.inside && layer().modeSet;
  c.x = s.drawX;
  c.y = s.drawY;
  c.fg = paletteColour(s.fg);
  c.bg = paletteColour(s.bg);
  return c;
}

}  // namespace gr_internal

using gr_internal::in;

int GrMouseDetect() {
  return gr_internal::driver().hasMouse() ? 1 : 0;
}

void GrMouseInitN(int queueSize) {
  auto& s = in();
  const int size = std::clamp(queueSize, 4, gr_internal::kMaxQueue);
  // Whatever arrived before the set-up is lost, but the buttons' state
  // follows it.
  gr_internal::dropRaw();
  s.raw.capacity = size;
  s.events.clear();
  s.events.capacity = size;
  s.initialised = true;
  s.moved = false;
  s.lastEventMs = gr_internal::nowMs();
  const GrContext& sc = gr_internal::layer().screen;
  s.limX1 = 0;
  s.limY1 = 0;
  s.limX2 = std::max(sc.w - 1, 0);
  s.limY2 = std::max(sc.h - 1, 0);
  if (GrMouseDetect() && sc.w > 0 && sc.h > 0) {
    s.x = s.drawX = sc.w / 2;
    s.y = s.drawY = sc.h / 2;
    s.inside = true;
    gr_internal::driver().warpPointer(s.x, s.y);
  }
}

void GrMouseUnInit() {
  in().initialised = false;
  in().displayed = false;
}

void GrMouseSetCursorMode(int, ...) {}  // only the normal arrow exists

void GrMouseSetColors(GrColor fg, GrColor bg) {
  in().fg = fg;
  in().bg = bg;
}

void GrMouseDisplayCursor() {
  in().displayed = true;
}
void GrMouseEraseCursor() {
  in().displayed = false;
}

void GrMouseSetLimits(int x1, int y1, int x2, int y2) {
  auto& s = in();
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  gr_internal::clampToScreen(&x1, &y1);
  gr_internal::clampToScreen(&x2, &y2);
  s.limX1 = x1;
  s.limY1 = y1;
  s.limX2 = x2;
  s.limY2 = y2;
}

void GrMouseGetLimits(int* x1, int* y1, int* x2, int* y2) {
  const auto& s = in();
  *x1 = s.limX1;
  *y1 = s.limY1;
  *x2 = s.limX2;
  *y2 = s.limY2;
}

void GrMouseWarp(int x, int y) {
  auto& s = in();
  s.x = std::clamp(x, s.limX1, s.limX2);
  s.y = std::clamp(y, s.limY1, s.limY2);
  // The system pointer is now over the window; its own motion report (if the
  // window system sends one) lands on the same point and marks no move.
  s.drawX = s.x;
  s.drawY = s.y;
  s.inside = gr_internal::overClient(s.x, s.y);
  gr_internal::driver().warpPointer(s.x, s.y);
}

void GrMouseGetEventT(int mask, GrMouseEvent* ev, long timeout) {
  auto& s = in();
#ifdef __EMSCRIPTEN__
  gr_internal::webCountPoll();  // the page's status object counts the polls
#endif
  if (!s.initialised) GrMouseInitN(gr_internal::kDefaultQueue);
  for (;;) {
    gr_internal::serviceWindow();
    gr_internal::convertRaw();
    while (!s.events.empty()) {
      const GrMouseEvent e = s.events.front();
      s.events.popFront();
      if (e.flags & mask) {
        *ev = e;
        return;
      }
    }
    if (timeout == 0 || (s.moved && (mask & GR_M_MOTION))) {
      GrMouseEvent st;
      st.flags = s.moved ? GR_M_MOTION : 0;
      st.x = s.x;
      st.y = s.y;
      st.buttons = s.buttons;
      st.key = 0;
      st.kbstat = s.kbstat;
      if (s.moved) {
        const std::int64_t now = gr_internal::nowMs();
        st.dtime = static_cast<long>(now - s.lastEventMs);
        s.lastEventMs = now;
      } else {
        st.dtime = -1;
      }
      s.moved = false;
      *ev = st;
      return;
    }
    GrSleep(10);
    if (timeout > 0) timeout = std::max(0L, timeout - 10);
  }
}

int getch() {
  auto& s = in();
  if (s.pendingLow >= 0) {
    const int low = s.pendingLow;
    s.pendingLow = -1;
    return low;
  }
  GrMouseEvent ev;
#ifdef __EMSCRIPTEN__
  gr_internal::webKeyWait(true);  // the page shows which of its buttons answer
#endif
  GrMouseGetEventT(GR_M_KEYPRESS, &ev, -1);
#ifdef __EMSCRIPTEN__
  gr_internal::webKeyWait(false);
#endif
  if (ev.key >= 256) {
    s.pendingLow = ev.key & 0xFF;
    return 0;
  }
  return ev.key;
}

int GrCloseRequested() {
  auto& s = in();
  s.closeArmed = true;
  return s.closeRequested ? GrKey_Escape : 0;
}
