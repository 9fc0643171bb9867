// The native side of bench/web_speed.sh: the real program in its SDL window
// (under Xvfb), measured as the browser build is: after the start-up
// demonstration, the main loop passes and the presented frames counted over
// the same number of seconds at dly 1, then at dly 0.
//   web_speed_native SECONDS
// prints "dly1 PASSES_PER_S PRESENTS_PER_S" and "dly0 ..." lines.
// Not part of korvelande_bench (a .cc file, built by web_speed.sh alone).
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/console.h"
#include "platform/driver.h"

namespace {

// The SDL driver with its presents counted.
class Counting : public gr_internal::Driver {
 public:
  explicit Counting(gr_internal::Driver* d) : d_(d) {}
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

 private:
  gr_internal::Driver* d_;
};

using Clock = std::chrono::steady_clock;

// Passes and presents per second over `seconds` of the loop as it runs.
bool measure(Counting& c, double seconds, const char* name) {
  const long p0 = c.presents;
  long passes = 0;
  const auto t0 = Clock::now();
  double elapsed = 0;
  while (elapsed < seconds) {
    if (!mainLoopPass()) return false;
    ++passes;
    elapsed = std::chrono::duration<double>(Clock::now() - t0).count();
  }
  std::printf("%s %.1f %.1f\n", name, passes / elapsed, (c.presents - p0) / elapsed);
  std::fflush(stdout);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
  GrConsoleSetUp();
  static Counting counting(gr_internal::makeSdlDriver());
  gr_internal::setDriver(&counting);
  startUp();
  while (sim.demoIndex < DEMO_STEPS) {
    if (!mainLoopPass()) return 1;
  }
  // The demonstration leaves dly at 1; 'w' lowers it by one, as dly = 0 here.
  if (sim.dly != 1 || !measure(counting, seconds, "dly1")) return 1;
  sim.dly = 0;
  if (!measure(counting, seconds, "dly0")) return 1;
  shutDown();
  return 0;
}
