// The native side of bench/web_speed.sh: the real program in its SDL window
// (under Xvfb), measured as the browser build is: after the start-up
// demonstration, the main loop passes, the presented frames and the
// process's CPU (all threads) counted over the same number of seconds at
// dly 1, then at dly 0.
//   web_speed_native SECONDS [dly1|dly0|both]
// prints "dly1 PASSES_PER_S PRESENTS_PER_S CPU_PERCENT_OF_A_CORE" and
// "dly0 ..." lines (both by default).
// Not part of korvelande_bench (a .cc file, built by web_speed.sh alone,
// also against an older tree's libraries and headers, to measure it beside
// this one).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/console.h"
#include "platform/driver.h"

namespace {

// An older tree's driver interface has no frameDue; where it has one, the
// wrapper below must pass it on, or it would answer with the default and
// not with the SDL driver's own.
template <class D>
concept HasFrameDue = requires(D& d, std::int64_t since) { d.frameDue(since); };

template <class D>
class FrameDueForward : public D {
 protected:
  D* d_ = nullptr;
};

template <class D>
  requires HasFrameDue<D>
class FrameDueForward<D> : public D {
 public:
  bool frameDue(std::int64_t sinceLastMs) override { return d_->frameDue(sinceLastMs); }

 protected:
  D* d_ = nullptr;
};

// The SDL driver with its presents counted; every call passes through.
class Counting : public FrameDueForward<gr_internal::Driver> {
 public:
  explicit Counting(gr_internal::Driver* d) { d_ = d; }
  bool open(int w, int h, int x, int y, const char* t, std::string* r) override {
    return d_->open(w, h, x, y, t, r);
  }
  void setTitle(const char* t) override { d_->setTitle(t); }
  void present(const GrContext& s, const std::uint32_t* p,
               const gr_internal::CursorState& c) override {
    ++presents;
    d_->present(s, p, c);
  }
  void pump() override { d_->pump(); }
  void warpPointer(int x, int y) override { d_->warpPointer(x, y); }
  void desktopSize(int* w, int* h) override { d_->desktopSize(w, h); }
  std::int64_t nowMs() override { return d_->nowMs(); }
  void sleepMs(int ms) override { d_->sleepMs(ms); }
  int refreshIntervalMs() override { return d_->refreshIntervalMs(); }
  bool hasMouse() override { return d_->hasMouse(); }
  bool showing() override { return d_->showing(); }
  long presents = 0;
};

using Clock = std::chrono::steady_clock;

// User and system CPU seconds of the whole process, every thread.
double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Passes, presents and CPU per second over `seconds` of the loop as it runs.
bool measure(Counting& c, double seconds, const char* name) {
  const long p0 = c.presents;
  long passes = 0;
  const double cpu0 = cpuSeconds();
  const auto t0 = Clock::now();
  double elapsed = 0;
  while (elapsed < seconds) {
    if (!mainLoopPass()) return false;
    ++passes;
    elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
  }
  const double cpu = cpuSeconds() - cpu0;
  std::printf("%s %.1f %.1f %.1f\n", name, passes / elapsed, (c.presents - p0) / elapsed,
              100 * cpu / elapsed);
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
  const char* which = argc > 2 ? argv[2] : "both";
  const bool dly1 = std::strcmp(which, "dly0") != 0;
  const bool dly0 = std::strcmp(which, "dly1") != 0;
  if (!(seconds > 0) || (std::strcmp(which, "both") != 0 && dly1 && dly0)) {
    std::fprintf(stderr, "usage: %s SECONDS [dly1|dly0|both]\n", argv[0]);
    return 2;
  }
  GrConsoleSetUp();
  static Counting counting(gr_internal::makeSdlDriver());
  gr_internal::setDriver(&counting);
  startUp();
  while (sim.demoIndex < DEMO_STEPS) {
    if (!mainLoopPass()) return 1;
  }
  // The demonstration leaves dly at 1; 'w' lowers it by one, as dly = 0 here.
  if (sim.dly != 1) return 1;
  if (dly1 && !measure(counting, seconds, "dly1")) return 1;
  sim.dly = 0;
  if (dly0 && !measure(counting, seconds, "dly0")) return 1;
  shutDown();
  return 0;
}
