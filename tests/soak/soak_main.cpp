// Long soak of the whole program under a seeded random user: counts every
// operator new after start-up (split into ordinary gestures and those that
// open the editor, the dialog or switch modes), samples the resident set
// size along the run, and checks the invariants after every gesture.
//   korvelande_soak [passes] [seed] [samples]
// Exits 0 when no invariant failed, no ordinary gesture allocated and the
// resident set stayed flat after the first sample.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/memory_driver.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/random_user.h"

int main(int argc, char** argv) {
  const long passes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10'000'000;
  const auto seed =
      static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20261218u);
  const long samples = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 20;
  const auto t0 = std::chrono::steady_clock::now();

  memdrv::use(1024, 768);
  rnduser::User user(seed);
  user.longHoldOneIn = 16;
  user.start();
  const long startKb = rnduser::residentKb();

  long ordinaryAllocs = 0, modalAllocs = 0, modalGestures = 0, failures = 0;
  long firstSampleKb = 0, maxKb = 0, lastKb = 0;
  const long sampleEvery = passes / samples > 0 ? passes / samples : 1;
  long nextSample = sampleEvery;
  std::string why;
  why.reserve(256);
  bool running = true;
  alloc_counter::skip = [] { return rnduser::feeding; };
  alloc_counter::counting = true;
  while (running && user.stats.passes < passes) {
    const long before = alloc_counter::count;
    running = user.gesture();
    const long made = alloc_counter::count - before;
    if (rnduser::modal) {
      ++modalGestures;
      modalAllocs += made;
    } else {
      ordinaryAllocs += made;
    }
    if (!rnduser::checkInvariants(&why)) {
      if (++failures <= 10) {
        rnduser::feeding = true;
        std::fprintf(stderr, "pass %ld: %s\n", user.stats.passes, why.c_str());
        rnduser::feeding = false;
      }
    }
    if (user.stats.passes >= nextSample) {
      nextSample += sampleEvery;
      rnduser::feeding = true;  // stdio buffers are the runner's, not the program's
      lastKb = rnduser::residentKb();
      if (firstSampleKb == 0) firstSampleKb = lastKb;
      if (lastKb > maxKb) maxKb = lastKb;
      const double secs =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      std::printf(
          "pass %ld  rss %ld kB  allocs ordinary %ld modal %ld (%ld modal gestures)  virtual %lld "
          "s  wall %.0f s\n",
          user.stats.passes, lastKb, ordinaryAllocs, modalAllocs, modalGestures,
          static_cast<long long>(memdrv::now() / 1000), secs);
      std::fflush(stdout);
      rnduser::feeding = false;
    }
  }
  alloc_counter::counting = false;
  const bool ended = running && user.closeAtEnd();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const rnduser::Stats& s = user.stats;
  std::printf(
      "done: passes %ld gestures %ld editor %ld dialog %ld exit %ld modes %ld\n"
      "invariant failures %ld, closed %s\n"
      "rss start %ld kB, first sample %ld kB, max %ld kB, end %ld kB\n"
      "allocations after start-up: ordinary gestures %ld, modal gestures %ld (of %ld)\n"
      "virtual %lld s, wall %.1f s\n",
      s.passes, s.gestures, s.editorRuns, s.dialogRuns, s.exitQuestions, s.modeSwitches, failures,
      ended ? "yes" : "NO", startKb, firstSampleKb, maxKb, lastKb, ordinaryAllocs, modalAllocs,
      modalGestures, static_cast<long long>(memdrv::now() / 1000), secs);
  const bool flat = maxKb <= firstSampleKb + 1024;
  return failures == 0 && ended && ordinaryAllocs == 0 && flat ? 0 : 1;
}
