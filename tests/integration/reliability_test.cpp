// A seeded random user drives the whole program through the memory driver:
// every key, every box clicked, held and dragged, the wheel, editor and
// dialog sessions, mode switches, exit questions answered no, and a close
// request at the end. What must hold is checked after every pass. The
// sanitizer build runs it too; KORVELANDE_RELIABILITY_PASSES sets a longer
// run and KORVELANDE_RELIABILITY_SEED another user.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/main_loop.h"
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

TEST(Reliability, ARandomUserNeverBreaksAnInvariantAndEndsOnClose) {
  const long passes = envLong("KORVELANDE_RELIABILITY_PASSES", 20000);
  const auto seed = static_cast<std::uint32_t>(envLong("KORVELANDE_RELIABILITY_SEED", 20261218));
  memdrv::use(1024, 768);
  rnduser::User user(seed);
  user.start();
  std::string why;
  while (user.stats.passes < passes) {
    const long before = user.stats.gestures;
    ASSERT_TRUE(user.gesture()) << "the program ended at gesture " << before;
    ASSERT_TRUE(rnduser::checkInvariants(&why))
        << why << " after gesture " << before << ", pass " << user.stats.passes;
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

}  // namespace
