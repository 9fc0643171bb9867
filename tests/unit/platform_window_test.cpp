// The window: mode setting, title, presentation, time and the memory driver's
// clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "platform/state.h"

namespace {

// Exercises the window layer through the memory driver, whose desktop size, clock and input the
// tests set and whose window and presented pixels they read back. A test first calls memdrv::use,
// then in most cases sets a mode, draws or moves the clock, and compares the driver's records.
// poll is the step that lets the layer show pending changes: it asks for a mouse event with a
// timeout of 0, and presenting happens during that call. GrSleep does the same while it waits, so
// the sleep test needs no second poll.
void poll() {
  GrMouseEvent ev;
  GrMouseGetEventT(GR_M_EVENT, &ev, 0);
}

// ---------------------------------------------------------------------------
// GrSetMode
// ---------------------------------------------------------------------------

TEST(Window, SetModeOpensTheClientAreaAtItsPlace) {
  struct Case {
    int deskW, deskH, w, h, x, y;
  };
  // Only a size equal to the desktop in both directions is expected at 0,0. 1024x700 on 1024x768
  // matches in width alone, so it goes to 50,50 even though its right edge then lies at 1074, past
  // the desktop.
  const Case cases[] = {
      {1024, 768, 640, 480, 50, 50},  {1024, 768, 1024, 768, 0, 0}, {1024, 768, 1024, 700, 50, 50},
      {1920, 1080, 1920, 1080, 0, 0}, {640, 480, 320, 200, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " on " +
                 std::to_string(c.deskW) + "x" + std::to_string(c.deskH));
    memdrv::use(c.deskW, c.deskH);
    EXPECT_NE(GrSetMode(GR_width_height_bpp_graphics, c.w, c.h, 8), 0);
    EXPECT_TRUE(memdrv::windowOpen());
    EXPECT_EQ(memdrv::windowW(), c.w);
    EXPECT_EQ(memdrv::windowH(), c.h);
    EXPECT_EQ(memdrv::windowX(), c.x);
    EXPECT_EQ(memdrv::windowY(), c.y);
    EXPECT_EQ(GrScreenContext()->w, c.w);
    EXPECT_EQ(GrScreenContext()->h, c.h);
    EXPECT_EQ(GrCurrentContext(), GrScreenContext());
  }
}

TEST(Window, SetModeClearsTheScreenResetsThePaletteAndSelectsTheScreen) {
  memdrv::use(1024, 768);
  GrSetMode(GR_width_height_bpp_graphics, 320, 200, 8);
  const GrColor red = GrAllocColor(255, 0, 0);
  GrClearScreen(red);
  GrContext* off = GrCreateContext(10, 10);
  // Leaves the off-screen context current, so the later check passes only if GrSetMode itself
  // selects the screen.
  GrSetContext(off);

  GrSetMode(GR_width_height_bpp_graphics, 640, 480, 8);
  EXPECT_EQ(GrCurrentContext(), GrScreenContext());
  // A step of 7 samples 69 rows of 92 pixels. ASSERT stops at the first wrong pixel instead of
  // reporting thousands.
  for (int y = 0; y < 480; y += 7) {
    for (int x = 0; x < 640; x += 7) ASSERT_EQ(GrPixelC(GrScreenContext(), x, y), 0);
  }
  int r, g, b;
  // Asks for the index handed out before the second mode set; its cell must have lost the red and
  // read 0, 0, 0.
  GrQueryColor(red, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);
  EXPECT_EQ(GrAllocColor(0, 0, 140), 0);  // cells are handed out from the start again
  // Freed only now, when the screen is current again, so the context being destroyed is not the
  // one in use.
  GrDestroyContext(off);
}

TEST(Window, FirstWindowIsTitledThenKeepsTheTitleItIsGiven) {
  memdrv::use(1024, 768);
  GrSetMode(GR_width_height_bpp_graphics, 640, 480, 8);
  EXPECT_EQ(memdrv::title(), "KORVELANDE R.V.");
  GrSetWindowTitle("KORVELANDE 5.4.2g RV 640x480");
  EXPECT_EQ(memdrv::title(), "KORVELANDE 5.4.2g RV 640x480");
  GrSetMode(GR_width_height_bpp_graphics, 800, 600, 8);
  EXPECT_EQ(memdrv::title(), "KORVELANDE 5.4.2g RV 640x480");
}

TEST(WindowDeathTest, ModesThatCannotBeSetEndTheProcess) {
  struct Case {
    int deskW, deskH, w, h, bpp;
    // Reason the driver gives for refusing to open; null means it does not refuse, so the size or
    // depth must cause the exit.
    const char* openFailure;
    const char* message;
  };
  const char* mode = "^GrSetMode: could not find suitable video mode\n$";
  // The first five rows fail by width, height, a zero width, a negative height and the depth. In
  // the 0 x 0 desktop row 640x480 would not fit either, yet the driver's reason is expected, so
  // that refusal takes precedence over the size.
  const Case cases[] = {
      {1024, 768, 1025, 768, 8, nullptr, mode},
      {1024, 768, 1024, 769, 8, nullptr, mode},
      {1024, 768, 0, 480, 8, nullptr, mode},
      {1024, 768, 640, -1, 8, nullptr, mode},
      {1024, 768, 640, 480, 16, nullptr, mode},
      {0, 0, 640, 480, 8, "could not find suitable video driver (no display)",
       "^GrSetMode: could not find suitable video driver \\(no display\\)\n$"},
      {1024, 768, 640, 480, 8, "could not find suitable video driver (window refused)",
       "^GrSetMode: could not find suitable video driver \\(window refused\\)\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + "x" + std::to_string(c.bpp));
    // The statement runs in a child process, so the driver has to be set up inside it. If
    // GrSetMode returned, exit(0) would end the child with the wrong code and fail the case.
    EXPECT_EXIT(
        {
          memdrv::use(c.deskW, c.deskH);
          memdrv::setOpenFailure(c.openFailure);
          GrSetMode(GR_width_height_bpp_graphics, c.w, c.h, c.bpp);
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), c.message);
  }
}

TEST(Window, DesktopSizeComesFromTheDriver) {
  memdrv::use(1366, 768);
  int w = 0, h = 0;
  GrDesktopSize(&w, &h);
  EXPECT_EQ(w, 1366);
  EXPECT_EQ(h, 768);
  // Changes the desktop after it was already queried, so a size remembered from the first call
  // would fail here.
  memdrv::setDesktopSize(640, 480);
  GrDesktopSize(&w, &h);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
}

// ---------------------------------------------------------------------------
// Presentation
// ---------------------------------------------------------------------------

class Presenting : public ::testing::Test {
 protected:
  static constexpr int kW = 64, kH = 48;
  void SetUp() override {
    memdrv::use(1024, 768);
    GrSetMode(GR_width_height_bpp_graphics, kW, kH, 8);
    GrAllocColor(0, 0, 0);  // cell 0, the colour of the cleared screen
    // Allocated second so that red is not cell 0; otherwise plotting it on the cleared screen
    // would change no pixel value.
    red = GrAllocColor(255, 0, 0);
  }
  // Presented pixels lie row by row as 0xAARRGGBB words: shown(3, 4) reads index 4 * 64 + 3 = 259.
  // at() throws when the index is beyond the picture.
  std::uint32_t shown(int x, int y) const { return memdrv::presented().at(y * kW + x); }
  GrColor red = 0;
};

TEST_F(Presenting, NewWindowIsShownBlackAtOnce) {
  EXPECT_EQ(memdrv::presentCount(), 0);
  poll();
  EXPECT_EQ(memdrv::presentCount(), 1);
  ASSERT_EQ(memdrv::presented().size(), std::size_t{kW * kH});
  for (std::uint32_t p : memdrv::presented()) ASSERT_EQ(p, 0xFF000000u);
}

TEST_F(Presenting, ChangesAreShownAtMostOncePerRefreshInterval) {
  poll();
  GrPlot(3, 4, red);
  poll();  // same instant as the last present: not yet
  EXPECT_EQ(memdrv::presentCount(), 1);
  // The interval is 16 ms from the last present: refused at 0 and 15, allowed at 16. A refused
  // poll must not restart the wait, or the poll at 16 would fail too.
  memdrv::advance(15);
  poll();
  EXPECT_EQ(memdrv::presentCount(), 1);
  memdrv::advance(1);
  poll();
  EXPECT_EQ(memdrv::presentCount(), 2);
  EXPECT_EQ(shown(3, 4), 0xFFFF0000u);
  EXPECT_EQ(shown(4, 4), 0xFF000000u);

  // Nothing changed: no present, however long.
  for (int i = 0; i < 10; ++i) {
    memdrv::advance(100);
    poll();
  }
  EXPECT_EQ(memdrv::presentCount(), 2);

  // A palette change alone changes the picture.
  GrAllocColor(1, 2, 3);
  GrAllocColor(0, 255, 0);
  // No drawn pixel uses either new colour, yet a present is due. The 20 ms exceed the interval, so
  // only change detection decides.
  memdrv::advance(20);
  poll();
  EXPECT_EQ(memdrv::presentCount(), 3);

  // So does a request, without waiting for the interval.
  gr_internal::requestPresent();
  poll();
  EXPECT_EQ(memdrv::presentCount(), 4);
}

TEST_F(Presenting, AFrameThatRewroteTheSamePixelsIsNotSentAgain) {
  GrClearScreen(red);
  poll();
  EXPECT_EQ(memdrv::presentCount(), 1);
  // Every pass of a paused animation redraws its whole picture.
  for (int pass = 0; pass < 50; ++pass) {
    // Each pass really changes the pixels to 0 and back to red, so noting that something was
    // written is not enough; the finished frame has to be compared with the one last sent.
    GrClearScreen(0);
    GrClearScreen(red);
    GrPlot(5, 5, red);
    memdrv::advance(20);
    poll();
  }
  EXPECT_EQ(memdrv::presentCount(), 1);
  // One pixel that differs is shown at the next refresh.
  GrPlot(kW - 1, 0, 0);
  memdrv::advance(20);
  poll();
  EXPECT_EQ(memdrv::presentCount(), 2);
  EXPECT_EQ(shown(kW - 1, 0), 0xFF000000u);
  EXPECT_EQ(shown(kW - 2, 0), 0xFFFF0000u);
}

TEST_F(Presenting, AnIconifiedWindowGetsNothingAndItsPictureAtOnceWhenShown) {
  poll();
  memdrv::setWindowShowing(false);
  for (int pass = 0; pass < 20; ++pass) {
    GrPlot(pass, 1, red);
    memdrv::advance(20);
    poll();
  }
  EXPECT_EQ(memdrv::presentCount(), 1);
  memdrv::setWindowShowing(true);
  poll();  // no refresh interval to wait: the window is blank until then
  EXPECT_EQ(memdrv::presentCount(), 2);
  // Pixel 19,1 was plotted in the last hidden pass, which shows that drawing goes on in the frame
  // buffer while nothing is sent.
  EXPECT_EQ(shown(19, 1), 0xFFFF0000u);
  // Shown again with nothing new since: the picture is sent all the same.
  memdrv::setWindowShowing(false);
  memdrv::setWindowShowing(true);
  poll();
  EXPECT_EQ(memdrv::presentCount(), 3);
}

TEST_F(Presenting, LongSleepKeepsTheWindowPresented) {
  poll();
  GrClearScreen(red);
  const std::int64_t t0 = GrClockMs();
  // The clear falls at the instant of the first present, so it has to wait for the interval, and
  // the sleep itself must send it. One change gives one present, not one for every 16 ms slept.
  GrSleep(1000);
  EXPECT_EQ(GrClockMs() - t0, 1000);
  EXPECT_EQ(memdrv::presentCount(), 2);
  EXPECT_EQ(shown(kW - 1, kH - 1), 0xFFFF0000u);
}

TEST_F(Presenting, PointerIsDrawnOverThePictureNotIntoTheFrameBuffer) {
  const GrColor orange = GrAllocColor(255, 200, 0);
  const GrColor black = GrAllocColor(0, 0, 0);
  GrMouseInitN(512);
  GrMouseSetColors(orange, black);
  GrMouseDisplayCursor();
  GrMouseWarp(20, 10);
  memdrv::advance(20);
  poll();
  int orangePixels = 0;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // Checked at each pixel, also under the arrow: the pointer may appear in the presented
      // picture only.
      ASSERT_EQ(GrPixelC(GrScreenContext(), x, y), 0);
      if (shown(x, y) == 0xFFFFC800u) {
        ++orangePixels;
        // The arrow is 12 x 16 with its hot spot one pixel in from the corner.
        EXPECT_GE(x, 19);
        EXPECT_LT(x, 19 + 12);
        EXPECT_GE(y, 9);
        EXPECT_LT(y, 9 + 16);
      }
    }
  }
  // Without this the bounds above would pass unchecked if no orange pixel were shown at all.
  EXPECT_GT(orangePixels, 10);

  // Moving the pointer alone presents again.
  const int before = memdrv::presentCount();
  memdrv::motion(40, 30);
  memdrv::advance(20);
  poll();
  EXPECT_EQ(memdrv::presentCount(), before + 1);
  EXPECT_NE(shown(40, 30), 0xFF000000u);
  // This point lay under the arrow at its old place, columns 19 to 30 and rows 9 to 24, and must
  // show the background again.
  EXPECT_EQ(shown(20, 12), 0xFF000000u);
}

// ---------------------------------------------------------------------------
// Time and the memory driver's clock
// ---------------------------------------------------------------------------

TEST(WindowTime, ScheduledActionsRunAtTheirOwnTimeInOrder) {
  memdrv::use();
  std::vector<std::string> log;
  // Builds an action that logs its name with the clock as read when it runs. It holds a reference
  // to log, so log must outlive the scheduled actions.
  auto note = [&log](const char* what) {
    return [&log, what] { log.push_back(std::string(what) + "@" + std::to_string(GrClockMs())); };
  };
  memdrv::at(25, note("a"));
  memdrv::at(25, note("b"));
  memdrv::at(7, note("c"));
  // Lies beyond the sleep to 100 and must be missing from the log until advance(300) reaches
  // exactly 400; an action due at the end of a step still runs.
  memdrv::at(400, note("late"));
  EXPECT_EQ(GrClockMs(), 0);
  GrSleep(100);
  EXPECT_EQ(GrClockMs(), 100);
  EXPECT_EQ(log, (std::vector<std::string>{"c@7", "a@25", "b@25"}));
  memdrv::advance(300);
  EXPECT_EQ(log.back(), "late@400");
}

TEST(WindowTime, IdleHookFeedsALoopThatWaitsForInput) {
  memdrv::use();
  GrSetMode(GR_width_height_bpp_graphics, 320, 200, 8);
  int calls = 0;
  memdrv::setIdleHook([&calls] {
    // Types one key on the third call only. getch has nothing else to read, so it returns only if
    // its wait keeps calling the hook.
    if (++calls == 3) memdrv::text("y");
  });
  EXPECT_EQ(getch(), 'y');
  EXPECT_GE(calls, 3);
  const int seen = calls;
  GrSleep(1);
  EXPECT_GT(calls, seen);  // every sleep calls it

  // A hook may remove itself while it runs.
  int once = 0;
  memdrv::setIdleHook([&once] {
    ++once;
    memdrv::setIdleHook(nullptr);
  });
  GrSleep(1);
  GrSleep(1);
  EXPECT_EQ(once, 1);
}

TEST(WindowTime, SleepOfZeroOrLessDoesNotAdvanceTheClock) {
  memdrv::use();
  GrSleep(0);
  // A negative time counts as no wait and must not turn the clock back.
  GrSleep(-5);
  EXPECT_EQ(GrClockMs(), 0);
}

}  // namespace
