// F6 through the real main loop: to the standard sizes and back to the sizes
// fitted to the screen. The second press comes back to the window the first
// one left, also when the standard window of that mode did not fit a short
// screen, and it measures the screen again, so that a screen whose
// resolution changed gets a window that fits it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_loop.h"
#include "core/sim_state.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "screen/key_boxes.h"
#include "screen/modes.h"

namespace {

struct Window {
  int w, h, x, y;
  const char* title;
};

void expectWindow(const Window& want) {
  EXPECT_EQ(memdrv::windowW(), want.w);
  EXPECT_EQ(memdrv::windowH(), want.h);
  EXPECT_EQ(memdrv::windowX(), want.x);
  EXPECT_EQ(memdrv::windowY(), want.y);
  EXPECT_EQ(memdrv::title(), want.title);
}

// Every key box of the main screen lies inside the window.
void expectBoxesOnScreen() {
  for (int i = 0; i <= LAST_MAIN_BOX; ++i) {
    const BoxCorner o = BoxOrigin(i);
    EXPECT_LE(o.x + keyBoxes[i].w, memdrv::windowW()) << "box " << i;
    EXPECT_LE(o.y + keyBoxes[i].h, memdrv::windowH()) << "box " << i;
  }
}

void press(int key) {
  memdrv::key(key);
  ASSERT_TRUE(mainLoopPass());
}

TEST(SizeToggle, SecondF6ComesBackToTheFittedWindowItLeft) {
  const std::function<void()> nothing = [] {};
  struct Case {
    const char* name;
    int screenW, screenH;
    std::function<void()> beforeFirst;   // between the start and the first F6
    Window standard;                     // after the first F6
    std::function<void()> beforeSecond;  // between the two presses
    Window fitted;                       // after the second
  } cases[] = {
      // The standard 1024x768 of F5 is taller than the screen: F4's 800x600.
      {"1280x720 from F5",
       1280,
       720,
       nothing,
       {800, 600, 50, 50, "KORVELANDE 5.4.2g RV 800x600"},
       nothing,
       {1280, 720, 0, 0, "KORVELANDE 5.4.2g RV 1280x720"}},
      // The resolution changed to 1280x720 under a 1920x1080 window.
      {"1920x1080 set to 1280x720",
       1920,
       1080,
       [] { memdrv::setDesktopSize(1280, 720); },
       {800, 600, 50, 50, "KORVELANDE 5.4.2g RV 800x600"},
       nothing,
       {1280, 720, 0, 0, "KORVELANDE 5.4.2g RV 1280x720"}},
      {"1920x1080 set to 1024x768",
       1920,
       1080,
       [] { memdrv::setDesktopSize(1024, 768); },
       {1024, 768, 0, 0, "KORVELANDE 5.4.2g RV 1024x768"},
       nothing,
       {1024, 768, 0, 0, "KORVELANDE 5.4.2g RV 1024x768"}},
      // ... or between the two presses.
      {"1920x1080, set to 1280x720 between",
       1920,
       1080,
       nothing,
       {1024, 768, 50, 50, "KORVELANDE 5.4.2g RV 1024x768"},
       [] { memdrv::setDesktopSize(1280, 720); },
       {1280, 720, 0, 0, "KORVELANDE 5.4.2g RV 1280x720"}},
      // A mode chosen between the presses is the one F6 comes back in.
      {"1280x720, F2 between",
       1280,
       720,
       nothing,
       {800, 600, 50, 50, "KORVELANDE 5.4.2g RV 800x600"},
       [] { press(GrKey_F2); },
       {640, 400, 50, 50, "KORVELANDE 5.4.2g RV 640x400"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    memdrv::use(c.screenW, c.screenH);
    startUp();
    while (sim.demoIndex < DEMO_STEPS) ASSERT_TRUE(mainLoopPass());
    ASSERT_EQ(sim.gmode, 4);
    ASSERT_EQ(memdrv::windowW(), c.screenW);

    c.beforeFirst();
    press(GrKey_F6);
    expectWindow(c.standard);
    EXPECT_EQ(sim.layoutToggled, 1);
    expectBoxesOnScreen();

    c.beforeSecond();
    press(GrKey_F6);
    expectWindow(c.fitted);
    EXPECT_EQ(sim.layoutToggled, 0);
    EXPECT_EQ(sim.W, c.fitted.w);
    EXPECT_EQ(boxLit[35 + sim.gmode], 1) << "the F-key box of the mode entered";
    expectBoxesOnScreen();
    EXPECT_EQ(sim.s2Shown, 1) << "S2 is shown again in the new window";
  }
}

}  // namespace
