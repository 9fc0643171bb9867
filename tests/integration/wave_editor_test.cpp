// The wave editor as the user meets it ('f' in the animation, memory driver,
// mode 4 on a 1024 x 768 screen): its start states, the keys and boxes of
// the panel, the pick-up of the marked wave, leaving, and the drawn wave
// back in the animation.
#include "editor/wave_editor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/main_loop.h"
#include "core/sim_state.h"
#include "editor/edit_state.h"
#include "editor/grid.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/help.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "tests/support/panel_helpers.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

namespace {

constexpr int GX0 = 24;  // grid's left edge in mode 4 at ux 25
constexpr int YC = 196;  // its axis

// User actions played one after another while the program waits for input,
// each `delay` virtual ms after the one before.
struct Step {
  int delay;
  std::function<void()> action;
};

class WaveEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
    ASSERT_EQ(sim.gmode, 4);
    ASSERT_EQ(sim.slot, 3);
    memdrv::setIdleHook([this] { idle(); });
  }

  void idle() {
    const std::int64_t now = memdrv::now();
    if (!steps.empty()) {
      if (now < next) return;
      const Step step = steps.front();
      steps.pop_front();
      step.action();
      next = memdrv::now() + (steps.empty() ? 0 : steps.front().delay);
      lastAction = memdrv::now();
      return;
    }
    // A test that lost its way still ends: Escape and a left click now and then.
    if (now > lastAction + 60000) {
      lastAction = now;
      memdrv::key(GrKey_Escape);
      memdrv::click(1, memdrv::pointerX(), memdrv::pointerY());
    }
  }

  // Plays the steps inside one run of the editor, entered by 'f'.
  void runEditor(std::vector<Step> script) {
    steps.assign(script.begin(), script.end());
    next = memdrv::now() + (steps.empty() ? 0 : steps.front().delay);
    lastAction = memdrv::now();
    int key = 'f';
    dispatch(key);
    EXPECT_TRUE(steps.empty()) << steps.size() << " steps were not played";
    steps.clear();
  }

  // Steps come 100 ms apart by default: the editor's own polls between
  // states (one each time the pointer is bounded anew) take what comes then.
  static Step type(int key, int delay = 100) {
    return {delay, [key] { memdrv::key(key); }};
  }
  static Step clickBox(int box, int delay = 100) {
    return {delay, [box] {
              const panel::Point p = panel::centreOf(box);
              memdrv::click(1, p.x, p.y);
            }};
  }
  static Step check(std::function<void()> f) { return {100, std::move(f)}; }

  // "y", then a straight y curve of n points from row0 (column gx0) to row1,
  // made by two clicks and ended by a key.
  static std::vector<Step> drawY(int n, int row0, int row1) {
    return {type('y'),
            {100, [row0] { memdrv::click(1, GX0, row0); }},
            {500, [=] { memdrv::click(1, GX0 + n - 1, row1); }},
            type('k', 500)};
  }
  static std::vector<Step> join(std::vector<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }

  // The y values the ramp drawY(n, row0, row1) gives: sample i is column
  // gx0 + n - i, sample n the closing one.
  static std::vector<double> ramp(int n, int row0, int row1) {
    std::vector<double> y(n + 1);
    for (int k = 0; k < n; ++k) {
      y[(n - k) % n] = (YC - (row0 + k * (row1 - row0) / static_cast<double>(n - 1))) * 2 / 20;
    }
    y[n] = y[0];
    return y;
  }

  static std::vector<double> yTable(int slot, int n) {
    const double* t = drawnStore.drawnTable[slot];
    return std::vector<double>(t, t + n + 1);
  }

  // The screen where the editor shows its panel, with the half-period
  // read-out (box 15, rewritten on return) left out.
  static std::vector<GrColor> underEditorPanel() {
    const BoxCorner b = BoxOrigin(EDITOR_PANEL_BOX);
    std::vector<GrColor> pixels;
    for (int y = b.y; y < b.y + keyBoxes[EDITOR_PANEL_BOX].h; ++y) {
      for (int x = b.x; x < b.x + keyBoxes[EDITOR_PANEL_BOX].w; ++x) {
        if (!BoxContains(15, x, y)) pixels.push_back(GrPixelC(GrScreenContext(), x, y));
      }
    }
    return pixels;
  }
  // The editor's panel is on the screen: its "ok" label is there.
  static bool editorPanelShown() {
    const BoxCorner o = BoxOrigin(93);
    return panel::textMismatch(o.x + 1 + 2, o.y + 1 + 1, "ok", 2, labelFont, keyLabelFg[0],
                               keyLabelBg[0], o.x + keyBoxes[93].w - 1,
                               o.y + keyBoxes[93].h - 1) == 0;
  }

  // The smoothing count beside the "s" box reads `count`.
  static bool showsCount(int count) {
    const BoxCorner b = BoxOrigin(EDITOR_PANEL_BOX);
    const KeyBoxLine& l = keyBoxes[EDITOR_PANEL_BOX].lines[4];
    const std::string text = std::to_string(count);
    return panel::textMismatch(b.x + l.x, b.y + l.y, text.c_str(), 4, labelFont, boxText.fg,
                               boxText.bg) == 0;
  }

  static bool showsPeriod(const char* text) {
    const GridGeometry g = EditorGrid();
    return panel::textMismatch(g.gx0, g.statusRow, text, static_cast<int>(strlen(text)), labelFont,
                               boxText.fg, sim.animBackground) == 0;
  }

  std::deque<Step> steps;
  std::int64_t next = 0;
  std::int64_t lastAction = 0;
};

TEST_F(WaveEditor, ADrawnWaveComesBackToTheAnimationMarkedAndShown) {
  const std::vector<double> expected = ramp(60, 150, 180);
  const std::vector<GrColor> before = underEditorPanel();
  bool shownWhileOpen = false;
  runEditor(join({drawY(60, 150, 180),
                  {check([&] { shownWhileOpen = editorPanelShown(); }), clickBox(93), type('e')}}));

  EXPECT_TRUE(shownWhileOpen);
  EXPECT_EQ(underEditorPanel(), before) << "the panel under the editor is back";
  ASSERT_EQ(editState.lastSample, 60);
  const std::vector<double> y = yTable(3, 60);
  for (int i = 0; i <= 60; ++i) EXPECT_NEAR(y[i], expected[i], 1e-12) << i;
  EXPECT_EQ(sim.marked.slot, 3);
  EXPECT_TRUE(sim.marked.isDrawn);
  EXPECT_EQ(lastEditedSlot, 3);
  EXPECT_EQ(waveTable.function[3], DrawnY);
  EXPECT_DOUBLE_EQ(waveTable.period[3], 60 / 25.0);
  EXPECT_EQ(waveTable.companion[3], ZERO_SLOT);
  EXPECT_EQ(sim.evalA, 3);
  int x1, y1, x2, y2;
  GrMouseGetLimits(&x1, &y1, &x2, &y2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(y1, 392 + 12);
  EXPECT_EQ(x2, 1023);
  EXPECT_EQ(y2, 767);

  // Box 3 is lit and carries "d" (drawn variant shown) and the mark.
  ASSERT_EQ(boxLit[3], 1);
  const BoxCorner o = BoxOrigin(3);
  // (The cell's top rows: the trace may cross its foot.)
  EXPECT_EQ(panel::textMismatch(o.x + 10, o.y + 1, "d", 1, labelFont, waveTrace[1], waveBack[1],
                                1 << 30, o.y + 12),
            0);

  // The animation goes on with the drawn wave: the frame changes with time.
  auto frameSum = [] {
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < sim.H; ++y) {
      for (int x = 0; x < sim.W; ++x)
        h = (h ^ GrPixelC(GrScreenContext(), x, y)) * 1099511628211ull;
    }
    return h;
  };
  memdrv::setIdleHook(nullptr);
  sim.demoIndex = 1 << 20;  // past the start-up demonstration
  ASSERT_TRUE(mainLoopPass());
  const std::uint64_t first = frameSum();
  for (int k = 0; k < 20; ++k) ASSERT_TRUE(mainLoopPass());
  EXPECT_NE(frameSum(), first);
}

TEST_F(WaveEditor, TheStartStateFollowsTheMarkedWave) {
  struct Case {
    const char* name;
    int marked;
    bool isDrawn;
    int ux;
    EditorState state;
  };
  const std::vector<Case> cases = {
      {"nothing marked", -1, false, 25, EDIT_START},
      {"built-in without x curve", 3, false, 25, EDIT_START_Y},
      {"built-in with a companion", 10, false, 25, EDIT_START_XY},
      {"too long for the grid", 10, false, 100, EDIT_START},  // 4 pi at ux 100 > 900 columns
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim.marked.slot = c.marked;
    sim.marked.isDrawn = c.isDrawn;
    sim.ux = c.ux;
    EXPECT_EQ(EditorStartState(), c.state);
  }
  sim.ux = 25;

  struct Accepts {
    EditorState state;
    std::string yes, no;
  };
  const std::vector<Accepts> keys = {
      {EDIT_START, "ey", "pPsoxd"},    {EDIT_START_Y, "eyp", "Psoxd"},
      {EDIT_START_XY, "eypP", "soxd"}, {EDIT_PANEL, "scYXo&hHdD", "eypPx"},
      {EDIT_AFTER_OK, "edx", "ysoYc"},
  };
  for (const Accepts& a : keys) {
    for (char k : a.yes) EXPECT_TRUE(EditorAcceptsKey(a.state, k)) << a.state << " " << k;
    for (char k : a.no) EXPECT_FALSE(EditorAcceptsKey(a.state, k)) << a.state << " " << k;
  }
  EXPECT_TRUE(EditorAcceptsKey(EDIT_PANEL, GrKey_Left));
  EXPECT_TRUE(EditorAcceptsKey(EDIT_PANEL, GrKey_Right));
  EXPECT_FALSE(EditorAcceptsKey(EDIT_START, GrKey_Right));
}

TEST_F(WaveEditor, EscapeInAStartStateLeavesWithoutMarking) {
  sim.marked.slot = 3;  // built-in: "p" would be offered
  const std::vector<GrColor> before = underEditorPanel();
  runEditor({type('P'), type(GrKey_Escape)});  // "P" is not offered without an x curve
  EXPECT_EQ(sim.marked.slot, 3);
  EXPECT_FALSE(sim.marked.isDrawn);
  EXPECT_EQ(lastEditedSlot, -1);
  EXPECT_FALSE(drawnStore.present[3]);
  EXPECT_TRUE(showsBuiltIn(3));
  EXPECT_EQ(underEditorPanel(), before);
}

TEST_F(WaveEditor, XAndYChooseTheCurveThatIsSmoothedAndItsCount) {
  std::vector<double> yBefore, xBefore;
  runEditor(join({drawY(40, 150, 190),
                  {type('o'),
                   type('x'),
                   // x: from row 120 at the first column up to 180 twenty columns on,
                   // then a key closes it back to 120.
                   {100, [] { memdrv::click(1, GX0, 120); }},
                   {500, [] { memdrv::click(1, GX0 + 20, 180); }},
                   type('k', 500),
                   check([&] {
                     ASSERT_EQ(waveTable.companion[3], DRAWN_X_SLOT);
                     EXPECT_EQ(boxLit[92], 1);  // X chosen after drawing x
                     EXPECT_EQ(boxLit[91], 0);
                     yBefore = yTable(3, 40);
                     xBefore = yTable(DRAWN_X_OFFSET + 3, 40);
                   }),
                   type('s'),
                   check([&] {
                     EXPECT_EQ(editState.xSmoothCount, 1);
                     EXPECT_EQ(editState.ySmoothCount, 0);
                     EXPECT_EQ(yTable(3, 40), yBefore);
                     EXPECT_NE(yTable(DRAWN_X_OFFSET + 3, 40), xBefore);
                     EXPECT_TRUE(showsCount(1));
                   }),
                   clickBox(91),  // Y
                   check([&] {
                     EXPECT_TRUE(showsCount(0));
                     EXPECT_EQ(boxLit[91], 1);
                     EXPECT_EQ(boxLit[92], 0);
                   }),
                   type('s'),
                   type('s'),
                   check([&] {
                     EXPECT_EQ(editState.ySmoothCount, 2);
                     EXPECT_EQ(editState.xSmoothCount, 1);
                     EXPECT_NE(yTable(3, 40), yBefore);
                     EXPECT_TRUE(showsCount(2));
                   }),
                   type('X'),
                   check([] { EXPECT_TRUE(showsCount(1)); }),
                   type('d'),
                   check([] { EXPECT_TRUE(showsPeriod("Wave Period = 1.56  ")); }),
                   type(GrKey_Escape)}}));
  // With an x curve, Escape in the panel is ok: finished and marked.
  EXPECT_EQ(sim.marked.slot, 3);
  EXPECT_EQ(lastEditedSlot, 3);
  EXPECT_EQ(waveTable.companion[3], DRAWN_X_SLOT);
  EXPECT_EQ(editState.lastSample, 39);
}

TEST_F(WaveEditor, PickingUpABuiltInWaveSamplesItsWholeColumns) {
  // Slot 4 holds a built-in profile of period 2 pi: 157 columns at ux 25
  // (157.08), 188 at ux 30 (188.50: cut, not rounded).
  ASSERT_DOUBLE_EQ(waveTable.builtInForm[4].period, 2 * std::numbers::pi);
  const WaveFn f = waveTable.function[4];
  struct Case {
    int ux, N;
    double period;
    const char* text;
  };
  for (const Case& c : {Case{25, 157, 6.28, "Wave Period = 6.28  "},
                        Case{30, 188, 188 / 30.0, "Wave Period = 6.27  "}}) {
    SCOPED_TRACE(c.ux);
    sim.ux = c.ux;
    recomputeMaxima(sim.W, sim.ux);
    sim.marked.slot = 4;
    sim.marked.isDrawn = false;
    runEditor({type('p'), check([&] {
                 ASSERT_EQ(editState.lastSample, c.N);
                 EXPECT_DOUBLE_EQ(waveTable.period[3], c.period);
                 EXPECT_TRUE(showsPeriod(c.text));
                 EXPECT_TRUE(showsCount(0));
                 const std::vector<double> y = yTable(3, c.N);
                 for (int i = 0; i <= c.N; ++i) {
                   ASSERT_EQ(y[i], f(static_cast<double>(i) / c.ux)) << i;
                 }
                 EXPECT_EQ(boxLit[85], 1);
                 EXPECT_EQ(boxLit[91], 1);
               }),
               type(GrKey_Escape), type(GrKey_Escape)});
    EXPECT_EQ(sim.marked.slot, 3);
    EXPECT_EQ(waveTable.companion[3], ZERO_SLOT);
    EXPECT_EQ(waveTable.function[3], DrawnY);
    // The marked wave itself is untouched.
    EXPECT_TRUE(showsBuiltIn(4));
  }
}

TEST_F(WaveEditor, PickingUpYAloneDropsTheXCurve) {
  for (const bool withX : {false, true}) {
    SCOPED_TRACE(withX ? "P keeps x" : "p drops x");
    // A wave with x = y, left with ok.
    runEditor(join({drawY(50, 140, 200), {type('o'), type('d'), type('o')}}));
    ASSERT_EQ(waveTable.companion[3], DRAWN_X_SLOT);
    ASSERT_EQ(EditorStartState(), EDIT_START_XY);
    // "p" leaves a y curve only: ok goes to the offer of x, then e finishes;
    // after "P" ok finishes at once.
    if (withX) {
      runEditor({type('P'), type('o')});
    } else {
      runEditor({type('p'), type('o'), type('e')});
    }
    EXPECT_EQ(waveTable.companion[3], withX ? DRAWN_X_SLOT : ZERO_SLOT);
    EXPECT_EQ(waveTable.drawnForm[3].companion, withX ? DRAWN_X_SLOT : ZERO_SLOT);
    EXPECT_EQ(EditorStartState(), withX ? EDIT_START_XY : EDIT_START_Y);
  }
}

TEST_F(WaveEditor, ReEnteringAfterOkContinuesTheEditing) {
  const std::vector<double> first = ramp(60, 150, 180);
  runEditor(join({drawY(60, 150, 180), {type('s'), type('s'), type('d'), type('o'), type('e')}}));
  ASSERT_EQ(editState.lastSample, 59);
  const std::vector<double> edited = yTable(3, 59);

  runEditor({type('p'), check([&] {
               EXPECT_EQ(editState.lastSample, 59);
               EXPECT_EQ(editState.ySmoothCount, 2);
               EXPECT_TRUE(showsCount(2));
               EXPECT_EQ(yTable(3, 59), edited);
             }),
             type('s'), check([] { EXPECT_EQ(editState.ySmoothCount, 3); }), type('c'), check([&] {
               // Back to the curve first drawn, not to the one picked up.
               ASSERT_EQ(editState.lastSample, 60);
               const std::vector<double> y = yTable(3, 60);
               for (int i = 0; i <= 60; ++i) EXPECT_NEAR(y[i], first[i], 1e-12) << i;
               EXPECT_EQ(editState.ySmoothCount, 0);
               EXPECT_TRUE(showsCount(0));
               EXPECT_TRUE(showsPeriod("Wave Period = 2.40  "));
             }),
             type('o'), type('e')});
}

TEST_F(WaveEditor, ADrawnWaveMadeAtAnotherUxIsResampledOnPickUp) {
  runEditor(join({drawY(60, 150, 180), {type('o'), type('e')}}));
  const std::vector<double> source = yTable(3, 60);
  // The console dialog doubles ux; the wave is picked up into slot 5.
  sim.ux = 50;
  recomputeMaxima(sim.W, sim.ux);
  int key = '5';
  dispatch(key);
  ASSERT_EQ(sim.slot, 5);
  ASSERT_EQ(EditorStartState(), EDIT_START_Y);
  runEditor({type('p'), check([&] {
               // 2.4 units are 120 columns at ux 50; every other one is a sample of
               // the source, the ones between lie half way.
               ASSERT_EQ(editState.lastSample, 120);
               EXPECT_DOUBLE_EQ(waveTable.period[5], 2.4);
               const std::vector<double> y = yTable(5, 120);
               for (int j = 0; j < 60; ++j) {
                 EXPECT_NEAR(y[2 * j], source[j], 1e-12) << j;
                 EXPECT_NEAR(y[2 * j + 1], (source[j] + source[j + 1]) / 2, 1e-12) << j;
               }
               EXPECT_NEAR(y[120], source[60], 1e-12);
             }),
             type('o'), type('e')});
  EXPECT_EQ(sim.marked.slot, 5);
}

TEST_F(WaveEditor, TheHelpPaneScrollsInEveryState) {
  helpTop = 10;
  DrawHelp(4, 0);
  runEditor(join({{{100, [] { memdrv::wheel(-1); }},
                   check([] { EXPECT_EQ(helpTop, 11); }),
                   type(GrKey_PageUp),
                   type(GrKey_PageUp),
                   check([] { EXPECT_EQ(helpTop, 9); })},
                  drawY(30, 150, 160),
                  {{100, [] { memdrv::wheel(1); }},
                   check([] { EXPECT_EQ(helpTop, 8); }),
                   type(GrKey_PageDown),
                   check([] { EXPECT_EQ(helpTop, 9); }),
                   type('o'),
                   {100, [] { memdrv::wheel(-1); }},
                   check([] { EXPECT_EQ(helpTop, 10); }),
                   type('e')}}));
  EXPECT_EQ(sim.marked.slot, 3);
}

}  // namespace
