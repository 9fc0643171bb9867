// The scene reader against 100,000 damaged and random texts, from a fixed
// seed so that a failure comes back: no crash and nothing for the
// sanitizers, one line for every refusal, and every text it accepts is
// read back the same once written again. Some of the accepted scenes are
// opened and drawn, so that the extreme values they may hold are put
// through the program too.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/memory_driver.h"
#include "scene/scene.h"

namespace {

constexpr int INPUTS = 100000;
constexpr int OPENED_AT_MOST = 60;

// A scene with something in every member: two drawn waves (one with its x
// curve), clocks, S2 shown, a mark.
std::string richScene() {
  Scene s = CurrentScene();
  s.c = 4.5;
  s.ux = 40;
  s.v1 = 1.25;
  s.v2 = -3;
  s.slot = 14;
  s.componentMode = 0;
  s.markedSlot = 14;
  s.markedDrawn = true;
  s.lastWaveKey = '2';
  for (int slot : {14, 20}) {
    SceneDrawnWave d;
    d.slot = slot;
    d.shown = slot == 14;
    d.period = 24 / 40.0;
    d.withX = slot == 14;
    d.y.ux = 40;
    for (int i = 0; i <= 24; ++i) d.y.samples.push_back((i % 24) * 0.25 - 3);
    d.hasX = d.withX;
    d.x = d.y;
    s.drawn.push_back(d);
  }
  s.clocks = {0, 0.5, 1.25, 2};
  s.clockLabels = false;
  s.s2Shown = true;
  s.firstT = false;
  s.background = 0;
  s.follow = true;
  return SceneToText(s);
}

// Pieces a damaged file or a hand-edited one could hold where a value or a
// piece of syntax was.
const std::vector<std::string> TOKENS = {"0",
                                         "-1",
                                         "1",
                                         "2",
                                         "3",
                                         "12",
                                         "23",
                                         "24",
                                         "100",
                                         "101",
                                         "0.5",
                                         "17",
                                         "17.0000001",
                                         "0.04",
                                         "0.0400001",
                                         "1e-320",
                                         "1e308",
                                         "1e999",
                                         "-1e999",
                                         "4294967296",
                                         "9223372036854775807",
                                         "-9223372036854775809",
                                         "18446744073709551616",
                                         "NaN",
                                         "Infinity",
                                         "true",
                                         "false",
                                         "null",
                                         "\"\"",
                                         "\"&\"",
                                         "\"b\"",
                                         "\"navy\"",
                                         "\"\\u0000\"",
                                         "\"\\ud800\"",
                                         "[]",
                                         "{}",
                                         "[",
                                         "]",
                                         "{",
                                         "}",
                                         ",",
                                         ":",
                                         "\"",
                                         "\\",
                                         "[[[[[[[[[[[[[[[[[[",
                                         "{\"slot\": 3}",
                                         "\xff",
                                         "\xc3\x28",
                                         "\x00"};

std::string mutate(std::string text, std::mt19937& rng) {
  auto pick = [&rng](std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  const int rounds = 1 + static_cast<int>(pick(4));
  for (int r = 0; r < rounds; ++r) {
    const std::size_t at = pick(text.size() + 1);
    switch (pick(7)) {
      case 0:  // one byte changed
        if (!text.empty()) text[pick(text.size())] = static_cast<char>(pick(256));
        break;
      case 1:  // a span dropped
        if (at < text.size()) text.erase(at, 1 + pick(std::min<std::size_t>(64, text.size() - at)));
        break;
      case 2:  // a token put in
        text.insert(at, TOKENS[pick(TOKENS.size())]);
        break;
      case 3: {  // a number replaced by a token
        const std::size_t from = text.find_first_of("-0123456789", at);
        if (from == std::string::npos) break;
        const std::size_t to = text.find_first_not_of("-+.eE0123456789", from);
        text.replace(from, (to == std::string::npos ? text.size() : to) - from,
                     TOKENS[pick(TOKENS.size())]);
        break;
      }
      case 4:  // cut short
        text.resize(at);
        break;
      case 5: {  // a span repeated
        const std::size_t n =
            pick(std::min<std::size_t>(200, text.size() - std::min(at, text.size())) + 1);
        text.insert(at, text.substr(at, n));
        break;
      }
      default: {  // a value of another member swapped in
        const std::size_t colon = text.find(':', at);
        const std::size_t other = text.find(':', pick(text.size() + 1));
        if (colon == std::string::npos || other == std::string::npos) break;
        const std::size_t end = text.find_first_of(",}\n", other + 1);
        if (end == std::string::npos) break;
        const std::string value = text.substr(other + 1, end - other - 1);
        const std::size_t myEnd = text.find_first_of(",}\n", colon + 1);
        if (myEnd == std::string::npos) break;
        text.replace(colon + 1, myEnd - colon - 1, value);
        break;
      }
    }
  }
  return text;
}

TEST(SceneFuzz, DamagedTextsAreRefusedInOneLineOrReadBackTheSame) {
  memdrv::use(1024, 768);
  startUp();
  sim.demoIndex = DEMO_STEPS;
  const std::vector<std::string> bases = {
      richScene(), SceneToText(CurrentScene()),
      "{\"format\": \"korvelande-scene\", \"version\": 1, \"c\": 3, \"drawn\": []}"};
  for (const std::string& b : bases) {
    std::string error;
    ASSERT_TRUE(SceneFromText(b, nullptr, &error)) << error;
  }

  std::mt19937 rng(20240924);
  int accepted = 0, opened = 0;
  std::set<std::string> errorsSeen;
  for (int i = 0; i < INPUTS; ++i) {
    std::string text;
    if (i % 50 == 0) {
      // Now and then bytes of no kind at all.
      text.resize(std::uniform_int_distribution<std::size_t>(0, 300)(rng));
      for (char& ch : text) ch = static_cast<char>(rng());
    } else {
      text = mutate(bases[static_cast<std::size_t>(i) % bases.size()], rng);
    }
    Scene scene;
    std::string error;
    if (!SceneFromText(text, &scene, &error)) {
      ASSERT_FALSE(error.empty()) << "input " << i;
      ASSERT_EQ(error.find('\n'), std::string::npos) << "input " << i;
      errorsSeen.insert(error.substr(0, error.find(" : ")));
      continue;
    }
    ++accepted;
    const std::string written = SceneToText(scene);
    Scene again;
    ASSERT_TRUE(SceneFromText(written, &again, &error)) << "input " << i << ": " << error;
    ASSERT_EQ(SceneToText(again), written) << "input " << i;
    if (opened < OPENED_AT_MOST && i % 7 == 0) {
      ++opened;
      ApplyScene(scene);
      for (int p = 0; p < 3; ++p) ASSERT_TRUE(mainLoopPass()) << "input " << i;
    }
  }
  // The damage must reach past the syntax into the checks of the values.
  EXPECT_GT(accepted, INPUTS / 100);
  EXPECT_GT(errorsSeen.size(), 20u);
  std::printf("%d of %d accepted, %d opened, %zu kinds of refusal\n", accepted, INPUTS, opened,
              errorsSeen.size());
}

}  // namespace
