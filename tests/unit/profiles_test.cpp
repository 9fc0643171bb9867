// The built-in profiles, their periods and companions, as the wave table
// holds them.
#include "waves/profiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/sim_state.h"
#include "waves/drawn_waves.h"
#include "waves/wave_table.h"

namespace {

// Checks the wave table that initWaveTable fills: the values evaluate returns for a slot, and the
// period, companion and count stored beside it. The fixture fills the table anew before each of
// its tests. Profiles that depend on c read sim.c when evaluated, whereas their periods are
// stored, so rederiveForC must follow a change of c before the periods are used. The fixed tables
// of expected values suppose c = 5 unless a test sets another.
constexpr double PI = std::numbers::pi;

class Profiles : public ::testing::Test {
 protected:
  void SetUp() override { initWaveTable(); }
};

TEST(Triangle, IsEvenBetweenMinusFourAndFourWithPeriodFour) {
  struct Case {
    double z, expected;
  } cases[] = {{0, -4}, {1, 0},    {2, 4},   {3, 0}, {4, -4},  {-1, 0},
               {-2, 4}, {0.5, -2}, {2.5, 2}, {7, 0}, {-6.5, 2}};
  // The wave climbs from -4 at 0 to 4 at 2 and falls back by 4. For -6.5, adding two periods gives
  // 1.5, and -4 + 4 * 1.5 = 2.
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(tri(c.z), c.expected) << "tri(" << c.z << ")";
  for (double z = -9; z < 9; z += 0.37) EXPECT_DOUBLE_EQ(tri(-z), tri(z)) << z;
}

TEST_F(Profiles, ValuesAtChosenPoints) {
  struct Case {
    int slot;
    double x, expected;
  } cases[] = {
      // trapezoid, period 10
      {8, 0.5, 2},
      {8, 1, 4},
      {8, 3, 4},
      {8, 5.5, 2},
      {8, 7, 0},
      {8, 13, 4},
      {8, -9.5, 2},
      // pulse, period 8
      {9, 0.2, 4 * std::sin(0.6)},
      {9, PI / 3, 0},
      {9, 1.05, 0},
      {9, 7.99, 0},
      {9, 8.2, 4 * std::sin(0.6)},
      {9, -7.8, 4 * std::sin(0.6)},
      // profiles that read c (5 here)
      {1, 5, -4},
      {3, 2.5, 0},
      {3, 5, 4},
      {12, 5, 1},
      {23, 5, -4},
      {0, 0.5, 4},
      {2, 1, 0},
      {4, 0, 6},
      {6, 0, std::exp(2.0)},
      {7, PI, 0},
      {17, 0, -3},
      {20, 1, -3},
      {22, 2.5, 2 * std::cos(2.5 * PI) - std::sin(PI / 2)},
      // companions and the zero slot
      {24, 1.7, 0},
      {25, 0, 6},
      {26, 2.5, 4},
      {29, 2.5, -4},
      {31, 0.5, 1},
      {33, 1.5, 1},
      {38, 2.5, 4},
  };
  for (const Case& c : cases) {
    // The tolerance absorbs rounding from folding x into one period: 8.2 - 8 is not exactly 0.2 in
    // a double.
    EXPECT_NEAR(evaluate(c.slot, c.x), c.expected, 1e-12) << "slot " << c.slot << " x " << c.x;
  }
}

TEST_F(Profiles, ProfilesReadingCFollowItsChanges) {
  // rederiveForC is left out on purpose: the values must follow sim.c alone. Slot 1 at x = 4 gives
  // 4 cos(pi) = -4, where a stale c of 5 would give about -3.24.
  sim.c = 4;
  EXPECT_NEAR(evaluate(1, 4), -4, 1e-12);  // 4 cos(pi x / c)
  EXPECT_NEAR(evaluate(12, 4), 1, 1e-12);  // 2 cos(kx) + cos(4kx), k = pi/(2c)
  EXPECT_NEAR(evaluate(3, 4), 4, 1e-12);   // tri(2x/c)
  EXPECT_NEAR(evaluate(26, 2), 4, 1e-12);  // 4 sin(pi x / c)
}

// Every selectable profile repeats after the period the table gives it, for
// two values of c: a wrong period would show as a jump in the drawn string.
TEST_F(Profiles, EachProfileRepeatsAfterItsPeriod) {
  for (double c : {5.0, 4.0}) {
    sim.c = c;
    // Needed before the periods are read: slot 1 would otherwise keep 10 where c = 4 calls for 8.
    rederiveForC();
    for (int s = 0; s < 24; ++s) {
      const double p = waveTable.period[s];
      for (double x = -7.3; x < 9; x += 0.61) {
        // A multiple of the true period would pass here as well; the tests below pin the exact
        // lengths.
        EXPECT_NEAR(evaluate(s, x + p), evaluate(s, x), 1e-9) << "slot " << s << " c " << c;
      }
    }
  }
}

TEST_F(Profiles, PeriodsCompanionsAndCountsAsTabled) {
  struct Case {
    int slot;
    double period;
  } periods[] = {{0, 2},       {1, 10},  {2, 4},   {3, 10},      {4, 2 * PI}, {5, 4},   {6, 4 * PI},
                 {7, 2 * PI},  {8, 10},  {9, 8},   {10, 4 * PI}, {11, 10},    {12, 20}, {13, 20},
                 {14, 10},     {17, 12}, {19, 10}, {21, 10},     {23, 10},    {24, 1},  {25, PI},
                 {26, 2 * PI}, {27, 20}, {36, 10}, {39, 10}};
  for (const Case& c : periods) EXPECT_DOUBLE_EQ(waveTable.period[c.slot], c.period) << c.slot;

  const double counts[24] = {10, 2, 5, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                             1,  1, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2};
  for (int s = 0; s < 24; ++s) {
    // Slots 0 to 9 share the zero slot 24, while 10 to 23 have their own companions, 25 to 38.
    // Slot 39 is nobody's companion and holds DrawnX.
    EXPECT_EQ(waveTable.companion[s], s < 10 ? 24 : s + 15) << s;
    EXPECT_EQ(waveTable.halfPeriodCount[s], counts[s]) << s;
    EXPECT_EQ(waveTable.builtInForm[s].function, waveTable.function[s]) << s;
    EXPECT_EQ(waveTable.builtInForm[s].period, waveTable.period[s]) << s;
    EXPECT_TRUE(showsBuiltIn(s));
  }
  EXPECT_EQ(waveTable.function[39], &DrawnX);
}

TEST_F(Profiles, PeriodsFollowCAfterTheDialog) {
  sim.c = 4;
  rederiveForC();
  struct Case {
    int slot;
    double period;
  } cases[] = {{1, 8},  {3, 8}, {5, 3.2}, {12, 16}, {13, 16}, {23, 8}, {27, 16},
               {29, 8}, {0, 2}, {8, 10},  {17, 12}, {25, PI}, {39, 10}};
  // Slot 1 goes from 10 to 8 (2c) and slot 5 from 4 to 3.2 (0.8c). Slots 8 and 39 stay at 10, so a
  // period equal to 2c at the start does not mean that it depends on c.
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(waveTable.period[c.slot], c.period) << c.slot;
    if (c.slot < 24) {
      // The stored built-in form must be updated together with the live period, or the two would
      // disagree after a change of c.
      EXPECT_DOUBLE_EQ(waveTable.builtInForm[c.slot].period, c.period) << c.slot;
    }
  }
}

}  // namespace
