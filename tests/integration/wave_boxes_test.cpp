// The twelve wave boxes on the real screen (memory driver): one common scale
// for the set, the characters and the "c", "d", "*" marks, the lit colours,
// mode 0 without characters, and the redraw after a variant toggle.
#include "screen/wave_boxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/dispatch.h"
#include "app/main_loop.h"
#include "core/sim_state.h"
#include "core/wave_selection.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr int MARGIN = 10;           // picture's left margin: the width of '0' plus 2
constexpr int FIRST_TRACE_ROW = 17;  // below the character and mark cells

struct Columns {
  int first = -1, last = -1;
  int width() const { return last - first; }
};

class WaveBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);  // mode 4: wave boxes of 100 x 50
    startUp();
    ASSERT_EQ(sim.gmode, 4);
    ASSERT_EQ(keyBoxes[0].w, 100);
  }

  static GrColor pixel(int j, int x, int y) {
    return GrPixelC(GrScreenContext(), keyBoxes[j].x + x, keyBoxes[j].y + y);
  }

  // Columns of box j's interior holding colour c in the rows of the trace.
  static Columns traceColumns(int j, GrColor c) {
    Columns cols;
    for (int x = 1; x < keyBoxes[j].w; ++x) {
      for (int y = FIRST_TRACE_ROW; y < keyBoxes[j].h; ++y) {
        if (pixel(j, x, y) != c) continue;
        if (cols.first < 0) cols.first = x;
        cols.last = x;
        break;
      }
    }
    return cols;
  }

  // Whether the character cell at (x, y) of box j shows `ch` in fg on bg, as
  // labelFont draws it (its top 13 rows, above any trace).
  static bool showsCharacter(int j, int x, int y, char ch, GrColor fg, GrColor bg) {
    GrContext* ref = GrCreateContext(8, 16);
    GrSetContext(ref);
    GrTextOption opt;
    opt.font = labelFont;
    opt.fg = fg;
    opt.bg = bg;
    GrDrawString(&ch, 1, 0, 0, &opt);
    GrSetContext(nullptr);
    bool same = true;
    for (int r = 0; r < 13 && same; ++r) {
      for (int c = 0; c < 8 && same; ++c) same = GrPixelC(ref, c, r) == pixel(j, x + c, y + r);
    }
    GrDestroyContext(ref);
    return same;
  }

  // Box j's interior holds nothing but these two colours.
  static bool onlyColours(int j, GrColor a, GrColor b) {
    for (int y = 1; y < keyBoxes[j].h; ++y) {
      for (int x = 1; x < keyBoxes[j].w; ++x) {
        const GrColor c = pixel(j, x, y);
        if (c != a && c != b) return false;
      }
    }
    return true;
  }

  // A drawn sine of N samples and the given amplitude, installed in slot s
  // (period N / 25) and shown.
  static void giveDrawnWave(int s, int N, double amplitude) {
    double* y = NewDrawnTable(s);
    for (int i = 0; i < N; ++i) y[i] = amplitude * std::sin(2 * PI * i / N);
    y[N] = y[0];
    InstallDrawnWave(s, static_cast<double>(N) / sim.ux, false);
  }

  // A wave key through the dispatcher.
  static void pressWaveKey(int n) {
    int key = n < 10 ? '0' + n : 'a' + n - 10;
    dispatch(key);
  }

  // A right click inside the current wave's box.
  static void rightClickCurrentBox() {
    const int j = sim.slot - sim.setBase;
    inputEvent = GrMouseEvent{};
    inputEvent.flags = GR_M_RIGHT_DOWN;
    inputEvent.x = keyBoxes[j].x + keyBoxes[j].w / 2;
    inputEvent.y = keyBoxes[j].y + keyBoxes[j].h / 2;
    int key = -1;
    rightClick(key);
  }

  // Return from the editor: all twelve redrawn, the current box lit again.
  static void redrawAfterEditor() {
    DrawWaveBoxes(sim.setBase, sim.setBase + 11, sim.gmode);
    for (int j = 0; j < 12; ++j) boxLit[j] = 0;
    selectSlot(sim.slot, sim.componentMode, 'f');
    ToggleKeyBox(sim.slot - sim.setBase);
  }

  // Width in columns of two periods of a wave without horizontal
  // displacement at the common scale of the set.
  static double expectedWidth(double period) {
    return 2 * period * (keyBoxes[0].w - MARGIN - 1) / thumbSpan;
  }
};

// The widest picture of the first set is slot 10 ('a'): x + 3 cos(x / 2)
// over two periods of 4 pi, measured here finely.
double slot10Span() {
  double lo = 1e9, hi = -1e9;
  for (double x = 0; x <= 4 * PI; x += 1e-4) {
    const double d = 6 * std::cos(-x / 2) / 2 + x;
    lo = std::fmin(lo, d);
    hi = std::fmax(hi, d);
  }
  return 4 * PI + hi - lo;
}

TEST_F(WaveBoxes, OneScaleForTheSetAndTheLitBoxInItsColours) {
  EXPECT_NEAR(thumbSpan, slot10Span(), 0.03);

  // Two periods of each wave without companion, all at the same scale,
  // starting at the margin.
  struct Case {
    int box;
    double period;
  } cases[] = {{0, 2}, {2, 4}, {8, 10}, {9, 8}};
  for (const Case& c : cases) {
    const Columns cols = traceColumns(c.box, clGrey);
    EXPECT_EQ(cols.first, MARGIN) << c.box;
    EXPECT_NEAR(cols.width(), expectedWidth(c.period), 1.0) << c.box;
  }
  // The widest wave fills the picture to the right edge.
  EXPECT_GE(traceColumns(10, clGrey).last, keyBoxes[10].w - 3);

  // Unlit: grey on forest; the current slot's box (3) lit: green on taupe.
  for (int j = 0; j < 12; ++j) {
    const bool lit = j == 3;
    const GrColor bg = lit ? clTaupe : clForest;
    const GrColor fg = lit ? clGreen : clGrey;
    const char key = static_cast<char>(j < 10 ? '0' + j : 'a' + j - 10);
    EXPECT_TRUE(onlyColours(j, bg, fg)) << j;
    EXPECT_TRUE(showsCharacter(j, 1, 1, key, fg, bg)) << j;
    EXPECT_FALSE(showsCharacter(j, 10, 1, 'c', fg, bg)) << j;  // no drawn wave: no mark
    EXPECT_FALSE(showsCharacter(j, 10, 1, 'd', fg, bg)) << j;
    EXPECT_GT(traceColumns(j, fg).width(), 0) << j;
  }
}

TEST_F(WaveBoxes, ToggleRedrawsAllTwelveAtTheNewScaleAndSwapsTheMark) {
  const double builtInSpan = thumbSpan;
  const int narrowWidth = traceColumns(0, clGrey).width();
  const int box11Width = traceColumns(11, clGrey).width();

  giveDrawnWave(3, 600, 1.0);  // period 24: the widest of the set now
  redrawAfterEditor();
  sim.lastWaveKey = '3';
  EXPECT_DOUBLE_EQ(thumbSpan, 48);
  EXPECT_TRUE(showsCharacter(3, 10, 1, 'd', clGreen, clTaupe));
  const Columns drawn = traceColumns(3, clGreen);
  EXPECT_EQ(drawn.first, MARGIN);
  EXPECT_GE(drawn.last, keyBoxes[3].w - 3);
  EXPECT_NEAR(traceColumns(0, clGrey).width(), expectedWidth(2), 1.0);
  EXPECT_LT(traceColumns(11, clGrey).width(), box11Width);

  // The same key again shows the built-in wave: every box back at the old scale.
  pressWaveKey(3);
  EXPECT_TRUE(showsBuiltIn(3));
  EXPECT_DOUBLE_EQ(thumbSpan, builtInSpan);
  EXPECT_TRUE(showsCharacter(3, 10, 1, 'c', clGreen, clTaupe));
  EXPECT_EQ(traceColumns(0, clGrey).width(), narrowWidth);
  EXPECT_EQ(traceColumns(11, clGrey).width(), box11Width);
  EXPECT_TRUE(onlyColours(0, clForest, clGrey));

  pressWaveKey(3);
  EXPECT_FALSE(showsBuiltIn(3));
  EXPECT_DOUBLE_EQ(thumbSpan, 48);
  EXPECT_TRUE(showsCharacter(3, 10, 1, 'd', clGreen, clTaupe));
  EXPECT_NEAR(traceColumns(0, clGrey).width(), expectedWidth(2), 1.0);
}

TEST_F(WaveBoxes, StarFollowsTheMarkedVariant) {
  giveDrawnWave(3, 200, 1.0);
  redrawAfterEditor();
  sim.lastWaveKey = '3';
  const int w = keyBoxes[3].w, h = keyBoxes[3].h;
  enum Action { MARK, TOGGLE };
  struct Step {
    Action action;
    bool builtInShown;
    bool star;
  } steps[] = {
      {MARK, false, true},                         // the drawn wave marked
      {TOGGLE, true, false},                       // its built-in variant shown: not the marked one
      {TOGGLE, false, true},                       // and back
      {MARK, false, false},                        // a second right click removes the mark
      {TOGGLE, true, false},  {MARK, true, true},  // the built-in variant marked
      {TOGGLE, false, false},
  };
  for (const Step& s : steps) {
    if (s.action == MARK) {
      rightClickCurrentBox();
    } else {
      pressWaveKey(3);
    }
    ASSERT_EQ(showsBuiltIn(3), s.builtInShown);
    EXPECT_EQ(showsCharacter(3, w - 16, h - 16, '*', clGreen, clTaupe), s.star)
        << "marked " << sim.marked.slot << " drawn " << sim.marked.isDrawn;
    EXPECT_TRUE(showsCharacter(3, 10, 1, s.builtInShown ? 'c' : 'd', clGreen, clTaupe));
  }
  // Unlit after a redraw of the set: the marks in grey on forest.
  pressWaveKey(3);  // built-in shown, the marked variant
  DrawWaveBoxes(0, 11, 1);
  EXPECT_TRUE(showsCharacter(3, w - 16, h - 16, '*', clGrey, clForest));
  EXPECT_TRUE(showsCharacter(3, 10, 1, 'c', clGrey, clForest));
  EXPECT_FALSE(showsCharacter(4, w - 16, h - 16, '*', clGrey, clForest));
}

TEST_F(WaveBoxes, ModeZeroShowsPicturesWithoutCharactersOrMarks) {
  giveDrawnWave(3, 200, 1.0);
  sim.marked = MarkedWave{3, true};
  sim.gmode = 0;
  SetGraphicsModeTwice(0);
  ToggleKeyBox(3);
  ASSERT_EQ(keyBoxes[0].w, 35);
  ASSERT_EQ(keyBoxes[0].h, 5);
  for (int j = 0; j < 12; ++j) {
    const GrColor bg = j == 3 ? clTaupe : clForest;
    const GrColor fg = j == 3 ? clGreen : clGrey;
    EXPECT_TRUE(onlyColours(j, bg, fg)) << j;
    // Left of the picture, where the character would be: background only.
    for (int y = 1; y < keyBoxes[j].h; ++y) {
      for (int x = 1; x < MARGIN; ++x) ASSERT_EQ(pixel(j, x, y), bg) << j << " " << x << "," << y;
    }
    int trace = 0;
    for (int y = 1; y < keyBoxes[j].h; ++y) {
      for (int x = MARGIN; x < keyBoxes[j].w; ++x) trace += pixel(j, x, y) == fg;
    }
    EXPECT_GT(trace, 0) << j;
  }
}

TEST_F(WaveBoxes, NegativePeriodSlotIsNotMeasuredAndGetsNoPicture) {
  waveTable.period[10] = -1;
  DrawWaveBoxes(0, 11, 1);
  // Slot 6, two periods of 4 pi, is now the widest (sampled every 0.025).
  EXPECT_NEAR(thumbSpan, 8 * PI, 0.03);
  EXPECT_EQ(traceColumns(10, clGrey).first, -1);
  EXPECT_TRUE(showsCharacter(10, 1, 1, 'a', clGrey, clForest));
  EXPECT_NEAR(traceColumns(6, clGrey).last, keyBoxes[6].w - 2, 1.0);
}

TEST_F(WaveBoxes, PicturesRestoreCurrentDrawnSlotAndTheTextOptions) {
  giveDrawnWave(3, 200, 1.0);
  const GrTextOption box = boxText, mark = markText;
  currentDrawnSlot = 7;
  MeasureWaveSet(0, 11);
  EXPECT_EQ(currentDrawnSlot, 7);
  DrawWaveBoxes(0, 11, 1);
  EXPECT_EQ(currentDrawnSlot, 7);
  boxLit[3] = 1;
  PaintWaveBox(3, 3);
  EXPECT_EQ(currentDrawnSlot, 7);
  EXPECT_EQ(boxText.fg, box.fg);
  EXPECT_EQ(boxText.bg, box.bg);
  EXPECT_EQ(markText.fg, mark.fg);
  EXPECT_EQ(markText.bg, mark.bg);

  pressWaveKey(5);  // selection names the selected slot
  EXPECT_EQ(currentDrawnSlot, 5);
  sim.lastWaveKey = '3';
  pressWaveKey(3);  // a toggle redraws the set and still ends on the slot
  EXPECT_EQ(currentDrawnSlot, 3);
}

TEST_F(WaveBoxes, EachVariantKeepsItsHalfPeriodCount) {
  waveTable.halfPeriodCount[3] = 1;  // '-' on the built-in wave
  giveDrawnWave(3, 200, 1.0);        // period 8: 10 half-periods fit in 1024
  redrawAfterEditor();
  sim.lastWaveKey = '3';
  EXPECT_EQ(sim.halfPeriods, 2);
  EXPECT_EQ(waveTable.builtInForm[3].halfPeriodCount, 1);
  waveTable.halfPeriodCount[3] = sim.halfPeriods = 4;  // '+' twice on the drawn wave

  pressWaveKey(3);
  EXPECT_TRUE(showsBuiltIn(3));
  EXPECT_EQ(sim.halfPeriods, 1);
  EXPECT_EQ(waveTable.drawnForm[3].halfPeriodCount, 4);
  pressWaveKey(3);
  EXPECT_FALSE(showsBuiltIn(3));
  EXPECT_EQ(sim.halfPeriods, 4);
  EXPECT_EQ(waveTable.builtInForm[3].halfPeriodCount, 1);
  EXPECT_EQ(waveTable.maxHalfPeriods[3], 10);
}

}  // namespace
