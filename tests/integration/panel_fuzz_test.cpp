// Bad input: a long seeded random run of keys, clicks, drags, right clicks
// and wheel turns over the whole window, through the real main loop and the
// real mode switch, starting in each mode. After every gesture the lit boxes
// must tell the state, and the read-outs must show the current values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/readouts.h"
#include "tests/support/panel_helpers.h"

namespace {

// Every key of the main dispatcher except the three that open a modal loop
// of their own: 'f' (the wave editor), '*' (the console dialog) and Escape
// (sent below only with its answer).
constexpr int KEYS[] = {'W',        'w',          'D',
                        'd',        'c',          'C',
                        'u',        'z',          'g',
                        GrKey_Up,   GrKey_Down,   'V',
                        'v',        'o',          'p',
                        'P',        'i',          'k',
                        'K',        'h',          GrKey_Right,
                        GrKey_Left, '0',          '1',
                        '2',        '3',          '4',
                        '5',        '6',          '7',
                        '8',        '9',          'a',
                        'b',        '>',          '<',
                        '&',        '+',          '-',
                        'r',        'R',          'm',
                        'M',        's',          'S',
                        GrKey_F1,   GrKey_F2,     GrKey_F3,
                        GrKey_F4,   GrKey_F5,     GrKey_F6,
                        'F',        'T',          '=',
                        '/',        GrKey_PageUp, GrKey_PageDown,
                        'x',        'q',          GrKey_F12,
                        GrKey_Home};
constexpr int EDITOR_KEY_BOX = 44;
constexpr int EXIT_KEY_BOX = 46;

class RandomUser {
 public:
  explicit RandomUser(unsigned seed) : rng_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  void pass() { ASSERT_TRUE(mainLoopPass()) << "the program ended"; }

  // A point of the window: half the time on or just around one of the
  // boxes of the main screen, else anywhere, mostly on the panel.
  panel::Point somewhere() {
    const int w = memdrv::windowW(), h = memdrv::windowH();
    if (below(2)) {
      const int i = below(63);
      const BoxCorner o = BoxOrigin(i);
      const int x = o.x - 1 + below(keyBoxes[i].w + 3), y = o.y - 1 + below(keyBoxes[i].h + 3);
      // The S2 panel lies beyond the right edge of the narrow modes.
      return {std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)};
    }
    const int top = below(5) == 0 ? 0 : sim.H;
    return {below(w), top + below(h - top)};
  }

  // A press point that does not start the editor or the exit question.
  panel::Point pressPoint() {
    for (;;) {
      const panel::Point p = somewhere();
      if (!BoxContains(EDITOR_KEY_BOX, p.x, p.y) && !BoxContains(EXIT_KEY_BOX, p.x, p.y)) {
        return p;
      }
    }
  }

  void gesture() {
    switch (below(9)) {
      case 0:
      case 1:
        memdrv::key(KEYS[below(sizeof KEYS / sizeof KEYS[0])]);
        pass();
        break;
      case 2: {  // click, held a while
        const panel::Point p = pressPoint();
        memdrv::buttonDown(1, p.x, p.y);
        pass();
        for (int n = below(4); n > 0; --n) {
          memdrv::advance(below(2) ? below(40) : 300 + below(400));
          pass();
        }
        memdrv::buttonUp(1, p.x, p.y);
        pass();
        break;
      }
      case 3: {  // drag
        const panel::Point a = pressPoint(), b = somewhere();
        memdrv::buttonDown(1, a.x, a.y);
        pass();
        memdrv::motion(b.x, b.y);
        pass();
        memdrv::buttonUp(1, b.x, b.y);
        pass();
        break;
      }
      case 4: {
        const panel::Point p = somewhere();
        memdrv::click(2, p.x, p.y);
        pass();
        pass();
        break;
      }
      case 5:
        memdrv::wheel(below(2) ? 1 : -1);
        pass();
        pass();
        break;
      case 6:
        memdrv::key(GrKey_Escape);
        memdrv::key('n');
        pass();
        break;
      case 7: {  // released outside the window: the release is never seen
        const panel::Point a = pressPoint(), b = pressPoint();
        memdrv::buttonDown(1, a.x, a.y);
        pass();
        memdrv::motion(memdrv::windowW() + 5, a.y);
        pass();
        memdrv::buttonUp(1, memdrv::windowW() + 5, a.y);
        pass();
        // Back in the window, the next release ends the press, wherever.
        memdrv::buttonDown(1, b.x, b.y);
        pass();
        memdrv::buttonUp(1, b.x, b.y);
        pass();
        break;
      }
      default:
        pass();
        break;
    }
    pass();  // a quiet pass: whatever was pending is done
  }

 private:
  std::mt19937 rng_;
};

void expectLit(int box, bool lit, const char* why) {
  EXPECT_EQ(boxLit[box], lit ? 1 : 0) << "box " << box << ": " << why;
}

// The value on line `line` of box `box` reads as `r`.
void expectShown(int box, int line, const ReadoutText& r, const GrFont* font, int dy,
                 const char* what) {
  const BoxCorner o = BoxOrigin(box);
  const KeyBoxLine& l = keyBoxes[box].lines[line];
  EXPECT_EQ(panel::textMismatch(o.x + l.x, o.y + l.y + dy, r.text, r.cells, font, clGrey, clNight),
            0)
      << what << " should read \"" << panel::cellsOf(r.text, r.cells) << "\"";
}

void checkConsistency() {
  expectLit(31, sim.dt == 0, "frozen");
  expectLit(32, sim.dt != 0, "running");
  for (int k = 0; k < MODE_COUNT; ++k) expectLit(35 + k, k == sim.gmode, "current mode");
  for (int m = 0; m < 3; ++m) expectLit(41 + m, m == sim.componentMode, "components");
  for (int i = 0; i < 12; ++i) expectLit(i, i == sim.slot - sim.setBase, "current wave");
  expectLit(40, sim.s2Shown != 0, "S2 shown");
  // The mouse reaches the S2 panel's keys only where the panel is drawn.
  EXPECT_EQ(sim.boxLimit, sim.s2Shown && sim.W >= WIDE_WIDTH ? 62 : 58);
  for (int i : {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 33, 34, 44, 45, 46, 60, 61}) {
    expectLit(i, false, "no key is held");
  }
  EXPECT_GE(sim.dly, 0);
  EXPECT_LE(sim.dly, 250);
  EXPECT_GT(sim.dtStep, 0);
  EXPECT_LT(std::fabs(sim.S1.v), sim.c);
  EXPECT_LT(std::fabs(sim.S2.v), sim.c);
  if (sim.gmode == 0) return;

  for (int i : {47, 49, 50, 53, 54, 55, 56}) expectLit(i, false, "no key is held");
  expectLit(52, sim.followS1 != 0, "follow mode");
  expectLit(57, sim.showS0 != 0, "S0 shown");
  expectLit(58, sim.showMoving != 0, "moving strings shown");
  // Every key cell shows the colours of its flag.
  for (int i = 21; i <= 58; ++i) {
    const BoxCorner o = BoxOrigin(i);
    EXPECT_EQ(GrPixelC(GrScreenContext(), o.x + 1, o.y + 1), keyLabelBg[boxLit[i]]) << "box " << i;
  }
  expectShown(12, 0, FormatVelocity(sim.S1.v), labelFont, 0, "v1");
  expectShown(12, 2, FormatVelocity(sim.S1.b), labelFont, 0, "b1");
  expectShown(12, 1, FormatC(sim.c), smallFont, 4, "c");
  expectShown(13, 0, FormatOrigin(sim.x0), labelFont, 0, "or");
  expectShown(14, 0, FormatDtStep(sim.dtStep), labelFont, 0, "dt");
  expectShown(15, 0, FormatHalfPeriods(sim.halfPeriods), labelFont, 0, "nhp");
  expectShown(16, 0, FormatDelay(sim.dly), labelFont, 0, "dly");
  if (sim.s2Shown && modeWidth[sim.gmode] >= WIDE_WIDTH) {
    const bool big = sim.gmode == 4;
    expectShown(59, 0, FormatVelocity(sim.S2.v), big ? labelFont : smallFont, big ? 0 : 4, "v2");
    expectShown(59, 2, FormatVelocity(sim.S2.b), big ? labelFont : smallFont, big ? 0 : 4, "b2");
  }
}

class PanelFuzz : public ::testing::TestWithParam<int> {};

TEST_P(PanelFuzz, RandomInputKeepsThePanelTrue) {
  const int mode = GetParam();
  memdrv::use(1024, 768);
  startUp();
  RandomUser run(20240611u + static_cast<unsigned>(mode));
  for (int n = 0; n < 320; ++n) run.pass();  // the start-up demonstration, and a little more
  memdrv::key(GrKey_F1 + mode);
  run.pass();
  ASSERT_EQ(sim.gmode, mode);
  for (int g = 0; g < 1500; ++g) {
    SCOPED_TRACE(testing::Message() << "gesture " << g << ", mode " << sim.gmode);
    run.gesture();
    if (HasFatalFailure()) return;
    checkConsistency();
    if (HasFailure()) return;  // the first inconsistency is the one to read
  }
}

INSTANTIATE_TEST_SUITE_P(StartModes, PanelFuzz, ::testing::Range(0, MODE_COUNT),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Mode" + std::to_string(info.param);
                         });

}  // namespace
