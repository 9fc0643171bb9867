// The input layer: what each user action delivers, the polls, the queues,
// getch, the close box and the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "platform/state.h"

namespace {

constexpr int kW = 640, kH = 480;  // the window of every test; pointer starts at its centre

// The order matters: the driver is put in place, then the mode opens the window, then the input
// layer is set up. The 512 asked for is cut to 256 places, which is what the flood tests below
// count on. Tests written with plain TEST do these steps themselves because they need a different
// order or leave one out.
class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    GrSetMode(GR_width_height_bpp_graphics, kW, kH, 8);
    GrMouseInitN(512);
  }
};

// With the default timeout of 0 the call returns without moving the clock. When nothing is queued
// it still fills the record with the current state, so a test can tell "no event" by flags being
// 0.
GrMouseEvent poll(int mask = GR_M_EVENT, long timeout = 0) {
  GrMouseEvent ev;
  GrMouseGetEventT(mask, &ev, timeout);
  return ev;
}

// The part of an event that the table states. Its order is flags, key, buttons, x, y, which is not
// the order GrMouseEvent is built in, so the values are rearranged where the two are compared.
// Modifiers and dtime are left to other tests.
struct Ev {
  int flags, key, buttons, x, y;
};

// Turning an event into text lets one comparison cover five fields and makes a failure print both
// events whole.
std::string show(const GrMouseEvent& e) {
  // With 32-bit fields the longest text is 33 fixed characters, 24 hex digits and 22 for the
  // coordinates, 79 in all plus the final zero.
  char buf[96];
  std::snprintf(buf, sizeof buf, "{flags 0x%x key 0x%x buttons 0x%x at %d,%d}", e.flags, e.key,
                e.buttons, e.x, e.y);
  return buf;
}

// ---------------------------------------------------------------------------
// What each user action delivers
// ---------------------------------------------------------------------------

struct ActionCase {
  const char* name;
  std::function<void()> act;
  // In the order the polls must return them; an empty list means the action may leave at most a
  // motion mark.
  std::vector<Ev> events;
  int restFlags;  // flags of the state record once the queue is empty
};

// Each case acts on a fresh set-up, polls once for each expected event, then polls once more. That
// last poll catches a surplus event, since its flags or key would show up in what should be a
// plain state record.
TEST_F(Input, EachUserActionDeliversItsEvents) {
  const int K = GR_M_KEYPRESS, M = GR_M_MOTION;
  const int cx = kW / 2, cy = kH / 2;
  const std::vector<ActionCase> cases = {
      {"lower s", [] { memdrv::keyChar('s'); }, {{K, 's', 0, cx, cy}}, 0},
      {"upper S differs", [] { memdrv::keyChar('S', GR_KB_SHIFT); }, {{K, 'S', 0, cx, cy}}, 0},
      {"Enter, Backspace, Escape, Ctrl+A",
       [] {
         memdrv::keyChar(13);
         memdrv::keyChar(8);
         memdrv::keyChar(27);
         memdrv::keyChar(1, GR_KB_CTRL);
       },
       {{K, 13, 0, cx, cy}, {K, 8, 0, cx, cy}, {K, 27, 0, cx, cy}, {K, 1, 0, cx, cy}},
       0},
      {"CP437 character", [] { memdrv::keyChar(0x82); }, {{K, 0x82, 0, cx, cy}}, 0},
      {"F1 plain and with Shift, Ctrl, Alt",
       [] {
         // The codes are 0x100 plus an extended scan code. Shift adds 0x19 to the scan, Ctrl 0x23
         // and Alt 0x2D: 0x3B becomes 0x54, 0x5E and 0x68.
         memdrv::keyScan(0x3B);
         memdrv::keyScan(0x3B, GR_KB_SHIFT);
         memdrv::keyScan(0x3B, GR_KB_CTRL);
         memdrv::keyScan(0x3B, GR_KB_ALT);
       },
       {{K, 0x13B, 0, cx, cy}, {K, 0x154, 0, cx, cy}, {K, 0x15E, 0, cx, cy}, {K, 0x168, 0, cx, cy}},
       0},
      {"Alt+F4 is a key, F10 with Shift the last of its row",
       [] {
         // The same steps hold along the row: 0x3E + 0x2D = 0x6B for Alt+F4, and 0x44 + 0x19 =
         // 0x5D for Shift+F10.
         memdrv::keyScan(0x3E, GR_KB_ALT);
         memdrv::keyScan(0x44, GR_KB_SHIFT);
         memdrv::keyScan(0x44, GR_KB_ALT);
       },
       {{K, 0x16B, 0, cx, cy}, {K, 0x15D, 0, cx, cy}, {K, 0x171, 0, cx, cy}},
       0},
      {"F11 and F12",
       [] {
         // These two keys do not follow the F1 to F10 rule. Their codes start at 0x185 and go up
         // in twos with the modifier, so F11 gives 0x185 plain, 0x187 with Shift and 0x18B with
         // Alt.
         memdrv::keyScan(0x57);
         memdrv::keyScan(0x58);
         memdrv::keyScan(0x57, GR_KB_SHIFT);
         memdrv::keyScan(0x58, GR_KB_CTRL);
         memdrv::keyScan(0x57, GR_KB_ALT);
       },
       {{K, 0x185, 0, cx, cy},
        {K, 0x186, 0, cx, cy},
        {K, 0x187, 0, cx, cy},
        {K, 0x18A, 0, cx, cy},
        {K, 0x18B, 0, cx, cy}},
       0},
      {"cursor keys plain",
       [] {
         // The scans skip 0x4A, 0x4C and 0x4E, the keypad's minus, 5 and plus, which are no cursor
         // keys.
         for (int scan : {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53}) {
           memdrv::keyScan(scan);
         }
       },
       {{K, GrKey_Home, 0, cx, cy},
        {K, GrKey_Up, 0, cx, cy},
        {K, GrKey_PageUp, 0, cx, cy},
        {K, GrKey_Left, 0, cx, cy},
        {K, GrKey_Right, 0, cx, cy},
        {K, GrKey_End, 0, cx, cy},
        {K, GrKey_Down, 0, cx, cy},
        {K, GrKey_PageDown, 0, cx, cy},
        {K, GrKey_Insert, 0, cx, cy},
        {K, GrKey_Delete, 0, cx, cy}},
       0},
      {"cursor keys with Ctrl",
       [] {
         // Listed by rising result, not by scan code. No single offset fits: Left, Right, End,
         // PageDown and Home run from 0x173 to 0x177, while Up gives 0x18D and Down 0x191.
         for (int scan : {0x4B, 0x4D, 0x4F, 0x51, 0x47, 0x49, 0x48, 0x50, 0x52, 0x53}) {
           memdrv::keyScan(scan, GR_KB_CTRL);
         }
       },
       {{K, 0x173, 0, cx, cy},
        {K, 0x174, 0, cx, cy},
        {K, 0x175, 0, cx, cy},
        {K, 0x176, 0, cx, cy},
        {K, 0x177, 0, cx, cy},
        {K, 0x184, 0, cx, cy},
        {K, 0x18D, 0, cx, cy},
        {K, 0x191, 0, cx, cy},
        {K, 0x192, 0, cx, cy},
        {K, 0x193, 0, cx, cy}},
       0},
      {"cursor keys with Alt",
       [] {
         // Here one offset does fit: the scan plus 0x50, so Home's 0x47 gives 0x197 and Delete's
         // 0x53 gives 0x1A3.
         for (int scan : {0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53}) {
           memdrv::keyScan(scan, GR_KB_ALT);
         }
       },
       {{K, 0x197, 0, cx, cy},
        {K, 0x198, 0, cx, cy},
        {K, 0x199, 0, cx, cy},
        {K, 0x19B, 0, cx, cy},
        {K, 0x19D, 0, cx, cy},
        {K, 0x19F, 0, cx, cy},
        {K, 0x1A0, 0, cx, cy},
        {K, 0x1A1, 0, cx, cy},
        {K, 0x1A2, 0, cx, cy},
        {K, 0x1A3, 0, cx, cy}},
       0},
      {"Shift with a cursor key gives a code of no command; Shift+Delete nothing",
       [] {
         memdrv::keyScan(0x48, 0x01);  // either shift key alone
         // Placed between two keys that do give codes, so an event from it would push 0x1C9 out of
         // second place. The others are the scan plus 0x180.
         memdrv::keyScan(0x53, GR_KB_SHIFT);
         memdrv::keyScan(0x49, 0x02);
       },
       {{K, 0x1C8, 0, cx, cy}, {K, 0x1C9, 0, cx, cy}},
       0},
      {"Alt with letters and digits",
       [] {
         // Letters keep their scan code, so 0x10 gives 0x110. The digit row is moved up by 0x76:
         // 0x02 gives 0x178 and 0x0B gives 0x181.
         for (int scan : {0x10, 0x19, 0x1E, 0x26, 0x2C, 0x32, 0x02, 0x0A, 0x0B}) {
           memdrv::keyScan(scan, GR_KB_ALT);
         }
       },
       {{K, 0x110, 0, cx, cy},
        {K, 0x119, 0, cx, cy},
        {K, 0x11E, 0, cx, cy},
        {K, 0x126, 0, cx, cy},
        {K, 0x12C, 0, cx, cy},
        {K, 0x132, 0, cx, cy},
        {K, 0x178, 0, cx, cy},
        {K, 0x180, 0, cx, cy},
        {K, 0x181, 0, cx, cy}},
       0},
      {"scan codes in no table give nothing",
       [] {
         memdrv::keyScan(0x1E);  // a letter without Alt
         memdrv::keyScan(0x2A);  // Shift alone
         // One below F1's 0x3B, so a row that began too early would be noticed here.
         memdrv::keyScan(0x3A, GR_KB_ALT);
         memdrv::keyScan(0x7F);
       },
       {},
       0},
      {"wheel notches are DOWN/UP pairs",
       [] {
         // The sign picks the button, P4 for positive and P5 for negative, and the size is the
         // number of notches. The button bit is set in the DOWN record and gone again in the UP
         // record, so no wheel button stays held.
         memdrv::wheel(1);
         memdrv::wheel(-2);
       },
       {{GR_M_P4_DOWN, 0, GR_M_P4, cx, cy},
        {GR_M_P4_UP, 0, 0, cx, cy},
        {GR_M_P5_DOWN, 0, GR_M_P5, cx, cy},
        {GR_M_P5_UP, 0, 0, cx, cy},
        {GR_M_P5_DOWN, 0, GR_M_P5, cx, cy},
        {GR_M_P5_UP, 0, 0, cx, cy}},
       0},
      {"click elsewhere: DOWN with motion, then UP",
       [] { memdrv::click(1, 100, 50); },
       {{GR_M_LEFT_DOWN | M, 0, GR_M_LEFT, 100, 50}, {GR_M_LEFT_UP, 0, 0, 100, 50}},
       0},
      {"click where the pointer is: no motion",
       [] { memdrv::click(2, cx, cy); },
       {{GR_M_RIGHT_DOWN, 0, GR_M_RIGHT, cx, cy}, {GR_M_RIGHT_UP, 0, 0, cx, cy}},
       0},
      {"button DOWN not repeated while held, UP only when held",
       [] {
         // Four calls give two events: the second press finds the button already held and the
         // second release finds it already up.
         memdrv::buttonDown(1, cx, cy);
         memdrv::buttonDown(1, cx, cy);
         memdrv::buttonUp(1, cx, cy);
         memdrv::buttonUp(1, cx, cy);
       },
       {{GR_M_LEFT_DOWN, 0, GR_M_LEFT, cx, cy}, {GR_M_LEFT_UP, 0, 0, cx, cy}},
       0},
      {"buttons held together; middle button",
       [] {
         // The buttons field shows what is held after the event, so the left release still reports
         // the middle button, number 3 here.
         memdrv::buttonDown(1, 10, 10);
         memdrv::buttonDown(3, 10, 10);
         memdrv::buttonUp(1, 10, 10);
         memdrv::buttonUp(3, 10, 10);
       },
       {{GR_M_LEFT_DOWN | M, 0, GR_M_LEFT, 10, 10},
        {GR_M_MIDDLE_DOWN, 0, GR_M_LEFT | GR_M_MIDDLE, 10, 10},
        {GR_M_LEFT_UP, 0, GR_M_MIDDLE, 10, 10},
        {GR_M_MIDDLE_UP, 0, 0, 10, 10}},
       0},
      {"key after motion carries MOTION and the mark stays set",
       [] {
         // A key event reports the mark without clearing it, so the state record that follows has
         // it too. In the click cases above, the DOWN event takes the mark with it and the rest is
         // 0.
         memdrv::motion(10, 20);
         memdrv::keyChar('a');
       },
       {{K | M, 'a', 0, 10, 20}},
       M},
      {"motion alone is no event, only a mark", [] { memdrv::motion(5, 6); }, {}, M},
      {"buttons and motion outside the client area give nothing",
       [] {
         // Both sides are tried, beyond the right edge and at -1. The rest flags of 0 show that
         // not even a motion mark is left.
         memdrv::motion(kW + 10, 100);
         memdrv::click(1, kW + 10, 100);
         memdrv::click(1, -1, 100);
       },
       {},
       0},
  };
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so the set-up is repeated here; otherwise a motion
    // mark, a moved pointer or a held button would carry over into the next case.
    memdrv::use(1024, 768);
    GrSetMode(GR_width_height_bpp_graphics, kW, kH, 8);
    GrMouseInitN(512);
    c.act();
    for (const Ev& want : c.events) {
      const GrMouseEvent got = poll();
      EXPECT_EQ(show(got), show(GrMouseEvent{want.flags, want.x, want.y, want.buttons, want.key}));
    }
    // The queue must be empty by now, so this is the state record.
    const GrMouseEvent rest = poll();
    EXPECT_EQ(rest.flags, c.restFlags) << show(rest);
    EXPECT_EQ(rest.key, 0);
  }
}

TEST_F(Input, KeyEventsReportModifiersAndPointer) {
  memdrv::keyScan(0x3B, GR_KB_SHIFT | GR_KB_CAPSLOCK);
  const GrMouseEvent e = poll();
  EXPECT_EQ(e.kbstat, GR_KB_SHIFT | GR_KB_CAPSLOCK);
  EXPECT_EQ(e.buttons, 0);
}

// ---------------------------------------------------------------------------
// GrMouseGetEventT
// ---------------------------------------------------------------------------

TEST_F(Input, ZeroTimeoutReturnsTheCurrentStateAtOnce) {
  // The driver's clock moves when the layer sleeps or a test advances it, so an unchanged value
  // proves that the poll did not sleep.
  const std::int64_t t0 = memdrv::now();
  GrMouseEvent e = poll(GR_M_EVENT, 0);
  EXPECT_EQ(e.flags, 0);
  EXPECT_EQ(e.x, kW / 2);
  EXPECT_EQ(e.y, kH / 2);
  EXPECT_EQ(e.buttons, 0);
  EXPECT_EQ(e.key, 0);
  // The value when there is nothing to report; the motion record below gives a real time instead.
  EXPECT_EQ(e.dtime, -1);
  EXPECT_EQ(memdrv::now(), t0);

  memdrv::motion(7, 8);
  memdrv::advance(40);
  e = poll(GR_M_EVENT, 0);
  EXPECT_EQ(e.flags, GR_M_MOTION);
  EXPECT_EQ(e.x, 7);
  EXPECT_EQ(e.y, 8);
  EXPECT_GE(e.dtime, 40);
  e = poll(GR_M_EVENT, 0);  // the mark was cleared by the report
  EXPECT_EQ(e.flags, 0);
  EXPECT_EQ(e.dtime, -1);
  EXPECT_EQ(e.x, 7);
}

TEST_F(Input, PositiveTimeoutSleepsInStepsOfTenMilliseconds) {
  struct Case {
    long timeout;
    std::int64_t slept;
  };
  // The wait is rounded up to whole steps: 11 ms takes two steps and sleeps 20, 25 ms takes three
  // and sleeps 30.
  for (const Case c : {Case{1, 10}, Case{10, 10}, Case{11, 20}, Case{25, 30}}) {
    const std::int64_t t0 = memdrv::now();
    const GrMouseEvent e = poll(GR_M_EVENT, c.timeout);
    EXPECT_EQ(e.flags, 0);
    EXPECT_EQ(memdrv::now() - t0, c.slept) << "timeout " << c.timeout;
  }
}

TEST_F(Input, ShortWaitReturnsAtOnceAfterMotionOrInput) {
  memdrv::motion(3, 4);
  std::int64_t t0 = memdrv::now();
  GrMouseEvent e = poll(GR_M_EVENT, 1);
  EXPECT_EQ(e.flags, GR_M_MOTION);
  EXPECT_EQ(memdrv::now(), t0);

  // A key that arrives during the sleep is returned by the second look.
  t0 = memdrv::now();
  // The key comes halfway through the step, which is still slept to its end, so the poll returns
  // at 10 ms and not at 5.
  memdrv::at(t0 + 5, [] { memdrv::keyChar('k'); });
  e = poll(GR_M_EVENT, 1);
  EXPECT_EQ(e.key, 'k');
  EXPECT_EQ(memdrv::now() - t0, 10);
}

TEST_F(Input, NegativeTimeoutWaitsForAMatchingEvent) {
  // Times given to at() are points on the driver's clock, not delays.
  memdrv::at(500, [] { memdrv::keyChar('z'); });
  const GrMouseEvent e = poll(GR_M_EVENT, -1);
  EXPECT_EQ(e.key, 'z');
  EXPECT_GE(memdrv::now(), 500);
  // Leaves room for the last 10 ms step to run past the arrival.
  EXPECT_LT(memdrv::now(), 520);
}

TEST_F(Input, HeldLeftButtonIsVisibleInEveryStateRecord) {
  memdrv::buttonDown(1, 30, 40);
  EXPECT_EQ(poll().flags, GR_M_LEFT_DOWN | GR_M_MOTION);
  for (int pass = 0; pass < 5; ++pass) {
    // Timeouts 0 and 1 in turn. The press was already delivered as an event, so flags stay 0 and
    // the held button shows in the buttons field alone.
    const GrMouseEvent e = poll(GR_M_EVENT, pass % 2);  // the main loop's and the editor's polls
    EXPECT_EQ(e.flags, 0);
    EXPECT_EQ(e.buttons & GR_M_LEFT, GR_M_LEFT);
    EXPECT_EQ(e.x, 30);
    EXPECT_EQ(e.y, 40);
  }
  memdrv::buttonUp(1, 30, 40);
  EXPECT_EQ(poll().flags, GR_M_LEFT_UP);
  EXPECT_EQ(poll().buttons, 0);
}

TEST_F(Input, EventsOutsideTheMaskAreDroppedOnTheWay) {
  memdrv::keyChar('a');
  memdrv::click(1, 10, 10);
  memdrv::keyChar('b');
  GrMouseEvent e = poll(GR_M_LEFT_DOWN);
  // Masked because the click also moved the pointer, so the record carries GR_M_MOTION as well.
  EXPECT_EQ(e.flags & GR_M_LEFT_DOWN, GR_M_LEFT_DOWN);
  e = poll();  // 'a' was lost; the rest is still queued
  EXPECT_EQ(e.flags, GR_M_LEFT_UP);
  e = poll();
  EXPECT_EQ(e.key, 'b');
  EXPECT_EQ(poll().flags, 0);
}

// No GrMouseInitN here, which is why the fixture is not used. Of the codes 1 to 200 the newest 128
// remain, so the first one polled is 73.
TEST(InputSetUp, FirstPollSetsUpWithQueuesOf128) {
  memdrv::use(1024, 768);
  GrSetMode(GR_width_height_bpp_graphics, kW, kH, 8);
  for (int i = 0; i < 200; ++i) memdrv::keyChar(1 + i);
  for (int i = 200 - 128; i < 200; ++i) ASSERT_EQ(poll().key, 1 + i);
  EXPECT_EQ(poll().flags, 0);
}

// ---------------------------------------------------------------------------
// Queues
// ---------------------------------------------------------------------------

TEST_F(Input, FloodBetweenTwoPollsKeepsTheNewest256) {
  constexpr int kFlood = 10000;
  // The codes run from 1 to 255 and skip 0, which would look like no key. The oldest one kept is i
  // = 9744, code 55.
  for (int i = 0; i < kFlood; ++i) memdrv::keyChar(1 + i % 255);
  for (int i = kFlood - 256; i < kFlood; ++i) ASSERT_EQ(poll().key, 1 + i % 255) << i;
  EXPECT_EQ(poll().flags, 0);
}

TEST_F(Input, PointerMotionPushesOutKeysWhileTheProgramDoesNotPoll) {
  for (int i = 0; i < 10; ++i) memdrv::keyChar('0' + i);
  // Each position differs from the one before it, so every call is real movement. The motions take
  // up places in the queue but end as a single mark, which the last poll returns.
  for (int i = 0; i < 250; ++i) memdrv::motion(i % 100, 1 + i % 3);
  // 260 raw inputs for 256 places: the four oldest keys are gone.
  for (int i = 4; i < 10; ++i) EXPECT_EQ(poll().key, '0' + i);
  EXPECT_EQ(poll().flags, GR_M_MOTION);
}

TEST_F(Input, InitSizeIsClampedTo4Through256AndEmptiesTheQueues) {
  struct Case {
    int asked, kept;
  };
  for (const Case c : {Case{512, 256}, Case{256, 256}, Case{1, 4}, Case{-5, 4}, Case{10, 10}}) {
    GrMouseInitN(c.asked);
    // 300 keys overflow even the largest queue. With 10 places the first key left is i = 290, code
    // 36.
    for (int i = 0; i < 300; ++i) memdrv::keyChar(1 + i % 255);
    for (int i = 300 - c.kept; i < 300; ++i) ASSERT_EQ(poll().key, 1 + i % 255) << c.asked;
    EXPECT_EQ(poll().flags, 0) << c.asked;
  }

  // A wheel notch makes two events of one raw input: the event queue drops its
  // oldest entries too.
  GrMouseInitN(4);
  // Three notches make six events for four places, so the P4 pair is lost and both P5 pairs
  // remain.
  memdrv::wheel(1);
  memdrv::wheel(-2);
  for (int flags : {GR_M_P5_DOWN, GR_M_P5_UP, GR_M_P5_DOWN, GR_M_P5_UP})
    EXPECT_EQ(poll().flags, flags);
  EXPECT_EQ(poll().flags, 0);

  // Raw input already taken from the window, and converted events, are lost.
  memdrv::keyChar('r');
  gr_internal::serviceWindow();
  GrMouseInitN(512);
  EXPECT_EQ(poll().flags, 0);
  memdrv::keyChar('x');
  memdrv::keyChar('y');
  // Taking 'x' leaves 'y' behind in the layer's queues, and the new set-up must drop it.
  EXPECT_EQ(poll().key, 'x');
  GrMouseInitN(512);
  EXPECT_EQ(poll().flags, 0);
}

TEST_F(Input, ReleaseLostWithTheQueueDoesNotLeaveTheButtonHeld) {
  memdrv::buttonDown(1, 100, 100);
  EXPECT_EQ(poll().flags & GR_M_LEFT_DOWN, GR_M_LEFT_DOWN);
  memdrv::buttonUp(1, 100, 100);
  gr_internal::serviceWindow();  // taken from the window, then lost by a new set-up
  // The set-up must forget the held button along with the lost release. Otherwise the click below
  // would count as a repeated press and give no DOWN event.
  GrMouseInitN(512);
  EXPECT_EQ(poll().buttons, 0);
  memdrv::click(1, 100, 100);
  EXPECT_EQ(poll().flags & GR_M_LEFT_DOWN, GR_M_LEFT_DOWN);
}

// ---------------------------------------------------------------------------
// getch
// ---------------------------------------------------------------------------

TEST_F(Input, GetchGivesCharactersAndExtendedKeysInTwoCallsAndDropsTheMouse) {
  memdrv::text("aB");
  memdrv::click(1, 10, 10);
  memdrv::wheel(1);
  memdrv::key(GrKey_Up);
  memdrv::motion(50, 50);
  memdrv::key(GrKey_F1);
  memdrv::keyChar(0x8A);
  memdrv::keyChar(13);
  // Six keys make eight calls. Up and F1 each give 0 and then their scan code, while 0x8A is a
  // character and comes in one call in spite of its high value.
  const std::vector<int> want = {'a', 'B', 0, 0x48, 0, 0x3B, 0x8A, 13};
  for (int w : want) EXPECT_EQ(getch(), w);
}

TEST_F(Input, GetchWaitsThroughTheLayerUntilAKeyComes) {
  // A mouse event arriving during the wait must not end it; getch drops the click and waits on for
  // the key.
  memdrv::at(1000, [] { memdrv::click(1, 5, 5); });
  memdrv::at(2000, [] { memdrv::keyChar('o'); });
  EXPECT_EQ(getch(), 'o');
  EXPECT_GE(memdrv::now(), 2000);
  EXPECT_LT(memdrv::now(), 2020);
}

TEST(InputMemoryDriver, KeyFindsTheCombinationThatGivesTheCode) {
  memdrv::use(1024, 768);
  GrSetMode(GR_width_height_bpp_graphics, kW, kH, 8);
  // Covers a plain character, a cursor key, Shift+F1, Alt+F4, Shift+Up, Alt+1 and Alt+A, so the
  // lookup has to find the modifier as well as the scan code.
  const int codes[] = {'*', GrKey_PageDown, 0x154, 0x16B, 0x1C8, 0x178, 0x11E};
  for (int code : codes) memdrv::key(code);
  memdrv::key(0x1FF);  // no key gives it: nothing arrives
  for (int code : codes) EXPECT_EQ(poll().key, code);
  EXPECT_EQ(poll().flags, 0);
}

// ---------------------------------------------------------------------------
// Close box
// ---------------------------------------------------------------------------

TEST(InputCloseDeathTest, CloseBoxBeforeTheFirstQueryEndsTheProcessWithStatus1) {
  // The block runs in a child process, so the exit does not end the test program. If poll()
  // returned, the exit with status 0 would fail the test.
  EXPECT_EXIT(
      {
        memdrv::use(1024, 768);
        GrSetMode(GR_width_height_bpp_graphics, kW, kH, 8);
        memdrv::closeBox();
        poll();
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(Input, CloseBoxAfterTheFirstQueryIsReportedForEver) {
  // This first query changes what the close box does: from now on the program is told of it, where
  // before the process would have ended.
  EXPECT_EQ(GrCloseRequested(), 0);
  memdrv::keyChar('a');
  memdrv::closeBox();
  EXPECT_EQ(GrCloseRequested(), 0);  // seen only once the window is served
  EXPECT_EQ(poll().key, 'a');
  // The value is Escape's key code, and asking does not use it up.
  EXPECT_EQ(GrCloseRequested(), 27);
  memdrv::closeBox();
  for (int i = 0; i < 3; ++i) {
    poll(GR_M_EVENT, 1);
    EXPECT_EQ(GrCloseRequested(), 27);
  }
  EXPECT_TRUE(memdrv::windowOpen());
}

// ---------------------------------------------------------------------------
// Pointer: limits, warp, drawn cursor
// ---------------------------------------------------------------------------

TEST_F(Input, LimitsAreSortedAndClampedAndBoundWarps) {
  // Limits are inclusive, so the full window ends at kW - 1 and kH - 1.
  int x1, y1, x2, y2;
  GrMouseGetLimits(&x1, &y1, &x2, &y2);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{0, 0, kW - 1, kH - 1}));

  // Each axis is sorted and clamped by itself: x from 500 and -10 becomes 0 to 500, y from 400 and
  // 20 becomes 20 to 400.
  GrMouseSetLimits(500, 400, -10, 20);
  GrMouseGetLimits(&x1, &y1, &x2, &y2);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{0, 20, 500, 400}));
  GrMouseSetLimits(100, 100, 5000, 5000);
  GrMouseGetLimits(&x1, &y1, &x2, &y2);
  EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{100, 100, kW - 1, kH - 1}));

  struct Case {
    int x, y, wantX, wantY;
  };
  for (const Case c :
       {Case{0, 0, 100, 100}, Case{5000, 200, kW - 1, 200}, Case{300, 300, 300, 300}}) {
    // The limits left by the last call are 100,100 to 639,479. Each axis is clamped alone, so
    // 5000,200 lands at 639,200, and the driver's pointer must agree with the event.
    GrMouseWarp(c.x, c.y);
    const GrMouseEvent e = poll();
    EXPECT_EQ(e.flags, 0);  // a warp is no user motion
    EXPECT_EQ(e.x, c.wantX);
    EXPECT_EQ(e.y, c.wantY);
    EXPECT_EQ(memdrv::pointerX(), c.wantX);
    EXPECT_EQ(memdrv::pointerY(), c.wantY);
  }

  // The limits bound warps only: events still report where the pointer is.
  memdrv::click(1, 20, 30);
  EXPECT_EQ(poll().x, 20);
}

TEST_F(Input, InitPlacesThePointerAtTheCentreWhenAMouseIsPresent) {
  // Moves the pointer off the centre first, so that the set-up has something to put back.
  GrMouseWarp(10, 10);
  GrMouseInitN(256);
  EXPECT_EQ(poll().x, kW / 2);
  EXPECT_EQ(memdrv::pointerX(), kW / 2);
  EXPECT_EQ(memdrv::pointerY(), kH / 2);
  EXPECT_EQ(GrMouseDetect(), 1);
  memdrv::setMousePresent(false);
  EXPECT_EQ(GrMouseDetect(), 0);
}

TEST(InputNoMouse, KeysStillReachPollsAndGetch) {
  memdrv::use(1024, 768);
  memdrv::setMousePresent(false);
  GrSetMode(GR_width_height_bpp_graphics, kW, kH, 8);
  memdrv::text("ab");
  // One key is taken by a poll and the next by getch, which shows that both read the same input.
  EXPECT_EQ(poll().key, 'a');
  EXPECT_EQ(getch(), 'b');
}

TEST_F(Input, CursorIsShownWhenSetUpDisplayedAndOverTheWindow) {
  const GrColor orange = GrAllocColor(255, 200, 0);
  const GrColor black = GrAllocColor(0, 0, 0);
  GrMouseSetColors(orange, black);
  EXPECT_FALSE(gr_internal::cursorState().shown);  // not displayed yet
  GrMouseDisplayCursor();
  gr_internal::CursorState c = gr_internal::cursorState();
  EXPECT_TRUE(c.shown);
  EXPECT_EQ(c.x, kW / 2);
  // Opaque alpha, then red 255, green 200 and blue 0: the state holds the colour itself, not the
  // 8-bit mode's colour number.
  EXPECT_EQ(c.fg, 0xFFFFC800u);
  EXPECT_EQ(c.bg, 0xFF000000u);

  // The poll after each motion is needed, since the layer learns of the movement when it serves
  // the window. Coming back shows the cursor again without another GrMouseDisplayCursor.
  memdrv::motion(kW + 5, 10);  // left the window
  poll();
  EXPECT_FALSE(gr_internal::cursorState().shown);
  memdrv::motion(12, 34);
  poll();
  // The state is a copy and has to be fetched again after each change.
  c = gr_internal::cursorState();
  EXPECT_TRUE(c.shown);
  EXPECT_EQ(c.x, 12);
  EXPECT_EQ(c.y, 34);

  GrMouseEraseCursor();
  EXPECT_FALSE(gr_internal::cursorState().shown);
  // Displayed once more so that GrMouseUnInit has a visible cursor to take away.
  GrMouseDisplayCursor();
  GrMouseUnInit();
  EXPECT_FALSE(gr_internal::cursorState().shown);
}

}  // namespace
