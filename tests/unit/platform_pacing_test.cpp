// The drivers' pacing on a virtual clock: the browser's clock moved on by
// the program's sleeps, and the desktop's gathered sleeps. Passes at dly N
// are played as the main loop plays them (the pass's work, GrSleep's slices,
// the poll); the browser's waits end as the page's next display frame
// begins, the desktop's sleeps a little later than asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/pacing.h"

namespace {

using gr_internal::GatheredSleeps;
using gr_internal::SleepClock;

// The browser: what one machine costs, in ms of real time, and its display.
struct Browser {
  double idlePass;  // a pass that does not draw
  double draw;      // drawing and presenting a frame, at the first pass of each display frame
  double frameMs = 1000.0 / 60;
};

struct BrowserRun {
  double passesPerS = 0, wakesPerS = 0, framesPerS = 0;
  double mostBehind = 0;  // real time minus the program's, ms
};

// Passes at dly `dly` for `seconds` of real time from `real`, as the web
// driver plays them: the clock caught up at every look at the window,
// GrSleep's loop of slices of at most 8 ms on the program's clock.
BrowserRun play(SleepClock& clock, const Browser& m, int dly, double seconds, double& real) {
  BrowserRun r;
  long passes = 0, wakes = 0, frames = 0;
  const auto frameAt = [&](double t) { return std::lround(std::floor(t / m.frameMs)); };
  long frameSeen = frameAt(real);
  const double start = real, end = real + seconds * 1000;
  const auto look = [&] {
    clock.catchUp(real);
    r.mostBehind = std::max(r.mostBehind, real - clock.now());
  };
  while (real < end) {
    const long frame = frameAt(real);
    real += m.idlePass;
    if (frame != frameSeen) {
      frameSeen = frame;
      real += m.draw;
      ++frames;
    }
    // GrSleep(dly)
    const auto now = [&] { return static_cast<std::int64_t>(std::floor(clock.now())); };
    const std::int64_t until = now() + dly;
    look();
    for (std::int64_t left; (left = until - now()) > 0;) {
      const double wait = clock.sleep(static_cast<int>(std::min<std::int64_t>(left, 8)), real);
      if (wait > 0) {
        real = (static_cast<double>(frameAt(real)) + 1) * m.frameMs + 0.05;
        ++wakes;
      }
      look();
    }
    look();  // the pass's poll
    ++passes;
  }
  const double s = (real - start) / 1000;
  r.passesPerS = passes / s;
  r.wakesPerS = wakes / s;
  r.framesPerS = frames / s;
  return r;
}

TEST(Pacing, TheBrowserKeepsThePaceOfDlyOnAnyMachineThatCanDoTheWork) {
  struct Case {
    Browser machine;
    int dly;
    double passes;  // a second
  } cases[] = {
      {{0.01, 1}, 1, 1000},                // a fast machine
      {{0.04, 6}, 1, 1000},                // four to six times slower
      {{0.1, 11}, 1, 1000},                // the work fills most of the second
      {{0.01, 1, 1000.0 / 144}, 1, 1000},  // a display of 144 frames a second
      {{0.04, 6, 1000.0 / 50}, 1, 1000},
      {{0.04, 6}, 5, 200},
      {{0.04, 6}, 24, 1000.0 / 24},
      {{1.5, 0}, 1, 1000 / 1.5},  // too slow: passes follow each other
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "pass " << c.machine.idlePass << " ms, frame " << c.machine.draw
                 << " ms, display " << 1000 / c.machine.frameMs << " Hz, dly " << c.dly);
    SleepClock clock(12, 250);
    double real = 5000;
    clock.startAt(real);
    const BrowserRun r = play(clock, c.machine, c.dly, 10, real);
    EXPECT_NEAR(r.passesPerS, c.passes, c.passes * 0.02);
    // Woken once a display frame at most, not at every pass; every frame
    // drawn (one a pass at most).
    const double display = 1000 / c.machine.frameMs;
    EXPECT_LE(r.wakesPerS, display + 1);
    EXPECT_GE(r.framesPerS, 0.98 * std::min(display, r.passesPerS));
    EXPECT_LE(r.mostBehind, 250 + c.machine.draw + 1);
  }
}

TEST(Pacing, TheBrowsersClockJumpsAfterAStallAndFollowsRealTimeAtDly0) {
  SleepClock clock(12, 250);
  double real = 1000;
  clock.startAt(real);
  const Browser m{0.04, 6};
  play(clock, m, 1, 1, real);
  // A tab hidden for a minute: the passes after it catch up a quarter of a
  // second, not the minute.
  real += 60000;
  const BrowserRun after = play(clock, m, 1, 1, real);
  EXPECT_LT(after.passesPerS, 1000 + 250 + 20);
  EXPECT_GT(after.passesPerS, 980);
  // dly 0 never sleeps: the clock still goes on with real time.
  const double before = clock.now();
  const BrowserRun flat = play(clock, m, 0, 2, real);
  EXPECT_EQ(flat.wakesPerS, 0);
  EXPECT_NEAR(clock.now() - before, 2000, 260);
  EXPECT_LE(flat.mostBehind, 250 + m.draw + 1);
  // What the clock is behind is slept first, without waiting; then a sleep
  // waits at least the shortest wait; the clock never goes back.
  SleepClock c(12, 250);
  c.catchUp(1000);
  EXPECT_DOUBLE_EQ(c.now(), 750);
  for (int i = 0; i < 250; ++i) ASSERT_EQ(c.sleep(1, 1000), 0) << i;
  EXPECT_DOUBLE_EQ(c.sleep(1, 1000), 12);
  EXPECT_DOUBLE_EQ(c.sleep(20, 1000), 21);
  c.catchUp(500);
  EXPECT_DOUBLE_EQ(c.now(), 1021);
}

// The desktop: passes at dly 1 of `work` us each, sleeps that take `late` us
// more than asked, over `seconds` of real time.
struct DesktopRun {
  double passesPerS = 0, wakesPerS = 0;
  std::int64_t mostLag = 0;
  bool monotonic = true;
};

DesktopRun playDesktop(GatheredSleeps& s, std::int64_t shortest, std::int64_t work,
                       std::int64_t late, double seconds) {
  DesktopRun r;
  std::int64_t real = 0, lastClock = 0;
  long passes = 0, wakes = 0;
  while (real < seconds * 1e6) {
    real += work;
    const std::int64_t wait = s.wait(1000, shortest);
    if (wait > 0) {
      real += wait + late;
      s.waited(1000, wait + late);
      ++wakes;
    }
    const std::int64_t clock = real - s.lagUs();
    r.monotonic = r.monotonic && clock >= lastClock;
    lastClock = clock;
    r.mostLag = std::max(r.mostLag, s.lagUs());
    ++passes;
  }
  r.passesPerS = passes / (real / 1e6);
  r.wakesPerS = wakes / (real / 1e6);
  return r;
}

TEST(Pacing, TheDesktopGathersSleepsAtTheSamePassesASecond) {
  struct Case {
    std::int64_t shortest;  // us
    double wakes;           // a second
  } cases[] = {{4000, 250}, {16000, 62.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shortest wait " << c.shortest << " us");
    GatheredSleeps s(250000);
    const DesktopRun r = playDesktop(s, c.shortest, 20, 60, 10);
    // Each pass sleeps its millisecond: its work is on top, as ever.
    EXPECT_NEAR(r.passesPerS, 1e6 / 1020, 10);
    EXPECT_NEAR(r.wakesPerS, c.wakes, c.wakes * 0.1);
    EXPECT_LE(r.mostLag, c.shortest + 60);
    EXPECT_TRUE(r.monotonic);
  }
  // A sleep that took ten seconds (the machine suspended): the passes after
  // it take back a quarter of a second, not ten.
  GatheredSleeps s(250000);
  EXPECT_EQ(s.wait(1000, 4000), 4000);
  s.waited(1000, 10000000);
  EXPECT_EQ(s.lagUs(), 250000);
  int covered = 0;
  while (s.wait(1000, 4000) == 0) ++covered;
  EXPECT_EQ(covered, 250);
}

}  // namespace
