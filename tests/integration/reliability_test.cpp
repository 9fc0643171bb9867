// A seeded random user drives the whole program through the memory driver:
// every key, every box clicked, held and dragged, the wheel, editor and
// dialog sessions, mode switches, exit questions answered no, and a close
// request at the end. What must hold is checked after every pass. The
// sanitizer build runs it too; KORVELANDE_RELIABILITY_PASSES sets a longer
// run and KORVELANDE_RELIABILITY_SEED another user.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/console_capture.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/settings_dialog.h"
#include "tests/support/random_user.h"

namespace {

long envLong(const char* name, long fallback) {
  const char* s = std::getenv(name);
  if (s == nullptr || *s == 0) return fallback;
  return std::strtol(s, nullptr, 10);
}

// The first invariant that failed after a pass, with the pass.
std::string firstFailure;

TEST(Reliability, ARandomUserNeverBreaksAnInvariantAndEndsOnClose) {
  const long passes = envLong("KORVELANDE_RELIABILITY_PASSES", 20000);
  const auto seed = static_cast<std::uint32_t>(envLong("KORVELANDE_RELIABILITY_SEED", 20261218));
  memdrv::use(1024, 768);
  rnduser::User user(seed);
  user.afterPass = [](rnduser::User& u) {
    std::string why;
    if (firstFailure.empty() && !rnduser::checkInvariants(&why)) {
      firstFailure = why + " after pass " + std::to_string(u.stats.passes) + ", gesture " +
                     std::to_string(u.stats.gestures);
    }
  };
  user.start();
  while (user.stats.passes < passes) {
    const long before = user.stats.gestures;
    ASSERT_TRUE(user.gesture()) << "the program ended at gesture " << before;
    ASSERT_EQ(firstFailure, "");
  }
  EXPECT_TRUE(user.closeAtEnd()) << "the close box did not end the program";
  const rnduser::Stats& s = user.stats;
  // The run went everywhere it was meant to.
  EXPECT_GT(s.editorRuns, 0);
  EXPECT_GT(s.dialogRuns, 0);
  EXPECT_GT(s.exitQuestions, 0);
  EXPECT_GT(s.modeSwitches, 0);
  RecordProperty("passes", static_cast<int>(s.passes));
  RecordProperty("editorRuns", static_cast<int>(s.editorRuns));
  RecordProperty("dialogRuns", static_cast<int>(s.dialogRuns));
  RecordProperty("virtualSeconds", static_cast<int>(memdrv::now() / 1000));
  std::printf("passes %ld gestures %ld editor %ld dialog %ld exit %ld modes %ld virtual %llds\n",
              s.passes, s.gestures, s.editorRuns, s.dialogRuns, s.exitQuestions, s.modeSwitches,
              static_cast<long long>(memdrv::now() / 1000));
}

// Keys the main loop ignores: a flood of them changes nothing but the queue.
constexpr int INERT_KEYS[] = {'x', 'q', 'e', 'j', 'l', 'n', 't', 'y', 'Q', 'E', GrKey_End};
constexpr int INERT_COUNT = sizeof INERT_KEYS / sizeof INERT_KEYS[0];
constexpr int FLOOD = 10000;
constexpr int QUEUE = 256;

void startPastTheDemonstration() {
  memdrv::use(1024, 768);
  startUp();
  while (sim.demoIndex < DEMO_STEPS) ASSERT_TRUE(mainLoopPass());
}

// 10,000 keys between two passes: the newest 256 are kept, in order, one a
// pass, and the passes after them see nothing more. The pattern's period
// (11) does not divide 10,000 - 256, so keeping the oldest would show.
TEST(InputFlood, TenThousandKeysKeepTheNewest256) {
  startPastTheDemonstration();
  for (int i = 0; i < FLOOD; ++i) memdrv::key(INERT_KEYS[i % INERT_COUNT]);
  std::vector<int> seen;
  for (int pass = 0; pass < QUEUE + 20; ++pass) {
    ASSERT_TRUE(mainLoopPass());
    seen.push_back(lastDispatchedKey());
  }
  for (int j = 0; j < QUEUE; ++j) {
    ASSERT_EQ(seen[j], INERT_KEYS[(FLOOD - QUEUE + j) % INERT_COUNT]) << "key " << j;
  }
  for (int j = QUEUE; j < QUEUE + 20; ++j) EXPECT_EQ(seen[j], -1) << "pass " << j;
  // The pass after the flood works: a real command goes through.
  const double v = sim.S1.v;
  memdrv::key(GrKey_Up);
  ASSERT_TRUE(mainLoopPass());
  EXPECT_GT(sim.S1.v, v);
  std::string why;
  EXPECT_TRUE(rnduser::checkInvariants(&why)) << why;
}

// A flood of every kind of raw input (pointer paths in and out of the
// window, buttons, wheel, keys): the program drains at most a queue of it
// and goes on.
TEST(InputFlood, TenThousandMixedEventsAreDrainedInAQueue) {
  startPastTheDemonstration();
  std::mt19937 rng(99);
  auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  for (int i = 0; i < FLOOD; ++i) {
    const int x = below(1400) - 200, y = below(1000) - 100;
    switch (below(6)) {
      case 0:
        memdrv::motion(x, y);
        break;
      case 1:
        memdrv::buttonDown(1 + below(3), x, y);
        break;
      case 2:
        memdrv::buttonUp(1 + below(3), x, y);
        break;
      case 3:
        memdrv::wheel(below(2) ? 1 : -1);
        break;
      default:
        memdrv::key(INERT_KEYS[below(INERT_COUNT)]);
        break;
    }
  }
  // Every button up again, then the queue drains within its size.
  for (int b = 1; b <= 3; ++b) memdrv::buttonUp(b, 10, 10);
  int busy = 0;
  for (int pass = 0; pass < 3 * QUEUE; ++pass) {
    ASSERT_TRUE(mainLoopPass());
    if (inputEvent.flags != 0) busy = pass + 1;
  }
  EXPECT_LE(busy, 2 * QUEUE) << "more input came out than a queue holds";
  std::string why;
  EXPECT_TRUE(rnduser::checkInvariants(&why)) << why;
  memdrv::key('P');
  ASSERT_TRUE(mainLoopPass());
  EXPECT_NE(sim.dt, 0);
}

// The console dialog read 10,000 arbitrary bytes, control bytes and
// extended-key prefixes included, spread over its six answers: it ends,
// and every value it may have taken is within its limits.
TEST(InputFlood, DialogTakesTenThousandArbitraryBytes) {
  std::string out;
  startPastTheDemonstration();
  gr_console::captureInto(&out);
  gr_console::forceUtf8(true);
  std::vector<int> bytes = {'o', '\r'};
  std::mt19937 rng(7);
  for (int i = 0; i < FLOOD; ++i) {
    int b = std::uniform_int_distribution<int>(0, 255)(rng);
    if (b == '\r') b = '\b';
    // Five answers after the first; the last one ends the dialog.
    if (i % (FLOOD / 5) == FLOOD / 5 - 1) b = '\r';
    bytes.push_back(b);
  }
  std::size_t next = 0;
  memdrv::setIdleHook([&] {
    if (out.empty()) return;  // the mode switch before the dialog
    memdrv::keyChar(next < bytes.size() ? bytes[next] : '\r');
    ++next;
  });
  memdrv::key('*');
  for (int pass = 0; pass < 4 && next < bytes.size(); ++pass) ASSERT_TRUE(mainLoopPass());
  memdrv::setIdleHook(nullptr);
  gr_console::captureInto(nullptr);
  gr_console::useLocale();
  EXPECT_EQ(next, bytes.size()) << "the dialog should end at its sixth answer, no sooner or later";
  EXPECT_EQ(sim.keyOverride, -1);
  EXPECT_GE(sim.ux, 10);
  EXPECT_LE(sim.ux, 100);
  EXPECT_GE(sim.c, 0.5);
  EXPECT_LE(sim.c, 17);
  EXPECT_GT(sim.dv, 0);
  EXPECT_LE(sim.dv, 0.04);
  std::string why;
  EXPECT_TRUE(rnduser::checkInvariants(&why)) << why;
  for (int pass = 0; pass < 50; ++pass) ASSERT_TRUE(mainLoopPass());
  EXPECT_TRUE(rnduser::checkInvariants(&why)) << why;
}

}  // namespace
