// The settings dialog opened by '*' through the real main loop: from mode 4
// it runs in mode 1, its answers come from the window's keys, the new c is
// shown by its read-out afterwards, and a close request made while it waits
// ends the run once the loop asks.
#include <gtest/gtest.h>

#include <string>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/console_capture.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"
#include "screen/readouts.h"
#include "tests/support/panel_helpers.h"

namespace {

constexpr int C_BOX = 12;  // v1, c and b of S1; c on line 1 in the small font
constexpr int SMALL_FONT_DROP = 4;

class DialogThroughTheLoop : public testing::Test {
 protected:
  void SetUp() override {
    memdrv::use(1024, 768);
    gr_console::captureInto(&out);
    gr_console::forceUtf8(true);
    startUp();
    while (sim.demoIndex < DEMO_STEPS) ASSERT_TRUE(mainLoopPass());
    ASSERT_EQ(sim.gmode, 4);
  }
  void TearDown() override {
    memdrv::setIdleHook(nullptr);
    gr_console::captureInto(nullptr);
    gr_console::useLocale();
  }

  // Types `keys` in the window one at a time once the dialog has written to
  // the console (keys typed during the mode switch before it would be lost,
  // as they are in a real window); with closeFirst, the close box is
  // clicked first.
  void AnswerWith(const std::string& keys, bool closeFirst) {
    script = keys;
    closePending = closeFirst;
    memdrv::setIdleHook([this] {
      if (out.empty()) return;
      if (closePending) {
        closePending = false;
        memdrv::closeBox();
      } else if (next < script.size()) {
        memdrv::key(static_cast<unsigned char>(script[next++]));
      }
    });
    memdrv::key('*');
  }

  std::string out;
  std::string script;
  std::size_t next = 0;
  bool closePending = false;
};

TEST_F(DialogThroughTheLoop, StarFromMode4AsksInMode1AndShowsTheNewC) {
  AnswerWith("o\r\r4\r\r\r\r", false);
  // S2 is shown after the demonstration: the switch to mode 1 shows it
  // again first, and '*' comes back in the next pass.
  for (int pass = 0; pass < 4 && next < script.size(); ++pass) ASSERT_TRUE(mainLoopPass());
  ASSERT_EQ(next, script.size()) << "the dialog did not take its answers";
  EXPECT_EQ(lastDispatchedKey(), '*');
  EXPECT_EQ(sim.gmode, 1);
  EXPECT_EQ(memdrv::windowW(), 640);
  EXPECT_EQ(sim.s2Shown, 1);
  EXPECT_EQ(sim.keyOverride, -1);
  EXPECT_EQ(sim.c, 4);
  EXPECT_EQ(sim.dialogChanged, 1);
  EXPECT_EQ(sim.t, 0) << "the change of c restarts time";
  EXPECT_NE(out.find("Voulez-vous modifier ? (o/n)o\n"), std::string::npos);
  EXPECT_NE(out.find("0.5<= c <=17    c=?4\n-4<v1<4  v1=?"), std::string::npos);

  const BoxCorner o = BoxOrigin(C_BOX);
  const KeyBoxLine& line = keyBoxes[C_BOX].lines[1];
  const ReadoutText r = FormatC(4);
  EXPECT_EQ(panel::textMismatch(o.x + line.x, o.y + line.y + SMALL_FONT_DROP, r.text, r.cells,
                                smallFont, clGrey, clNight),
            0);
  EXPECT_STREQ(r.text, "4.000");

  // The animation goes on with the new c.
  EXPECT_TRUE(mainLoopPass());
  EXPECT_EQ(sim.c, 4);
}

TEST_F(DialogThroughTheLoop, CloseRequestDuringTheDialogEndsTheRunAfterIt) {
  AnswerWith("o\r\r4\r\r\r\r", true);
  bool running = true;
  for (int pass = 0; pass < 4 && running && next < script.size(); ++pass) {
    running = mainLoopPass();
  }
  EXPECT_FALSE(running) << "the close request was not honoured when the loop asked";
  EXPECT_EQ(next, script.size()) << "the dialog stopped reading keys after the close request";
  EXPECT_EQ(sim.c, 4) << "the answers after the close request still count";
}

}  // namespace
