// The command dispatcher: what each key does to the simulation state and to
// the lit boxes, the mode switches, the exit question and the right button.
#include "app/dispatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/readouts.h"
#include "tests/support/panel_helpers.h"
#include "waves/wave_table.h"

namespace {

// The dispatcher takes the key by reference and may replace it, so the value returned is what it
// left there: F3 for F5 on a 640 x 480 screen, -1 after the exit question.
int press(int key) {
  dispatch(key);
  return key;
}

// The screen shows the read-out `r` on line `line` of box `box`.
bool showsValue(int box, int line, const ReadoutText& r) {
  // A line's x and y are offsets from its box's corner, so the two are added to get the screen
  // position. The comparison covers r.cells cells, the width the read-out itself gives.
  const BoxCorner o = BoxOrigin(box);
  const KeyBoxLine& l = keyBoxes[box].lines[line];
  return panel::textMismatch(o.x + l.x, o.y + l.y, r.text, r.cells, labelFont, clGrey, clNight) ==
         0;
}

// One row of the table below: `before` adjusts the freshly started state, `keys` are dispatched in
// order, and `check` then looks at the result. A check may press further keys to follow a
// sequence.
struct KeyCase {
  const char* name;
  std::vector<int> keys;
  std::function<void()> check;
  // The empty default lets a row leave this member out; calling a std::function that holds nothing
  // would throw.
  std::function<void()> before = [] {};
};

// Each case starts from a fresh program in mode 4 on a 1024 x 768 screen
// (slot 3, period 10, at most 8 half-periods), then presses its keys.
TEST(Dispatch, KeysChangeTheStateAndTheirBoxes) {
  // The [=] checks copy these two. They have to equal the program's start values of the light
  // speed and the velocity step, or the expected velocities below are wrong.
  const double c = 5, dv = 0.02;
  const std::vector<KeyCase> cases = {
      {"W 300 times stops at 250", std::vector<int>(300, 'W'),
       [] {
         EXPECT_EQ(sim.dly, 250);
         EXPECT_TRUE(showsValue(16, 0, FormatDelay(250)));
       }},
      {"w at 0 stays 0", {'w'}, [] { EXPECT_EQ(sim.dly, 0); }},
      {"D while running",
       {'D'},
       [] {
         EXPECT_DOUBLE_EQ(sim.dtStep, 0.0101);
         EXPECT_EQ(sim.dt, sim.dtStep);
         EXPECT_TRUE(showsValue(14, 0, FormatDtStep(0.0101)));
       }},
      {"D while frozen leaves the picture frozen",
       {'p', 'D'},
       [] {
         EXPECT_DOUBLE_EQ(sim.dtStep, 0.0101);
         // Freezing is dt = 0 while dtStep keeps the step to resume with, so 'D' may change dtStep
         // here but must not write dt, or the picture would start moving.
         EXPECT_EQ(sim.dt, 0);
       }},
      {"d at the floor",
       {'d'},
       [] {
         EXPECT_EQ(sim.dtStep, 0.0001);
         EXPECT_EQ(sim.dt, 0.0001);
         // The state began at exactly twice the floor, so the first 'd' came down to 0.0001; this
         // second one must leave both values there.
         press('d');
         EXPECT_EQ(sim.dtStep, 0.0001);
         EXPECT_EQ(sim.dt, 0.0001);
       },
       [] { sim.dtStep = sim.dt = 2 * 0.0001; }},
      {"p freezes",
       {'p'},
       [] {
         EXPECT_EQ(sim.dt, 0);
         EXPECT_EQ(boxLit[31], 1);
         EXPECT_EQ(boxLit[32], 0);
       }},
      {"p while frozen advances t by exactly dtStep",
       {'p'},
       [] {
         // The first 'p' has already frozen the picture, so t0 is a standing time. The exact
         // comparison below asks for a single addition of dtStep, with dt still 0 afterwards.
         const double t0 = sim.t;
         press('p');
         EXPECT_EQ(sim.t, t0 + sim.dtStep);
         EXPECT_EQ(sim.dt, 0);
         EXPECT_EQ(boxLit[31], 1);
       },
       [] { sim.t = 1.37; }},
      {"P resumes",
       {'p', 'P'},
       [] {
         EXPECT_EQ(sim.dt, sim.dtStep);
         EXPECT_EQ(boxLit[31], 0);
         EXPECT_EQ(boxLit[32], 1);
       }},
      {"P while running keeps its box lit", {'P'}, [] { EXPECT_EQ(boxLit[32], 1); }},
      {"two Up steps add relativistically",
       {GrKey_Up, GrKey_Up},
       [=] {
         // With c = 5 and dv = 0.02 this is 0.04 / 1.000016, about 0.03999936. A plain sum would
         // give 0.04, off by some 6e-7, which the tolerance of 1e-12 rejects.
         EXPECT_NEAR(sim.S1.v, 2 * dv / (1 + dv * dv / (c * c)), 1e-12);
         EXPECT_NEAR(sim.S1.b, std::sqrt(1 - sim.S1.v * sim.S1.v / (c * c)), 1e-12);
         EXPECT_TRUE(showsValue(12, 0, FormatVelocity(sim.S1.v)));
       }},
      {"Down from rest", {GrKey_Down}, [=] { EXPECT_NEAR(sim.S1.v, -dv, 1e-12); }},
      {"V steps S2 while it is hidden",
       {'V'},
       [=] {
         EXPECT_NEAR(sim.S2.v, dv, 1e-12);
         EXPECT_EQ(sim.S1.v, 0);
       }},
      {"Right moves the origin one step of the grid",
       {GrKey_Right, GrKey_Right, GrKey_Left},
       [] {
         // Two steps right and one left leave one step, 10 / 80 = 0.125.
         EXPECT_DOUBLE_EQ(sim.x0, 10.0 / 80);
         EXPECT_TRUE(showsValue(13, 0, FormatOrigin(0.125)));
       }},
      {"a wave key selects its wave and lights only its box",
       {'5'},
       [] {
         EXPECT_EQ(sim.slot, 5);
         EXPECT_EQ(sim.lastWaveKey, '5');
         EXPECT_EQ(sim.evalA, 5);
         // All twelve wave boxes are checked, because the program starts with box 3 lit and
         // selecting another wave has to put it out.
         for (int i = 0; i < 12; ++i) EXPECT_EQ(boxLit[i], i == 5) << i;
       }},
      {"b is the twelfth wave", {'b'}, [] { EXPECT_EQ(sim.slot, 11); }},
      {"> then < move the lit component box",
       {'>', '<'},
       [] {
         EXPECT_EQ(sim.componentMode, COMPONENT_LEFT);
         // The left component alone is made by evaluating ZERO_SLOT as the first wave and keeping
         // the current slot, 3, as the second.
         EXPECT_EQ(sim.evalA, ZERO_SLOT);
         EXPECT_EQ(sim.evalB, 3);
         EXPECT_EQ(boxLit[41], 0);
         EXPECT_EQ(boxLit[42], 1);
         EXPECT_EQ(boxLit[43], 0);
       }},
      {"& again keeps & lit",
       {'&'},
       [] {
         EXPECT_EQ(sim.componentMode, COMPONENT_BOTH);
         EXPECT_EQ(boxLit[43], 1);
       }},
      {"+ stops at the slot's maximum and is kept by the slot", std::vector<int>(10, '+'),
       [] {
         // The quotient is 1024 / 125 = 8.19, so the last of the ten presses must be refused.
         EXPECT_EQ(sim.halfPeriods, 8);  // trunc(1024 / (10 * 25 * 0.5))
         EXPECT_EQ(waveTable.halfPeriodCount[3], 8);
         EXPECT_TRUE(showsValue(15, 0, FormatHalfPeriods(8)));
       }},
      {"- stops at 1", std::vector<int>(5, '-'), [] { EXPECT_EQ(sim.halfPeriods, 1); }},
      {"r and R scroll by 2", {'r', 'r', 'R'}, [] { EXPECT_EQ(sim.xScroll, 1024 / 4 - 2); }},
      {"m spreads the lines until S0 is at row 1", std::vector<int>(400, 'm'),
       [] {
         EXPECT_EQ(sim.yS0, 1);
         // The two lines move by equal amounts about the middle row, 196, so their sum stays 392:
         // with S0 at row 1, S1 is at row 391.
         EXPECT_EQ(sim.yS0 + sim.yS1, 392 / 2 * 2);
       }},
      {"M closes them until S1 is at row 1", std::vector<int>(400, 'M'),
       [] { EXPECT_EQ(sim.yS1, 1); }},
      {"m with S2 shown moves S2 and S1",
       {'T', 'm'},
       [] {
         // With S2 shown the outer lines start a quarter of the height from the middle, at rows 98
         // and 294. One 'm' moves them apart to 97 and 295, while S0 keeps row 196.
         EXPECT_EQ(sim.yS2, 392 / 2 - 392 / 4 - 1);
         EXPECT_EQ(sim.yS1, 392 / 2 + 392 / 4 + 1);
         EXPECT_EQ(sim.yS0, 392 / 2);
       }},
      {"s then S: never both hidden",
       {'s', 'S'},
       [] {
         // 's' has hidden S0 when 'S' arrives to hide the moving frames, so S0 has to come back
         // for something to remain visible.
         EXPECT_EQ(sim.showS0, 1);
         EXPECT_EQ(sim.showMoving, 0);
         EXPECT_EQ(boxLit[57], 1);
         EXPECT_EQ(boxLit[58], 0);
       }},
      {"s hides S0",
       {'s'},
       [] {
         EXPECT_EQ(sim.showS0, 0);
         EXPECT_EQ(sim.showMoving, 1);
         EXPECT_EQ(boxLit[57], 0);
       }},
      {"g follows S1",
       {'g'},
       [] {
         EXPECT_EQ(sim.followS1, 1);
         EXPECT_EQ(boxLit[52], 1);
       }},
      {"c: navy, black, white with black strings, navy",
       {'c'},
       [] {
         EXPECT_EQ(sim.animBackground, clBlack);
         // The label options carry their own background colour, which has to follow the area's, or
         // each label would stand on a patch of the old colour.
         EXPECT_EQ(upText.bg, clBlack);
         press('c');
         EXPECT_EQ(sim.animBackground, clWhite2);
         // On white both the ink and strings drawn in the ink colour turn black; going on to navy
         // must turn both white again.
         EXPECT_EQ(sim.ink, clBlack);
         EXPECT_EQ(sim.movingColor, clBlack);
         EXPECT_EQ(upText2.bg, clWhite2);
         press('c');
         EXPECT_EQ(sim.animBackground, clNavy);
         EXPECT_EQ(sim.ink, clWhite);
         EXPECT_EQ(sim.movingColor, clWhite);
         EXPECT_EQ(upText.bg, clNavy);
       }},
      {"c to white with orange strings makes them navy",
       {'C', 'c', 'c'},
       [] { EXPECT_EQ(sim.movingColor, clNavy); }},
      {"C: orange, then the ink again",
       {'C'},
       [] {
         EXPECT_EQ(sim.movingColor, clOrange);
         press('C');
         EXPECT_EQ(sim.movingColor, clWhite);
       }},
      {"C on white: navy, then black",
       {'c', 'c', 'C'},
       [] {
         // The colour 'C' alternates with the ink depends on the background: navy on white, where
         // the darker backgrounds use orange.
         EXPECT_EQ(sim.movingColor, clNavy);
         press('C');
         EXPECT_EQ(sim.movingColor, clBlack);
       }},
      {"F switches to the same place in the other set",
       {'F'},
       [] {
         EXPECT_EQ(sim.setBase, 12);
         // A slot is the set's base plus the place in the set, 12 + 3 = 15. The boxes show only
         // the place, so box 3 stays lit.
         EXPECT_EQ(sim.slot, 15);
         for (int i = 0; i < 12; ++i) EXPECT_EQ(boxLit[i], i == 3) << i;
         press('F');
         EXPECT_EQ(sim.slot, 3);
       }},
      {"T shows S2 and opens its keys to the mouse",
       {'T'},
       [] {
         EXPECT_EQ(sim.s2Shown, 1);
         // boxLimit is the last box the mouse can reach; showing S2 raises it to 62 so that the
         // panel's own keys are included.
         EXPECT_EQ(sim.boxLimit, 62);
         EXPECT_EQ(boxLit[40], 1);
       }},
      {"f comes back from the editor to the current wave lit",
       {'5', 'f'},
       [] {
         // The editor keeps control until it gets a key, so press('f') returns only because the
         // idle hook was installed before the keys were sent.
         for (int i = 0; i < 12; ++i) EXPECT_EQ(boxLit[i], i == 5) << i;
         EXPECT_EQ(sim.slot, 5);
         EXPECT_EQ(sim.componentMode, COMPONENT_BOTH);
         EXPECT_EQ(boxLit[43], 1);
       },
       // The editor, waiting for a key, is told to leave ('e' + "xit").
       [] { memdrv::setIdleHook([] { memdrv::key('e'); }); }},
      {"a wheel key or an unknown one changes nothing",
       {GrKey_F12, -1, -2, 'q'},
       [] {
         EXPECT_EQ(sim.gmode, 4);
         EXPECT_EQ(sim.dly, 0);
         EXPECT_EQ(sim.dt, 0.01);
       }},
  };
  // The order matters: `before` has to follow startUp() so that its values are the ones the keys
  // act on, and a hook it installs has to be in place before a key that waits for input.
  for (const KeyCase& k : cases) {
    SCOPED_TRACE(k.name);
    memdrv::use(1024, 768);
    startUp();
    k.before();
    for (int key : k.keys) press(key);
    k.check();
  }
}

// The mode switch's rules on the screens that limit it.
TEST(Dispatch, F5OnAScreenThatAllowsOnlyMode2) {
  memdrv::use(640, 480);
  startUp();
  ASSERT_EQ(bestMode, 2);
  press(GrKey_F1);
  ASSERT_EQ(sim.gmode, 0);
  // Taken in mode 0, because the switch below rescales both steps.
  const double dt = sim.dt, dtStep = sim.dtStep;
  // F5 asks for mode 4, but the best here is 2, so the dispatcher carries on as F3 and leaves that
  // key in the caller's variable.
  EXPECT_EQ(press(GrKey_F5), GrKey_F3);
  EXPECT_EQ(sim.gmode, 2);
  EXPECT_EQ(memdrv::windowW(), 640);
  EXPECT_EQ(memdrv::windowH(), 480);
  // Going from mode 0 to mode 2 makes the step a third larger. dt and dtStep must be scaled
  // together, since they are equal while the picture runs.
  EXPECT_DOUBLE_EQ(sim.dt, dt * 2 / 1.5);
  EXPECT_DOUBLE_EQ(sim.dtStep, dtStep * 2 / 1.5);
  // The lit mode box is 35 plus the mode reached, not the one asked for: 37 for mode 2, while F5's
  // box 39 stays dark.
  EXPECT_EQ(boxLit[37], 1);
  EXPECT_EQ(boxLit[39], 0);
  EXPECT_EQ(boxLit[3], 1) << "the current wave";
  EXPECT_EQ(boxLit[43], 1) << "the current components";
}

// F1 to F5 ask for modes 0 to 4, and a mode above the screen's best is replaced by the best: F5 at
// 800 x 600 gives 3. The last row is within its limit, so F2 gives mode 1 as asked.
TEST(Dispatch, FKeysBeyondTheScreenActAsTheLargestMode) {
  struct Case {
    int w, h, key, mode;
  } cases[] = {
      {640, 480, GrKey_F4, 2}, {800, 600, GrKey_F5, 3}, {800, 600, GrKey_F4, 3},
      {320, 240, GrKey_F2, 0}, {320, 240, GrKey_F5, 0}, {1024, 768, GrKey_F2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " key " << c.key);
    memdrv::use(c.w, c.h);
    startUp();
    press(c.key);
    EXPECT_EQ(sim.gmode, c.mode);
    EXPECT_EQ(memdrv::windowW(), modeWidth[c.mode]);
  }
}

TEST(Dispatch, ModeSwitchKeepsS2Shown) {
  memdrv::use(1024, 768);
  startUp();
  press('T');
  // The comma operator makes 'V' act first, so v2 is the velocity after the step.
  const double v2 = (press('V'), sim.S2.v);
  // The switch leaves 'T' in the key, because S2 has to be shown again in the new window; its
  // velocity must survive that.
  EXPECT_EQ(press(GrKey_F4), 'T');
  EXPECT_EQ(sim.gmode, 3);
  EXPECT_EQ(sim.s2Shown, 1);
  EXPECT_EQ(sim.boxLimit, 62);
  EXPECT_EQ(boxLit[40], 1);
  EXPECT_EQ(sim.S2.v, v2);
  // Row 196 - 98 = 98, the starting place of S2's line when it is shown.
  EXPECT_EQ(sim.yS2, 392 / 2 - 392 / 4);
}

// On a wide but short screen the standard size of mode 4 (1024 x 768) is
// taller than the screen: F6 then falls back to the largest mode that fits
// instead of failing to open the window, and F6 again comes back to mode 4.
TEST(Dispatch, F6OnAShortScreenStaysOnTheScreen) {
  memdrv::use(1280, 720);
  startUp();
  ASSERT_EQ(sim.gmode, 4);
  press(GrKey_F6);
  EXPECT_EQ(sim.layoutToggled, 1);
  EXPECT_EQ(sim.gmode, 3);
  EXPECT_EQ(memdrv::windowW(), 800);
  EXPECT_EQ(memdrv::windowH(), 600);
  EXPECT_EQ(boxLit[38], 1);
  press(GrKey_F6);
  EXPECT_EQ(sim.layoutToggled, 0);
  EXPECT_EQ(sim.gmode, 4);
  EXPECT_EQ(memdrv::windowW(), 1280);
  EXPECT_EQ(memdrv::windowH(), 720);
  // The window size depends on the toggle as well as on the mode: with layoutToggled back at 0,
  // mode 3 is 1000 x 610 and not the 800 x 600 seen above.
  press(GrKey_F4);
  EXPECT_EQ(memdrv::windowW(), 1000);
  EXPECT_EQ(memdrv::windowH(), 610);
  press(GrKey_F5);
  EXPECT_EQ(memdrv::windowW(), 1280);
  EXPECT_EQ(memdrv::windowH(), 720);
}

TEST(Dispatch, F6AlternatesTheSizeSetsInTheCurrentMode) {
  memdrv::use(1366, 768);
  startUp();
  press(GrKey_F3);
  EXPECT_EQ(memdrv::windowW(), 682);
  // F6 flips the size set and then re-enters the current mode through that mode's own key, here F3
  // for mode 2.
  EXPECT_EQ(press(GrKey_F6), GrKey_F3);
  EXPECT_EQ(memdrv::windowW(), 640);
  EXPECT_EQ(memdrv::title(), "KORVELANDE 5.4.2g RV 640x480-1");
  press(GrKey_F6);
  EXPECT_EQ(memdrv::windowW(), 682);
  EXPECT_EQ(sim.gmode, 2);
}

// '*' needs mode 1 for the console dialog: from modes 3 and 4 it switches
// first, and when that switch has to show S2 again the dialog waits for the
// next pass through the override.
TEST(Dispatch, SettingsKeySwitchesToMode1First) {
  memdrv::use(1024, 768);
  startUp();
  // Whoever waits for a key gets "n" and Enter: the dialog's first question
  // answered no.
  memdrv::setIdleHook([] {
    memdrv::key('n');
    memdrv::key(GrKey_Return);
  });
  // S2 is hidden, so nothing has to be shown again after the switch: the dialog runs within this
  // one call, the key stays '*', and no override is left pending (-1).
  EXPECT_EQ(press('*'), '*');
  EXPECT_EQ(sim.gmode, 1);
  EXPECT_EQ(sim.keyOverride, -1);

  press(GrKey_F5);
  press('T');
  // The key now has to carry 'T' to bring S2 back, so '*' is kept in keyOverride instead of being
  // lost.
  EXPECT_EQ(press('*'), 'T');
  EXPECT_EQ(sim.gmode, 1);
  EXPECT_EQ(sim.s2Shown, 1);
  EXPECT_EQ(sim.keyOverride, '*');
  // No main loop runs here, so the test dispatches the overriding key itself. Mode 1 is already
  // set, so this time the dialog opens and the override is cleared.
  press('*');  // the next pass
  EXPECT_EQ(sim.keyOverride, -1);
  EXPECT_EQ(sim.gmode, 1);
}

// ---------------------------------------------------------------------------
// Exit question
// ---------------------------------------------------------------------------

class ExitQuestion : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
    GrCloseRequested();  // armed, as the main loop has it after its first pass
  }
};

TEST_F(ExitQuestion, AnswersThatQuitAndThatResume) {
  struct Case {
    const char* name;
    std::function<void()> answer;
    bool quits;
  } cases[] = {
      {"n resumes", [] { memdrv::key('n'); }, false},
      {"a click is not an answer",
       [] {
         // The question goes on waiting after the click, so a key has to follow to end it; 'q' is
         // not one of the quitting answers.
         memdrv::click(1, 500, 500);
         memdrv::key('q');
       },
       false},
      {"Escape quits", [] { memdrv::key(GrKey_Escape); }, true},
      {"y quits", [] { memdrv::key('y'); }, true},
      {"Y quits", [] { memdrv::key('Y'); }, true},
      {"closing the window quits", [] { memdrv::closeBox(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one started program, so a quitting case would otherwise leave its flag set
    // for the next.
    sim.exitRequested = false;
    // The answer is queued before the question is asked, because press() does not return until it
    // has one. In the Escape case the first Escape asks and the queued one answers.
    c.answer();
    // The key is used up whatever the answer, so nothing after the dispatcher acts on Escape
    // again.
    EXPECT_EQ(press(GrKey_Escape), -1);
    EXPECT_EQ(sim.exitRequested, c.quits);
  }
}

// The question waits without spinning: the answer typed 300 ms later is
// seen, the clock having moved by sleeps of its own.
TEST_F(ExitQuestion, WaitsForALateAnswerAndShowsTheQuestion) {
  const std::int64_t asked = memdrv::now();
  // Scheduled before the key is pressed, since the question holds control until this answer
  // arrives.
  memdrv::at(asked + 300, [] { memdrv::key('n'); });
  press(GrKey_Escape);
  EXPECT_FALSE(sim.exitRequested);
  EXPECT_GE(memdrv::now(), asked + 300);
  // The 10 ms allowed past the answer limits how long each sleep of the waiting question may be.
  EXPECT_LE(memdrv::now(), asked + 310);
  // "E" in the 24 x 48 font, red on black, at (W/2 - 144, H/2 - 24); "?"
  // is not in that font and shows as a black cell.
  const int x = 1024 / 2 - 144, y = 392 / 2 - 24;
  EXPECT_EQ(panel::textMismatch(x, y, "Exit", 4, bigFont, clRed, clBlack), 0);
  // Cell 5 follows "Exit" and a space. Comparing it with an empty text one cell wide asks for
  // plain background.
  EXPECT_EQ(panel::textMismatch(x + 5 * 24, y, "", 1, bigFont, clRed, clBlack), 0);
}

// ---------------------------------------------------------------------------
// Right button
// ---------------------------------------------------------------------------

void rightClickAt(panel::Point p, int& key) {
  // rightClick() reads the global event, so it is cleared first to keep fields of an earlier click
  // out of this one.
  inputEvent = GrMouseEvent{};
  inputEvent.flags = GR_M_RIGHT_DOWN;
  inputEvent.buttons = GR_M_RIGHT;
  inputEvent.x = p.x;
  inputEvent.y = p.y;
  rightClick(key);
}

TEST(RightClick, MarksTheCurrentWaveAndStartsTheReturn) {
  memdrv::use(1024, 768);
  startUp();
  // -1 stands for no key; the clicks on wave boxes must leave it so, as checked before S2 is
  // shown.
  int key = -1;
  rightClickAt(panel::centreOf(5), key);  // not the current wave
  EXPECT_EQ(sim.marked.slot, -1);
  rightClickAt(panel::centreOf(3), key);
  EXPECT_EQ(sim.marked.slot, 3);
  EXPECT_FALSE(sim.marked.isDrawn);
  EXPECT_EQ(boxLit[3], 1) << "still lit as the current wave";
  const BoxCorner o = BoxOrigin(3);
  // The point is on the box's left edge. A click inside would take the mark off again, so the mark
  // staying at 3 shows that the frame does not count as the box.
  rightClickAt({o.x, o.y + 10}, key);  // on its frame line
  EXPECT_EQ(sim.marked.slot, 3);
  rightClickAt(panel::centreOf(3), key);
  EXPECT_EQ(sim.marked.slot, -1);
  EXPECT_EQ(boxLit[3], 1);
  EXPECT_EQ(key, -1);

  // Box 62 belongs to the S2 panel and is within the mouse's reach only while S2 is shown.
  press('T');
  rightClickAt(panel::centreOf(62), key);
  EXPECT_EQ(key, '/');
  // A value other than '/' is put in first, so that an untouched key can be told from one set to
  // '/' again.
  key = 'p';
  sim.twinsReturn = 1;
  rightClickAt(panel::centreOf(62), key);
  EXPECT_EQ(key, 'p') << "not while a return runs";
}

}  // namespace
