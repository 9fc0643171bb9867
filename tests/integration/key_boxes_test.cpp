// The control panel's boxes through the memory driver: their layout in every
// mode, what their pictures show, and the translation of left-button
// gestures into keys on the virtual clock.
#include "screen/key_boxes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/dispatch.h"
#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/modes.h"
#include "tests/support/panel_helpers.h"

namespace {

using panel::centreOf;
using panel::Point;
using panel::pollClick;

// F1 + k through the dispatcher: the whole switch, lit boxes included.
void enterMode(int k) {
  int key = GrKey_F1 + k;
  dispatch(key);
}

// The program in mode 3 (89 x 42 boxes, 800 x 648) on a 1024 x 768 screen.
class Mode3Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    startUp();
    enterMode(3);
  }
};

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

TEST_F(Mode3Panel, LayoutFollowsTheRulesFor89x42Boxes) {
  const int top = panelTop[3];
  struct Expect {
    int box;
    int x, y, w, h;  // relative to the parent
    int parent;
  } cases[] = {
      {0, 0, top + 12, 89, 42, -1},  // first wave box
      {11, 3 * 91, top + 12 + 2 * 44, 89, 42, -1},
      {12, 4 * 91, top + 12, 89, 42, -1},  // v, c, b panel
      {20, 6 * 91, top + 12 + 2 * 44, 89, 42, -1},
      {21, 2, 3, 19, 16, 12},
      {22, 2, 22, 19, 16, 12},
      {37, 35, 3, 19, 16, 19},
      {39, 68, 3, 19, 16, 19},
      {47, 25, 2, 17, 10, 13},
      {48, 25, 30, 17, 10, 13},
      {51, 67, 2, 16, 10, 13},
      {59, 7 * 91, top + 12, 89, 42, -1},
      {62, 76, 14, 10, 10, 59},
      {80, 4 * 91, top + 12, 272, 131, -1},
      {87, 138, 3, 19, 16, 80},
      {92, 162, 22 + 42, 19, 16, 80},
      {98, 210, 106, 19, 16, 80},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(testing::Message() << "box " << c.box);
    const KeyBox& b = keyBoxes[c.box];
    EXPECT_EQ(b.x, c.x);
    EXPECT_EQ(b.y, c.y);
    EXPECT_EQ(b.w, c.w);
    EXPECT_EQ(b.h, c.h);
    EXPECT_EQ(b.parent, c.parent);
  }
  const KeyBox& editor = keyBoxes[80];
  EXPECT_STREQ(editor.lines[4].text, "moothing:");
  EXPECT_EQ(editor.lines[4].x, 231);  // after its advance past the text
  EXPECT_EQ(editor.lines[4].y, 5);
  EXPECT_EQ(editor.lines[9].x, 136);
  EXPECT_EQ(editor.lines[9].y, 110);
  EXPECT_EQ(editor.lines[0].x, 2 + 19 + 2);  // beside box 81
  // Value places: just after each label ("v=" is 16 points, "nhp=" 32).
  EXPECT_EQ(keyBoxes[12].lines[0].x, 25 + 16);
  EXPECT_EQ(keyBoxes[12].lines[2].y, 25);
  EXPECT_EQ(keyBoxes[15].lines[0].x, 25 + 32);
  EXPECT_EQ(keyBoxes[15].lines[0].y, 13);
  EXPECT_EQ(keyBoxes[59].lines[1].x, 25 + 16);
  // Lines of the pause and reset panels keep their places.
  EXPECT_EQ(keyBoxes[17].lines[1].x, 25);
  EXPECT_EQ(keyBoxes[17].lines[1].y, 23);
  // Absolute corners go through the parent.
  EXPECT_EQ(BoxOrigin(21).x, 4 * 91 + 2);
  EXPECT_EQ(BoxOrigin(21).y, top + 12 + 3);
  EXPECT_EQ(BoxOrigin(98).x, 4 * 91 + 210);
  // Boxes 63..79 are never laid out.
  for (int i = 63; i <= 79; ++i) EXPECT_EQ(keyBoxes[i].w + keyBoxes[i].h, 0) << i;
}

// The hit region of a box: its interior, the frame line excluded.
struct Region {
  int x1, y1, x2, y2;  // inclusive; empty when x2 < x1 or y2 < y1
  bool empty() const { return x2 < x1 || y2 < y1; }
};
Region interiorOf(int i) {
  const BoxCorner o = BoxOrigin(i);
  return {o.x + 1, o.y + 1, o.x + keyBoxes[i].w - 1, o.y + keyBoxes[i].h - 1};
}
Region frameOf(int i) {
  const BoxCorner o = BoxOrigin(i);
  return {o.x, o.y, o.x + keyBoxes[i].w, o.y + keyBoxes[i].h};
}
bool intersect(const Region& a, const Region& b) {
  return !a.empty() && !b.empty() && a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}
bool within(const Region& inner, const Region& outer) {
  return inner.x1 >= outer.x1 && inner.x2 <= outer.x2 && inner.y1 >= outer.y1 &&
         inner.y2 <= outer.y2;
}

class EveryMode : public ::testing::TestWithParam<Point> {};

// On the screen sizes of the program's users, every mode's panel lies below
// the animation inside the window, and a click can only ever land in one box
// or in a key box and the panel around it.
TEST_P(EveryMode, PanelFitsTheWindowAndBoxesDoNotOverlap) {
  memdrv::use(GetParam().x, GetParam().y);
  startUp();
  ASSERT_EQ(bestMode, 4);
  for (int k = 0; k < MODE_COUNT; ++k) {
    SCOPED_TRACE(testing::Message() << "mode " << k);
    enterMode(k);
    ASSERT_EQ(KeyBoxLayoutMode(), k);
    const Region window{0, panelTop[k], modeWidth[k] - 1, modeHeight[k] - 1};
    // The S2 panel is shown only in wide modes; the editor panel replaces
    // panels 12..20, so it is checked as a group of its own.
    const bool wide = modeWidth[k] >= WIDE_WIDTH;
    std::vector<std::vector<int>> groups(2);
    for (int i = 0; i <= (wide ? 62 : 58); ++i) groups[0].push_back(i);
    for (int i = 80; i <= 98; ++i) groups[1].push_back(i);
    for (const std::vector<int>& group : groups) {
      for (int i : group) {
        EXPECT_TRUE(within(frameOf(i), window)) << "box " << i << " leaves the window";
        const int p = keyBoxes[i].parent;
        if (p >= 0 && !interiorOf(i).empty()) {
          EXPECT_TRUE(within(interiorOf(i), frameOf(p))) << "box " << i << " leaves " << p;
        }
        for (int j : group) {
          if (j <= i || keyBoxes[j].parent == i || keyBoxes[i].parent == j) continue;
          EXPECT_FALSE(intersect(interiorOf(i), interiorOf(j)))
              << "boxes " << i << " and " << j << " overlap";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryMode, ::testing::Values(Point{1024, 768}, Point{1920, 1080}),
                         [](const ::testing::TestParamInfo<Point>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

GrColor pixel(int x, int y) {
  return GrPixelC(GrScreenContext(), x, y);
}

TEST_F(Mode3Panel, LitAndUnlitLabelsAreRepaintedInTheirColours) {
  // The label's two cells stand at (2, 1) of the interior and are cut by it.
  const auto label = [](int box, const char* text, const GrFont* font, GrColor fg, GrColor bg) {
    const Region r = interiorOf(box);
    return panel::textMismatch(r.x1 + 2, r.y1 + 1, text, 2, font, fg, bg, r.x2, r.y2);
  };
  const BoxCorner o = BoxOrigin(27);  // "++", unlit
  EXPECT_EQ(label(27, "++", labelFont, clGrey, clNavy), 0);
  ToggleKeyBox(27);
  EXPECT_EQ(boxLit[27], 1);
  EXPECT_EQ(label(27, "++", labelFont, clOrange, clRed), 0);
  EXPECT_EQ(pixel(o.x, o.y), clTeal) << "the frame is never repainted";
  EXPECT_EQ(pixel(o.x + keyBoxes[27].w, o.y + keyBoxes[27].h), clTeal);
  ToggleKeyBox(27);
  EXPECT_EQ(label(27, "++", labelFont, clGrey, clNavy), 0);
  // Unit keys use the 8 x 8 font; a one-character label has a blank second cell.
  EXPECT_EQ(label(47, "k", smallFont, clGrey, clNavy), 0);
  EXPECT_EQ(label(35, "F1", labelFont, clGrey, clNavy), 0);
  EXPECT_EQ(label(38, "F4", labelFont, clOrange, clRed), 0) << "the current mode is lit";
}

TEST(KeyBoxPictures, ModesBeyondTheScreenStayStruckOut) {
  memdrv::use(640, 480);  // allows modes 0..2 only
  startUp();
  ASSERT_EQ(bestMode, 2);
  for (int box : {37, 38, 39}) {
    SCOPED_TRACE(testing::Message() << "box " << box);
    const BoxCorner o = BoxOrigin(box);
    const bool struck = box - 35 > bestMode;
    EXPECT_EQ(pixel(o.x + 2, o.y + 2) == clWhite2, struck);
    ToggleKeyBox(box);
    EXPECT_EQ(pixel(o.x + 2, o.y + 2) == clWhite2, struck) << "lit";
    ToggleKeyBox(box);
    EXPECT_EQ(pixel(o.x + 2, o.y + 2) == clWhite2, struck) << "unlit again";
    EXPECT_EQ(pixel(o.x + 5, o.y + 1), keyLabelBg[boxLit[box]]);
  }
}

// Mode 0 has no room for text: key cells are blank, the unit keys are
// neither framed nor filled, and no label or value is written.
TEST(KeyBoxPictures, ModeZeroShowsBlankCellsOnly) {
  memdrv::use(1024, 768);
  startUp();
  enterMode(0);
  for (int i = 12; i <= 20; ++i) {
    const Region r = interiorOf(i);
    for (int y = r.y1; y <= r.y2; ++y) {
      for (int x = r.x1; x <= r.x2; ++x) {
        ASSERT_NE(pixel(x, y), clGrey) << "text in panel " << i << " at " << x << "," << y;
      }
    }
  }
  // Panels 13 and 15 hold the unit keys: no teal inside them except the
  // frames of their arrow keys.
  for (int p : {13, 15}) {
    const Region r = interiorOf(p);
    for (int y = r.y1; y <= r.y2; ++y) {
      for (int x = r.x1; x <= r.x2; ++x) {
        bool onKeyFrame = false;
        for (int i = 21; i <= 46; ++i) {
          const Region f = frameOf(i);
          onKeyFrame = onKeyFrame || (keyBoxes[i].parent == p && x >= f.x1 && x <= f.x2 &&
                                      y >= f.y1 && y <= f.y2);
        }
        if (!onKeyFrame) {
          ASSERT_NE(pixel(x, y), clTeal) << "panel " << p << " at " << x << "," << y;
        }
      }
    }
  }
  // The arrow keys are blank cells (the running 'P' box is lit: red).
  const Region up = interiorOf(21);
  EXPECT_EQ(pixel(up.x1, up.y1), clNavy);
  const Region run = interiorOf(32);
  EXPECT_EQ(pixel(run.x1, run.y1), clRed);
}

// ---------------------------------------------------------------------------
// ClickToKey
// ---------------------------------------------------------------------------

struct Step {
  char op;     // 'd' press, 'u' release, 'm' move, 'w' wait (button unchanged)
  Point at;    // where, for d, u and m
  int waitMs;  // for w
  int key;     // what the poll after the step gives
  int lit;     // the watched box's lit flag after the step, -1: not checked
};

struct ClickCase {
  const char* name;
  int watched;  // its lit flag must end as it began
  std::vector<Step> steps;
};

void act(const Step& s) {
  switch (s.op) {
    case 'd':
      memdrv::buttonDown(1, s.at.x, s.at.y);
      break;
    case 'u':
      memdrv::buttonUp(1, s.at.x, s.at.y);
      break;
    case 'm':
      memdrv::motion(s.at.x, s.at.y);
      break;
    default:
      memdrv::advance(s.waitMs);
      break;
  }
}

TEST_F(Mode3Panel, ClickToKeyTurnsGesturesIntoKeys) {
  const Point up = centreOf(21);    // "+▲", repeating
  const Point plus = centreOf(27);  // "++", on release
  const Point wave3 = centreOf(3);  // wave box, on press
  const BoxCorner w3 = BoxOrigin(3);
  const BoxCorner p27 = BoxOrigin(27);
  const Point panel13 = {BoxOrigin(13).x + 60, BoxOrigin(13).y + 21};  // between its keys
  const Point panel15 = {BoxOrigin(15).x + 60, BoxOrigin(15).y + 21};
  const Point sky = {100, 100};  // the animation area: no box
  const int UP = GrKey_Up, N = -1;
  const std::vector<ClickCase> cases = {
      {"repeat: at once, after 500 ms, then every 25 ms, one key per pass",
       21,
       {{'d', up, 0, UP, 1},
        {'w', {}, 499, N, 1},
        {'w', {}, 1, UP, 1},
        {'w', {}, 24, N, 1},
        {'w', {}, 1, UP, 1},
        {'w', {}, 100, UP, 1},
        {'w', {}, 0, N, 1},
        {'w', {}, 25, UP, 1},
        {'u', up, 0, N, 0},
        {'w', {}, 600, N, 0}}},
      {"release key: lit while held, key on release inside",
       27,
       {{'d', plus, 0, N, 1}, {'w', {}, 700, N, 1}, {'u', plus, 0, '+', 0}}},
      {"drag off cancels for good",
       27,
       {{'d', plus, 0, N, 1}, {'m', panel15, 0, N, 0}, {'m', plus, 0, N, 0}, {'u', plus, 0, N, 0}}},
      {"repeat key dragged off stops repeating",
       21,
       {{'d', up, 0, UP, 1},
        {'m', sky, 0, N, 0},
        {'w', {}, 600, N, 0},
        {'m', up, 0, N, 0},
        {'w', {}, 600, N, 0},
        {'u', up, 0, N, 0}}},
      {"wave box acts on press only",
       3,
       {{'d', wave3, 0, '3', -1}, {'w', {}, 600, N, -1}, {'u', wave3, 0, N, -1}}},
      {"frame line of a box is outside it",
       3,
       {{'d', {w3.x, wave3.y}, 0, N, -1},
        {'u', {w3.x, wave3.y}, 0, N, -1},
        {'d', {w3.x + 1, wave3.y}, 0, '3', -1},
        {'u', {w3.x + 1, wave3.y}, 0, N, -1}}},
      {"frame line of a key falls to its panel",
       27,
       {{'d', {plus.x, p27.y}, 0, N, 0}, {'u', {plus.x, p27.y}, 0, N, 0}}},
      {"blank area of a panel", 21, {{'d', panel13, 0, N, 0}, {'u', panel13, 0, N, 0}}},
      {"release without a press",
       27,
       {{'d', sky, 0, N, 0}, {'m', plus, 0, N, 0}, {'u', plus, 0, N, 0}}},
      {"held button over a box not pressed",
       21,
       {{'d', sky, 0, N, 0},
        {'m', up, 0, N, 0},
        {'w', {}, 600, N, 0},
        {'w', {}, 50, N, 0},
        {'u', up, 0, N, 0}}},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int litBefore = boxLit[c.watched];
    for (std::size_t n = 0; n < c.steps.size(); ++n) {
      SCOPED_TRACE(testing::Message() << "step " << n);
      const Step& s = c.steps[n];
      act(s);
      EXPECT_EQ(pollClick(0, 58), s.key);
      if (s.lit >= 0) {
        EXPECT_EQ(boxLit[c.watched], s.lit);
      }
    }
    EXPECT_EQ(boxLit[c.watched], litBefore);
    memdrv::advance(1000);  // no repeat timing carries over to the next case
  }
}

TEST_F(Mode3Panel, ClickToKeyScansOnlyItsRange) {
  const Point v = centreOf(60);  // 'V' on the S2 panel
  memdrv::click(1, v.x, v.y);
  EXPECT_EQ(pollClick(0, 58), -1) << "the S2 panel is beyond the main range";
  EXPECT_EQ(pollClick(0, 58), -1);
  const BoxCorner o = BoxOrigin(60);
  const GrColor hidden = pixel(o.x + 1, o.y + 1);
  memdrv::buttonDown(1, v.x, v.y);
  EXPECT_EQ(pollClick(0, 62), 'V');
  EXPECT_EQ(pixel(o.x + 1, o.y + 1), hidden) << "a hidden panel's key is not painted";
  memdrv::buttonUp(1, v.x, v.y);
  EXPECT_EQ(pollClick(0, 62), -1);
  EXPECT_EQ(boxLit[60], 0);

  const Point plus = centreOf(27);
  memdrv::buttonDown(1, plus.x, plus.y);
  EXPECT_EQ(pollClick(30, 20), -1) << "first > last hits nothing";
  memdrv::buttonUp(1, plus.x, plus.y);
  EXPECT_EQ(pollClick(30, 20), -1);
  EXPECT_EQ(boxLit[27], 0);

  // Boxes 63..79 have no size and no key: nothing anywhere hits them.
  for (int y = 0; y < 648; y += 7) {
    for (int x = 0; x < 800; x += 7) {
      memdrv::click(1, x, y);
      ASSERT_EQ(pollClick(63, 79), -1) << x << "," << y;
      ASSERT_EQ(pollClick(63, 79), -1) << x << "," << y;
    }
  }
}

// A press whose release is never seen (the button let go outside the
// window) must not leave a box showing lit when the next press comes.
TEST_F(Mode3Panel, PressAfterALostReleaseStartsAfresh) {
  const Point plus = centreOf(27);
  const Point minus = centreOf(28);
  inputEvent = GrMouseEvent{};
  inputEvent.flags = GR_M_LEFT_DOWN;
  inputEvent.buttons = GR_M_LEFT;
  inputEvent.x = plus.x;
  inputEvent.y = plus.y;
  EXPECT_EQ(ClickToKey(0, 58), -1);
  EXPECT_EQ(boxLit[27], 1);
  inputEvent.x = minus.x;  // next press elsewhere, no release in between
  inputEvent.y = minus.y;
  EXPECT_EQ(ClickToKey(0, 58), -1);
  EXPECT_EQ(boxLit[27], 0);
  EXPECT_EQ(boxLit[28], 1);
  inputEvent.flags = GR_M_LEFT_UP;
  inputEvent.buttons = 0;
  EXPECT_EQ(ClickToKey(0, 58), '-');
  EXPECT_EQ(boxLit[28], 0);
}

// A mode switch while a key is held (the F-key typed with the mouse down on
// a box) lays the panel out anew: the old press is gone and its release
// lights nothing.
TEST_F(Mode3Panel, ModeSwitchForgetsAPressInProgress) {
  const Point up = centreOf(21);
  memdrv::buttonDown(1, up.x, up.y);
  EXPECT_EQ(pollClick(), GrKey_Up);
  int key = GrKey_F4;
  dispatch(key);  // re-enters mode 3: same places
  EXPECT_EQ(boxLit[21], 0);
  memdrv::advance(600);
  EXPECT_EQ(pollClick(), -1);
  memdrv::buttonUp(1, up.x, up.y);
  EXPECT_EQ(pollClick(), -1);
  EXPECT_EQ(boxLit[21], 0);
}

}  // namespace
