/*
 * Plays a random but repeatable user against the program and checks its state. User::start
 * connects the console capture and the idle hook and runs the opening demo; gesture then injects
 * input through the memory driver and runs passes over it. When a key opens a loop of its own
 * inside a pass, that pass cannot return to gesture, so idleHook supplies the input from within,
 * using the budget gesture has set. The feeding flag is raised while this code itself makes input.
 * The functions at the end reduce state, screen and presents to numbers that runs can be compared
 * by.
 */
#include "tests/support/random_user.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/console_capture.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/help.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"

namespace rnduser {

// Keys of the editor's states and a few it must ignore.
const int EDITOR_KEYS[] = {'e',          'y',
                           'p',          'P',
                           's',          'c',
                           'Y',          'X',
                           'o',          '&',
                           'h',          'H',
                           'd',          'D',
                           'x',          'k',
                           'f',          '*',
                           GrKey_Left,   GrKey_Right,
                           GrKey_PageUp, GrKey_PageDown,
                           GrKey_Escape, GrKey_F5,
                           GrKey_Up};
const int EDITOR_KEY_COUNT = sizeof EDITOR_KEYS / sizeof EDITOR_KEYS[0];

// Makes one random input for the wave editor. The point is drawn first even if a key or the wheel
// is chosen afterwards. Of ten equally likely kinds, four aim at a box with 2 points of margin,
// three at the area sim.W by sim.H, two at the whole window and one up to 300 points beyond it.
void editorEvent(std::mt19937& rng) {
  const auto uniform = [&rng](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
  };
  // Mostly on the editor's boxes or the grid, sometimes anywhere on the
  // window, sometimes off it.
  int x, y;
  const int kind = uniform(0, 9);
  if (kind < 4) {
    const int box = uniform(EDITOR_PANEL_BOX + 1, LAST_EDITOR_BOX);
    const BoxCorner o = BoxOrigin(box);
    x = o.x + uniform(-2, keyBoxes[box].w + 2);
    y = o.y + uniform(-2, keyBoxes[box].h + 2);
  } else if (kind < 7) {
    x = uniform(0, sim.W - 1);
    y = uniform(0, sim.H - 1);
  } else if (kind < 9) {
    x = uniform(0, modeWidth[sim.gmode] - 1);
    y = uniform(0, modeHeight[sim.gmode] - 1);
  } else {
    x = uniform(-300, modeWidth[sim.gmode] + 300);
    y = uniform(-300, modeHeight[sim.gmode] + 300);
  }
  // Eleven equal chances: three for a key, two each for press, release and motion, one each for
  // click and wheel. Presses and releases are drawn independently, so the editor also meets
  // unpaired ones.
  switch (uniform(0, 10)) {
    case 0:
    case 1:
    case 2:
      memdrv::key(EDITOR_KEYS[uniform(0, EDITOR_KEY_COUNT - 1)]);
      break;
    case 3:
    case 4:
      memdrv::buttonDown(1, x, y);
      break;
    case 5:
    case 6:
      memdrv::buttonUp(1, x, y);
      break;
    case 7:
      memdrv::click(uniform(1, 2), x, y);
      break;
    case 8:
      memdrv::wheel(uniform(0, 1) ? 1 : -1);
      break;
    default:
      memdrv::motion(x, y);
      break;
  }
}

// True while a Feeding guard exists, that is, while input comes from this code.
bool feeding = false;
// Set by gesture before the passes that may enter a loop of their own, and kept until the next
// gesture starts, so afterPass can read it.
bool modal = false;

namespace {

// Every key the main loop knows, plus a few it ignores.
constexpr int KEYS[] = {'W',      'w',      'D',         'd',          'c',          'C',
                        'u',      'z',      'g',         GrKey_Up,     GrKey_Down,   'V',
                        'v',      'o',      'p',         'P',          'i',          'k',
                        'K',      'h',      GrKey_Right, GrKey_Left,   '0',          '1',
                        '2',      '3',      '4',         '5',          '6',          '7',
                        '8',      '9',      'a',         'b',          '>',          '<',
                        '&',      '+',      '-',         'r',          'R',          'm',
                        'M',      's',      'S',         GrKey_F1,     GrKey_F2,     GrKey_F3,
                        GrKey_F4, GrKey_F5, GrKey_F6,    'F',          'T',          '=',
                        '/',      'f',      '*',         GrKey_Escape, GrKey_PageUp, GrKey_PageDown,
                        'x',      'q',      GrKey_F12,   GrKey_Home};
constexpr int KEY_COUNT = sizeof KEYS / sizeof KEYS[0];

// Bytes a user might type at the console dialog.
constexpr char DIALOG_BYTES[] = "0123456789.-+eE oOnN\b\b\r\r\r\rxz,";
// Leaves out the string's terminating zero, which must not be typed.
constexpr int DIALOG_BYTE_COUNT = sizeof DIALOG_BYTES - 1;

// Answers to "Exit ? (y/n)" that keep the program running.
constexpr int EXIT_ANSWERS[] = {'n', 'N', 'x', ' ', GrKey_Return, '1'};

// Never an event bit: set in the event record before a pass, it tells the
// idle hook that the main loop has not polled yet in this pass.
constexpr int NOT_POLLED_YET = 0x40000000;
constexpr int LAST_BOX = 62;

// The hook is a plain function without an argument, so it finds its user here. Only the user that
// called start last is served.
User* current = nullptr;
bool inPass = false;
bool editorFed = false;

// Sets the flag for the length of a scope. It does not count, so a nested guard would clear the
// flag for the outer one too.
struct Feeding {
  Feeding() { feeding = true; }
  ~Feeding() { feeding = false; }
};

// Feeds whichever modal loop the key being dispatched has opened; the main
// loop's own sleeps and polls get nothing.
void idleHook() {
  User* u = current;
  if (u == nullptr || !inPass || (inputEvent.flags & NOT_POLLED_YET)) return;
  Feeding f;
  // The key dispatched last tells which loop is waiting: 'f' the editor, '*' the console dialog,
  // Escape the exit question.
  const int key = lastDispatchedKey();
  if (key == 'f') {
    editorFed = true;
    // Each idle call uses up budget, but only about one in three sends an event, so the editor
    // also gets idle time between inputs.
    if (u->feedBudget > 0) {
      --u->feedBudget;
      if (u->below(3) == 0) editorEvent(u->rng);
      return;
    }
    // Leave: Escape ends a drawing, acts as ok in the panel and finishes
    // after ok; a press and release ends an x curve.
    const int step = ++u->closing % 5;
    if (step == 0) {
      memdrv::key(GrKey_Escape);
    } else if (step == 2) {
      memdrv::buttonDown(1, memdrv::pointerX(), memdrv::pointerY());
    } else if (step == 3) {
      memdrv::buttonUp(1, memdrv::pointerX(), memdrv::pointerY());
    }
  } else if (key == '*') {
    if (u->console.empty()) return;  // still switching modes
    if (u->feedBudget > 0) {
      --u->feedBudget;
      memdrv::keyChar(static_cast<unsigned char>(DIALOG_BYTES[u->below(DIALOG_BYTE_COUNT)]));
    } else {
      memdrv::keyChar('\r');
    }
  } else if (key == GrKey_Escape) {
    memdrv::key(EXIT_ANSWERS[u->below(sizeof EXIT_ANSWERS / sizeof EXIT_ANSWERS[0])]);
  }
}

struct Point {
  int x, y;
};

// A point on or just around one of the boxes, else anywhere in the window.
Point somewhere(User& u) {
  // At least 1, so that below() is given a positive bound and clamp a valid range even without a
  // window.
  const int w = std::max(memdrv::windowW(), 1), h = std::max(memdrv::windowH(), 1);
  if (u.below(3) != 0) {
    const int i = u.below(std::min(sim.boxLimit, LAST_BOX) + 1);
    // The offset runs from -1 to the width plus 1, just over each edge: for a width of 20,
    // below(23) gives 0 to 22, hence -1 to 21. Clamping then keeps the point inside the window.
    const BoxCorner o = BoxOrigin(i);
    return {std::clamp(o.x - 1 + u.below(keyBoxes[i].w + 3), 0, w - 1),
            std::clamp(o.y - 1 + u.below(keyBoxes[i].h + 3), 0, h - 1)};
  }
  return {u.below(w), u.below(h)};
}

}  // namespace

User::User(std::uint32_t seed) : rng(seed) {}

// Must come before the first pass or gesture. The capture and the hook keep pointers to this
// object, so it has to stay alive and in place while the program runs. Returns early if the
// program ends during the demo.
void User::start() {
  current = this;
  console.reserve(1 << 16);
  gr_console::captureInto(&console);
  gr_console::forceUtf8(true);
  memdrv::setIdleHook(idleHook);
  startUp();
  while (sim.demoIndex < DEMO_STEPS) {
    if (!pass()) return;
  }
}

// Runs one pass of the main loop with the hook enabled. inPass is true only around mainLoopPass,
// so idle calls made while input is injected or events are drained feed nothing. Returns false
// once the program has ended; afterPass is called even then.
bool User::pass() {
  inputEvent.flags |= NOT_POLLED_YET;
  editorFed = false;
  closing = 0;
  inPass = true;
  const bool running = mainLoopPass();
  inPass = false;
  if (editorFed) {
    ++stats.editorRuns;
    // What the editor left unread is not meant for the animation.
    Feeding f;
    // Polls at least once, since the flags still describe an older event, and stops when an event
    // carries nothing beyond motion.
    do {
      GrMouseGetEventT(GR_M_EVENT, &inputEvent, 0);
    } while (inputEvent.flags & ~GR_M_MOTION);
  }
  if (!console.empty()) {
    ++stats.dialogRuns;
    // Emptying it matters for the next dialog too: idleHook takes an empty console as a sign that
    // the prompt has not appeared yet.
    console.clear();
  }
  ++stats.passes;
  if (afterPass) afterPass(*this);
  return running;
}

// Injects one gesture and runs the passes that take it in. Returns false once the program has
// ended; step then does nothing, so the cases need no checks of their own.
bool User::gesture() {
  ++stats.gestures;
  modal = false;
  // Usually fewer than 40 idle calls, but in one of four gestures up to 399, so that long editor
  // and dialog sessions occur as well.
  feedBudget = below(4) == 0 ? below(400) : below(40);
  bool running = true;
  auto step = [&] { running = running && pass(); };
  auto inject = [&](auto&& f) {
    Feeding fd;
    f();
  };
  switch (below(12)) {
    case 0:
    case 1:
    case 2:
    case 3: {
      int key = KEYS[below(KEY_COUNT)];
      if (key == 'W' && sim.dly >= 3) key = 'w';  // keeps virtual time short
      if (key == GrKey_Escape) ++stats.exitQuestions;
      if (key >= GrKey_F1 && key <= GrKey_F6) ++stats.modeSwitches;
      modal = key == 'f' || key == '*' || (key >= GrKey_F1 && key <= GrKey_F6);
      inject([&] { memdrv::key(key); });
      step();
      break;
    }
    case 4:
    case 5: {  // click, held a while: auto-repeat
      const Point p = somewhere(*this);
      modal = true;
      inject([&] { memdrv::buttonDown(1, p.x, p.y); });
      step();
      for (int n = below(4); n > 0 && running; --n) {
        // A long hold moves the clock by 300 to 699 ms, a short one by at most 39 ms;
        // longHoldOneIn sets how rare the long ones are.
        const bool repeats = below(longHoldOneIn) == 0;
        inject([&] { memdrv::advance(repeats ? 300 + below(400) : below(40)); });
        step();
      }
      inject([&] { memdrv::buttonUp(1, p.x, p.y); });
      step();
      break;
    }
    case 6: {  // drag
      const Point a = somewhere(*this), b = somewhere(*this);
      modal = true;
      inject([&] { memdrv::buttonDown(1, a.x, a.y); });
      step();
      inject([&] { memdrv::motion(b.x, b.y); });
      step();
      inject([&] { memdrv::buttonUp(1, b.x, b.y); });
      step();
      break;
    }
    case 7: {  // right click: marks a wave, or starts the twins' return
      const Point p = somewhere(*this);
      inject([&] { memdrv::click(2, p.x, p.y); });
      step();
      step();
      break;
    }
    case 8:
      inject([&] { memdrv::wheel(below(2) ? 1 : -1); });
      step();
      step();
      break;
    case 9: {  // a press released outside the window, then one inside
      const Point a = somewhere(*this), b = somewhere(*this);
      modal = true;
      const int out = memdrv::windowW() + 5;
      // All three events are queued before a pass runs, so the passes that follow work through
      // them one after another.
      inject([&] {
        memdrv::buttonDown(1, a.x, a.y);
        memdrv::motion(out, a.y);
        memdrv::buttonUp(1, out, a.y);
      });
      step();
      step();
      step();
      inject([&] { memdrv::click(1, b.x, b.y); });
      step();
      step();
      break;
    }
    case 10:
      // One gesture in 12 comes here and one of 400 of those goes on, about one in 4800, because
      // it costs 520 passes. The 260 presses each way exceed the 250 that checkInvariants allows
      // as the highest delay.
      if (below(400) == 0) {  // the delay to its ceiling and back: the slow pacing
        for (int n = 0; n < 260 && running; ++n) {
          inject([] { memdrv::key('W'); });
          step();
        }
        for (int n = 0; n < 260 && running; ++n) {
          inject([] { memdrv::key('w'); });
          step();
        }
      }
      break;
    default:
      break;
  }
  step();  // a quiet pass: whatever was pending is done
  return running;
}

// Asks the program to close and allows it five passes to do so; true means that it ended in time.
bool User::closeAtEnd() {
  {
    Feeding f;
    memdrv::closeBox();
  }
  for (int n = 0; n < 5; ++n) {
    if (!pass()) return true;
  }
  return false;
}

// Stops at the first broken rule and describes it in *why with two values; *why is untouched when
// all hold. The finite check comes first, so the comparisons after it work on real numbers.
bool checkInvariants(std::string* why) {
  char buf[160];
  auto fail = [&](const char* what, double a, double b) {
    std::snprintf(buf, sizeof buf, "%s (%g, %g)", what, a, b);
    *why = buf;
    return false;
  };
  const double doubles[] = {sim.c,
                            sim.dv,
                            sim.dtStep,
                            sim.dt,
                            sim.t,
                            sim.x0,
                            sim.unitOrigin,
                            sim.S1.v,
                            sim.S1.b,
                            sim.S1.Dplus,
                            sim.S1.Dminus,
                            sim.S1.frameShift,
                            sim.S1.phasePlus,
                            sim.S1.phaseMinus,
                            sim.S2.v,
                            sim.S2.b,
                            sim.S2.Dplus,
                            sim.S2.Dminus,
                            sim.S2.frameShift,
                            sim.S2.phasePlus,
                            sim.S2.phaseMinus,
                            sim.bdv,
                            sim.Ddvplus,
                            sim.Ddvminus,
                            sim.halfPeriods,
                            sim.yS0,
                            sim.yS1,
                            sim.yS2,
                            sim.xScroll,
                            sim.distS1,
                            sim.distS2,
                            sim.startGap,
                            sim.switchGap,
                            sim.prevP1};
  for (std::size_t i = 0; i < sizeof doubles / sizeof doubles[0]; ++i) {
    // The index is the position in the list above, counted from 0: 7 stands for sim.S1.v.
    if (!std::isfinite(doubles[i])) return fail("a state value is not finite; index", i, 0);
  }
  // Strictly below c: a speed equal to c fails as well.
  if (!(std::fabs(sim.S1.v) < sim.c)) return fail("|v1| < c", sim.S1.v, sim.c);
  if (!(std::fabs(sim.S2.v) < sim.c)) return fail("|v2| < c", sim.S2.v, sim.c);
  if (sim.nClocks < 0 || sim.nClocks > MAX_CLOCKS) return fail("nClocks", sim.nClocks, 0);
  for (int i = 0; i < sim.nClocks; ++i) {
    if (!std::isfinite(sim.clockX[i])) return fail("clock position", i, sim.clockX[i]);
  }
  if (sim.dly < 0 || sim.dly > 250) return fail("dly in 0..250", sim.dly, 0);
  if (helpTop < 0 || helpTop > 120) return fail("helpTop in 0..120", helpTop, 0);
  // A box held down shows the press, not its flag; a release never seen
  // (outside the window) keeps it so until the next press.
  if (inputEvent.buttons & GR_M_LEFT) return true;
  if (boxLit[31] != (sim.dt == 0)) return fail("'p' lit when frozen", boxLit[31], sim.dt);
  if (boxLit[32] != (sim.dt != 0)) return fail("'P' lit when running", boxLit[32], sim.dt);
  if (boxLit[40] != (sim.s2Shown != 0)) return fail("'T' lit with S2", boxLit[40], sim.s2Shown);
  for (int m = 0; m < 3; ++m) {
    // Exactly one of boxes 41 to 43 may be lit: component mode 1 needs 42 lit and the other two
    // dark.
    if (boxLit[41 + m] != (m == sim.componentMode)) {
      return fail("component box lit", 41 + m, sim.componentMode);
    }
  }
  // These boxes are compared only outside mode 0.
  if (sim.gmode != 0) {
    if (boxLit[57] != (sim.showS0 != 0)) return fail("'s' lit with S0", boxLit[57], sim.showS0);
    if (boxLit[58] != (sim.showMoving != 0)) {
      return fail("'S' lit with S1", boxLit[58], sim.showMoving);
    }
    // The 'u' and 'h' boxes are left out: a mode switch made while no clock
    // exists leaves them unlit whatever their flags, and they stay out of
    // step once clocks come back.
    if (boxLit[52] != (sim.followS1 != 0)) return fail("'g' lit when following", boxLit[52], 0);
  }
  return true;
}

// Hashes the raw bytes of sim, so a change in any field changes the input, padding included.
// Multiplying after each byte makes the order of the bytes count.
std::uint64_t stateDigest() {
  std::uint64_t h = 1469598103934665603ull;
  unsigned char bytes[sizeof sim];
  std::memcpy(bytes, &sim, sizeof sim);
  for (const unsigned char b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

std::uint64_t presentsRecord() {
  return memdrv::presentsDigest() * 31 + static_cast<std::uint64_t>(memdrv::presentCount());
}

// Covers the size, the pixels and the palette, so the same pixels under changed colours give
// another value. Eight pixels are read at once in the machine's byte order, so values compare only
// between machines that share it.
std::uint64_t screenChecksum() {
  const GrContext* s = GrScreenContext();
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
    // Multiplication carries differences only upwards; this shift brings the high bits back down.
    h ^= h >> 29;
  };
  // The size goes in first, so a 4 x 2 and a 2 x 4 screen with equal pixels differ.
  mix(static_cast<std::uint64_t>(s->w) << 32 | static_cast<std::uint32_t>(s->h));
  const std::size_t n = static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h);
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t v;
    std::memcpy(&v, s->pixels + i, sizeof v);
    mix(v);
  }
  // Pixels left over from the blocks of eight: with n = 10 the loop above takes 0 to 7 and this
  // one 8 and 9.
  for (; i < n; ++i) mix(s->pixels[i]);
  for (int c = 0; c < 256; ++c) {
    int r, g, b;
    GrQueryColor(static_cast<GrColor>(c), &r, &g, &b);
    mix(static_cast<std::uint64_t>(r) << 16 | static_cast<std::uint64_t>(g) << 8 |
        static_cast<std::uint64_t>(b));
  }
  return h;
}

// The second number in statm is the resident size in pages; with pages of 4096 bytes, 500 pages
// give 500 * 4 = 2000 KB. Returns 0 where the file cannot be opened or read.
long residentKb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace rnduser
