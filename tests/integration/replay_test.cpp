// Replay: each recorded script is played twice, each time by a fresh program
// in a process of its own, and the two runs must give the same screen and
// palette after every pass. The per-pass checksums are not kept between
// builds (any legitimate change of a picture would break them); what is
// kept is that the script reached the states it was written for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "tests/support/input_script.h"
#include "tests/support/random_user.h"

namespace {

constexpr long MAX_PASSES = 100000;

std::string replayDir() {
  std::string here = __FILE__;
  return here.substr(0, here.find_last_of('/') + 1) + "replays/";
}

// Plays the script twice and compares the runs pass by pass; returns the
// first run.
script::Result playTwice(const char* name, int w = 1024, int h = 768) {
  std::vector<script::Action> actions;
  std::string error;
  EXPECT_TRUE(script::load(replayDir() + name, &actions, &error)) << error;
  script::Result a, b;
  EXPECT_TRUE(script::playInChild(actions, w, h, MAX_PASSES, &a, &error)) << error;
  EXPECT_TRUE(script::playInChild(actions, w, h, MAX_PASSES, &b, &error)) << error;
  EXPECT_GT(a.checksums.size(), 1000u);
  EXPECT_EQ(a.checksums.size(), b.checksums.size()) << "the runs took different numbers of passes";
  const std::size_t n = std::min(a.checksums.size(), b.checksums.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (a.checksums[i] != b.checksums[i]) {
      ADD_FAILURE() << name << ": the screens first differ after pass " << i + 1 << " of " << n;
      break;
    }
  }
  const script::Seen& s = a.seen;
  EXPECT_TRUE(s.ended) << "the close at the end did not end the program";
  EXPECT_TRUE(s.allActionsRun) << "the program ended before the script did";
  EXPECT_EQ(s.badInvariantPass, 0u)
      << "an invariant failed after pass " << s.badInvariantPass << ": " << s.badInvariant;
  return a;
}

TEST(Replay, TourOfTheAnimation) {
  const script::Seen s = playTwice("tour.txt").seen;
  EXPECT_EQ(s.modes, 0x1F) << "every graphics mode";
  EXPECT_TRUE(s.layoutToggled);
  EXPECT_EQ(s.components, 0x7);
  EXPECT_EQ(s.backgrounds, 3);
  EXPECT_TRUE(s.setBase12);
  EXPECT_TRUE(s.s2Shown);
  EXPECT_TRUE(s.twinsReturn);
  EXPECT_TRUE(s.followS1);
  EXPECT_TRUE(s.paused);
  EXPECT_GT(s.maxClocks, 1);
  EXPECT_GE(s.maxHelpTop, 2);
  EXPECT_GT(s.maxAbsV1, 0.03);
  EXPECT_GT(s.maxAbsV2, 0.03);
  EXPECT_GT(s.maxOrigin, 0);
  EXPECT_EQ(s.escapesAnswered, 1) << "the exit question, answered no, lets the program go on";
}

TEST(Replay, EditorAndDialog) {
  const script::Seen s = playTwice("editor_dialog.txt").seen;
  EXPECT_EQ(s.editorSlotsDrawn, 1) << "the drawn curve was kept";
  EXPECT_EQ(s.finalC, 4) << "the dialog's answer";
  EXPECT_EQ(s.dialogChanged, 1);
  EXPECT_NE(s.modes & 0x2, 0) << "the dialog runs in mode 1";
}

TEST(Replay, HoldsDragsAndRightClicks) {
  const script::Seen s = playTwice("holds_drags.txt").seen;
  EXPECT_GT(s.maxAbsV1, 0.1) << "a held Up box repeats";
  EXPECT_GT(s.maxDly, 3) << "a held W box repeats";
  EXPECT_TRUE(s.marked);
  EXPECT_TRUE(s.s2Shown);
  EXPECT_TRUE(s.twinsReturn) << "a right click on the return box starts it";
  EXPECT_EQ(s.escapesAnswered, 1);
}

// A script that is not well formed is refused with its line.
TEST(Replay, MalformedScriptsAreRefused) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"10 key\n", "line 1"},
      {"10 key Up\n5 key Up\n", "line 2"},
      {"# fine\n10 click 4 box 3\n", "line 2"},
      {"10 click 1 box 999\n", "line 1"},
      {"10 jump 3\n", "line 1"},
      {"x key Up\n", "line 1"},
      {"10 wheel 0\n", "line 1"},
  };
  for (const auto& c : cases) {
    std::vector<script::Action> actions;
    std::string error;
    EXPECT_FALSE(script::parse(c.text, &actions, &error)) << c.text;
    EXPECT_NE(error.find(c.line), std::string::npos) << c.text << " -> " << error;
  }
  std::vector<script::Action> actions;
  std::string error;
  ASSERT_TRUE(
      script::parse("5 text o\\r \\b\n7 click 1 grid 3 -4 # a note\n8 key #65\n", &actions, &error))
      << error;
  ASSERT_EQ(actions.size(), 3u);
  EXPECT_EQ(actions[0].args[0], "o\\r \\b");
  EXPECT_EQ(actions[1].args.size(), 4u);
  EXPECT_EQ(actions[2].timeMs, 8);
}

// Changing one input changes the pictures: the comparison is not blind.
TEST(Replay, ADifferentInputGivesDifferentScreens) {
  std::vector<script::Action> a, b;
  std::string error;
  ASSERT_TRUE(script::parse("1000 key Up\n1500 close\n", &a, &error));
  ASSERT_TRUE(script::parse("1000 key Down\n1500 close\n", &b, &error));
  script::Result ra, rb;
  ASSERT_TRUE(script::playInChild(a, 1024, 768, MAX_PASSES, &ra, &error)) << error;
  ASSERT_TRUE(script::playInChild(b, 1024, 768, MAX_PASSES, &rb, &error)) << error;
  ASSERT_FALSE(ra.checksums.empty());
  ASSERT_EQ(ra.checksums.size(), rb.checksums.size());
  EXPECT_NE(ra.checksums.back(), rb.checksums.back());
}

}  // namespace
