// Drawing only the frames the window shows. Skipping a draw must change no
// state and no shown picture: the same input played with a draw on every
// pass and with draws only when due gives the same state after every pass
// and the same presents (pictures and moments). Drawing every pass presents
// only pictures of the pass they are shown in, so the equality also proves
// that a skipped draw is never shown, whatever the pass rate.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/modes.h"
#include "tests/support/input_script.h"
#include "tests/support/random_user.h"

namespace {

std::string replayDir() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/') + 1) + "replays/";
}

// Same states and presents pass by pass; returns how many passes left a
// screen that differs from the eager run's (a skipped draw shows there).
long expectSameShown(const script::Result& eager, const script::Result& lazy,
                     const std::string& what) {
  EXPECT_EQ(eager.states.size(), lazy.states.size()) << what << ": different numbers of passes";
  const std::size_t n = std::min(eager.states.size(), lazy.states.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (eager.states[i] != lazy.states[i]) {
      ADD_FAILURE() << what << ": the states first differ after pass " << i + 1;
      break;
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (eager.presents[i] != lazy.presents[i]) {
      ADD_FAILURE() << what << ": the presents first differ after pass " << i + 1;
      break;
    }
  }
  long stale = 0;
  for (std::size_t i = 0; i < n; ++i) stale += eager.checksums[i] != lazy.checksums[i] ? 1 : 0;
  return stale;
}

TEST(FrameSkip, RecordedScriptsShowWhatDrawingEveryPassShows) {
  for (const char* name : {"tour.txt", "editor_dialog.txt", "holds_drags.txt"}) {
    std::vector<script::Action> actions;
    std::string error;
    ASSERT_TRUE(script::load(replayDir() + name, &actions, &error)) << error;
    script::Result eager, lazy;
    ASSERT_TRUE(script::playInChild(actions, 1024, 768, 100000, &eager, &error, true)) << error;
    ASSERT_TRUE(script::playInChild(actions, 1024, 768, 100000, &lazy, &error, false)) << error;
    EXPECT_TRUE(lazy.seen.ended && lazy.seen.allActionsRun) << name;
    const long stale = expectSameShown(eager, lazy, name);
    // Most passes at dly >= 1 skip their draw, so their screens differ.
    EXPECT_GT(stale, static_cast<long>(lazy.states.size()) / 10) << name;
  }
}

script::Result* g_record = nullptr;

void recordPass(rnduser::User&) {
  g_record->checksums.push_back(rnduser::screenChecksum());
  g_record->states.push_back(rnduser::stateDigest());
  g_record->presents.push_back(rnduser::presentsRecord());
}

// The seeded random user for `passes` passes, on a w x h desktop, with the
// window's own work taking pumpMs of virtual time at every service.
script::Result randomRun(std::uint32_t seed, long passes, int w, int h, bool everyPass,
                         int pumpMs) {
  script::Result out;
  std::string error;
  const bool ok = script::runInChild(
      [=](script::Result* r) {
        memdrv::use(w, h);
        setDrawEveryPass(everyPass);
        g_record = r;
        rnduser::User user(seed);
        user.afterPass = recordPass;
        user.start();
        memdrv::setServiceCost(pumpMs, 0);
        while (user.stats.passes < passes && user.gesture()) {
        }
      },
      &out, &error);
  EXPECT_TRUE(ok) << error;
  return out;
}

struct RandomCase {
  std::uint32_t seed;
  int w, h;
  int pumpMs;  // virtual time each service of the window takes
  long passes;
};

void expectRandomUserSame(const RandomCase& c) {
  const std::string what = "seed " + std::to_string(c.seed) + " at " + std::to_string(c.w) + "x" +
                           std::to_string(c.h) + ", service " + std::to_string(c.pumpMs) + " ms";
  const script::Result eager = randomRun(c.seed, c.passes, c.w, c.h, true, c.pumpMs);
  const script::Result lazy = randomRun(c.seed, c.passes, c.w, c.h, false, c.pumpMs);
  ASSERT_GE(lazy.states.size(), static_cast<std::size_t>(c.passes)) << what;
  expectSameShown(eager, lazy, what);
}

// One test a size, so that the two run side by side.
TEST(FrameSkip, ARandomUserAt1024x768ShowsWhatDrawingEveryPassShows) {
  expectRandomUserSame(RandomCase{11, 1024, 768, 0, 20000});
}

TEST(FrameSkip, ARandomUserAt1920x1080ShowsWhatDrawingEveryPassShows) {
  expectRandomUserSame(RandomCase{29, 1920, 1080, 0, 20000});
}

// Passes of a few ms, and passes each longer than a refresh (every one due).
TEST(FrameSkip, AtAnyPassRateEveryPresentIsAPictureOfItsPass) {
  for (const RandomCase& c :
       {RandomCase{47, 800, 600, 3, 6000}, RandomCase{5, 1024, 768, 20, 3000}})
    expectRandomUserSame(c);
}

// The demonstration run to its end: dly 1 from then on.
void afterDemo() {
  memdrv::use(1024, 768);
  startUp();
  while (sim.demoIndex < DEMO_STEPS) ASSERT_TRUE(mainLoopPass());
  ASSERT_EQ(sim.dly, 1);
}

// A pixel of the animation area written straight on the screen: a pass that
// draws its frame covers it again.
constexpr int MARK_X = 3, MARK_Y = 3;
constexpr GrColor MARK = 200;

void putMark() {
  GrSetContext(nullptr);
  GrPlot(MARK_X, MARK_Y, MARK);
}

bool markThere() {
  return GrPixelC(GrScreenContext(), MARK_X, MARK_Y) == MARK;
}

TEST(FrameSkip, PausedOrIconifiedNothingIsDrawnAndAKeyShowsWithinARefresh) {
  afterDemo();
  memdrv::key('p');
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(mainLoopPass());
  ASSERT_EQ(sim.dt, 0) << "paused";
  putMark();
  ASSERT_TRUE(mainLoopPass());  // the window shows the mark
  const int presents = memdrv::presentCount();
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(mainLoopPass());
  EXPECT_TRUE(markThere()) << "a paused picture with no input was drawn again";
  EXPECT_EQ(memdrv::presentCount(), presents) << "an unchanged picture was presented";

  // A key is drawn and shown at the next refresh.
  const GrColor before = sim.animBackground;
  memdrv::key('c');
  const std::int64_t pressed = memdrv::now();
  while (memdrv::presentCount() == presents && memdrv::now() - pressed < 1000) {
    ASSERT_TRUE(mainLoopPass());
  }
  EXPECT_LE(memdrv::now() - pressed, 17) << "the key's picture came later than a refresh";
  EXPECT_NE(sim.animBackground, before);
  EXPECT_FALSE(markThere());

  // Running but iconified: time goes on, nothing is drawn or presented.
  memdrv::key('P');
  ASSERT_TRUE(mainLoopPass());
  memdrv::setWindowShowing(false);
  ASSERT_TRUE(mainLoopPass());
  putMark();
  ASSERT_TRUE(mainLoopPass());
  const int hiddenPresents = memdrv::presentCount();
  const double t = sim.t;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(mainLoopPass());
  EXPECT_GT(sim.t, t + 900 * sim.dt);
  EXPECT_TRUE(markThere()) << "a frame was drawn while the window was iconified";
  EXPECT_EQ(memdrv::presentCount(), hiddenPresents);

  // Restored: the pass after draws its frame and the window shows it.
  memdrv::setWindowShowing(true);
  ASSERT_TRUE(mainLoopPass());
  EXPECT_FALSE(markThere());
  EXPECT_EQ(memdrv::presentCount(), hiddenPresents + 1);
}

}  // namespace
