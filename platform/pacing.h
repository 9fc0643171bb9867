// How the drivers turn the program's sleeps into waits of the real clock:
// arithmetic on times alone, so that the tests run it on a virtual clock.
// Internal to platform/.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <algorithm>
#include <cstdint>

namespace gr_internal {

// The browser's clock (the web driver), in ms of real time as the page's
// clock gives it. Each wake-up costs the main thread more than an idle pass,
// and a timer fires late, so the program's clock is its own: its sleeps move
// it on by what they ask, and nothing else does. It runs behind real time by
// what the program has not slept yet (the timers' overshoot, its own work,
// the browser's turns); a sleep waits only when the clock has caught up with
// real time, and then at least the shortest wait, so that the passes after
// it run on the time waited. Over many passes the program sleeps exactly
// what it asked, the browser wakes it a few times a display frame at most,
// and a pass's work is part of its sleep: a slow machine makes the passes a
// second of a fast one as long as it can do their work in that time.
class SleepClock {
 public:
  SleepClock(double shortestWaitMs, double mostLagMs)
      : shortestWait_(shortestWaitMs), mostLag_(mostLagMs) {}
  double now() const { return clock_; }
  // Behind real time by nothing (a window opened: no passes owed).
  void startAt(double real) { clock_ = std::max(clock_, real); }
  // No further behind real time than the most lag: after a stall (a hidden
  // tab's throttled timers), on a machine too slow for the pace asked, or at
  // dly 0, which never sleeps, the clock jumps rather than racing through
  // the missed passes.
  void catchUp(double real) { clock_ = std::max(clock_, real - mostLag_); }
  // A sleep of ms at real time `real`: the real wait it needs, 0 when the
  // clock is behind (the sleep was spent waiting for an earlier one, or
  // working).
  double sleep(int ms, double real) {
    clock_ += std::max(ms, 0);
    catchUp(real);
    return clock_ <= real ? 0 : std::max(clock_ - real, shortestWait_);
  }

 private:
  double shortestWait_, mostLag_;
  double clock_ = 0;
};

// The desktop's sleeps (the SDL driver), in us: the program's clock is real
// time less a lag, what gathered sleeps waited beyond their own length,
// which the next sleeps take without waiting. A sleep that must wait waits
// at least the shortest wait, so that the machine wakes once for several
// passes, at the same number of passes.
class GatheredSleeps {
 public:
  explicit GatheredSleeps(std::int64_t mostLagUs) : mostLag_(mostLagUs) {}
  std::int64_t lagUs() const { return lag_; }
  // A sleep of wantUs: the real wait it needs, 0 when the lag covers it.
  std::int64_t wait(std::int64_t wantUs, std::int64_t shortestUs) {
    if (wantUs <= 0) return 0;
    if (lag_ >= wantUs) {
      lag_ -= wantUs;
      return 0;
    }
    return std::max(wantUs - lag_, shortestUs);
  }
  // After the real wait for a sleep of wantUs, which took sleptUs: what it
  // waited beyond the sleep is owed to the next ones, up to the most lag
  // (after a stall the clock jumps).
  void waited(std::int64_t wantUs, std::int64_t sleptUs) {
    lag_ = std::clamp(lag_ + sleptUs - wantUs, std::int64_t{0}, mostLag_);
  }

 private:
  std::int64_t mostLag_;
  std::int64_t lag_ = 0;
};

}  // namespace gr_internal
