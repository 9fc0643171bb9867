// The rows the layer says changed at a present, and the columns in each: the
// SDL and browser drivers convert and send only those, so every pixel that
// differs from the frame shown before must be among them, whatever drew on
// the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/driver.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"

namespace {

using gr_internal::CursorState;
using gr_internal::Driver;

// The memory driver, whose window keeps its picture as the real drivers do:
// a present takes only the columns the layer says changed in the rows it
// says changed.
class RowWindow final : public Driver {
 public:
  explicit RowWindow(Driver* d) : d_(d) {}
  bool open(int w, int h, int x, int y, const char* t, std::string* r) override {
    // The filler 0xEE differs from the colours drawn below, so a pixel the layer fails to report
    // shows up as a mismatch.
    picture.assign(static_cast<std::size_t>(w) * h, 0xEE);
    return d_->open(w, h, x, y, t, r);
  }
  void setTitle(const char* t) override { d_->setTitle(t); }
  void present(const GrContext& s, const std::uint32_t* p, const CursorState& c) override {
    // Both arrays are indexed by row. When changedRows gives null the whole frame is taken and the
    // spans are not read.
    const std::uint8_t* changed = gr_internal::changedRows(s.w, s.h);
    const gr_internal::ColumnSpan* spans = gr_internal::changedSpans(s.w, s.h);
    picture.resize(static_cast<std::size_t>(s.w) * s.h);
    for (int y = 0; y < s.h; ++y) {
      if (changed && !changed[y]) continue;
      // x2 is one past the last changed column: a lone pixel at column 5 has the span 5 to 6 and
      // copies one byte.
      const int x1 = changed ? spans[y].x1 : 0, x2 = changed ? spans[y].x2 : s.w;
      const std::size_t at = static_cast<std::size_t>(y) * s.w + x1;
      std::memcpy(picture.data() + at, s.pixels + at, static_cast<std::size_t>(x2 - x1));
      // Summed over the rows, so this counts pixels copied, not distinct columns: a 2-column span
      // in 10 rows adds 20.
      columnsSent += x2 - x1;
    }
    ++presents;
    d_->present(s, p, c);
  }
  void pump() override { d_->pump(); }
  void warpPointer(int x, int y) override { d_->warpPointer(x, y); }
  void desktopSize(int* w, int* h) override { d_->desktopSize(w, h); }
  std::int64_t nowMs() override { return d_->nowMs(); }
  void sleepMs(int ms) override { d_->sleepMs(ms); }
  int refreshIntervalMs() override { return d_->refreshIntervalMs(); }
  bool frameDue(std::int64_t since) override { return d_->frameDue(since); }
  void frameLooked() override { d_->frameLooked(); }
  bool hasMouse() override { return d_->hasMouse(); }
  bool showing() override { return d_->showing(); }

  std::vector<std::uint8_t> picture;
  int presents = 0;
  long columnsSent = 0;

 private:
  // Not owned; the wrapped driver has to outlive this object.
  Driver* d_;
};

// Asks for an event with a timeout of 0 and drops it. The test needs the call for its side effect:
// it gives the layer the chance to present what was drawn.
void poll() {
  GrMouseEvent ev;
  GrMouseGetEventT(GR_M_EVENT, &ev, 0);
}

TEST(ChangedRows, EveryPixelDrawnOnTheScreenIsAmongThoseAPresentSends) {
  constexpr int kW = 96, kH = 72;
  memdrv::use(1024, 768);
  // Static because it is still the installed driver when the test ends. It wraps whatever driver
  // is current at this line, so memdrv::use has to come first.
  static RowWindow window(&gr_internal::driver());
  gr_internal::setDriver(&window);
  GrSetMode(GR_width_height_bpp_graphics, kW, kH, 8);
  GrContext* off = GrCreateContext(20, 14);
  GrSetContext(off);
  GrClearContext(9);
  GrFilledBox(3, 3, 12, 9, 10);
  GrSetContext(nullptr);
  GrTextOption text;
  text.font = &GrFont_PC8x8;
  text.fg = 11;
  text.bg = 12;
  // next() increments before it returns, so colours start at 21, clear of the 9 to 12 used by the
  // off-screen picture and the text. A drawing therefore cannot go unnoticed for having the colour
  // already there.
  int colour = 20;
  const auto next = [&] { return static_cast<GrColor>(++colour); };
  const GrPoint points[] = {{1, 60}, {90, 3}};
  const std::pair<const char*, std::function<void()>> ops[] = {
      {"plot", [&] { GrPlot(5, 7, next()); }},
      {"points", [&] { GrPlotPoints(points, 2, next()); }},
      {"hline", [&] { GrHLine(2, 50, 30, next()); }},
      {"vline", [&] { GrVLine(10, 3, 64, next()); }},
      {"line", [&] { GrLine(0, 0, kW - 1, kH - 1, next()); }},
      {"box", [&] { GrBox(5, 40, 20, 60, next()); }},
      {"filled box", [&] { GrFilledBox(30, 50, 40, 70, next()); }},
      {"disc", [&] { GrFilledCircle(60, 20, 9, next()); }},
      {"user plot",
       [&] {
         // A 0 to 9 window over 96 x 72 pixels puts (7, 8) at column 7 * 95 / 9 = 73 and row 8 *
         // 71 / 9 = 63. The full window is put back afterwards.
         GrSetUserWindow(0, 0, 9, 9);
         GrUsrPlot(7, 8, next());
         GrSetUserWindow(0, 0, kW - 1, kH - 1);
       }},
      {"clip box",
       [&] {
         GrSetClipBox(70, 55, 80, 66);
         GrClearClipBox(next());
         GrResetClipBox();
       }},
      {"blit", [&] { GrBitBlt(nullptr, 60, 50, off, 0, 0, 19, 13, GrWRITE); }},
      {"blit xor", [&] { GrBitBlt(nullptr, 61, 2, off, 2, 2, 15, 11, GrXOR); }},
      {"blit onto itself", [&] { GrBitBlt(nullptr, 4, 20, nullptr, 0, 0, 40, 30, GrWRITE); }},
      {"text up, clipped at the top",
       [&] {
         // text is captured by reference and shared by the string cases, so each of them sets its
         // own direction first.
         text.direction = GR_TEXT_UP;
         text.fg = next();
         GrDrawString("12.3456", 7, 80, 20, &text);
       }},
      {"text down, clipped at the bottom",
       [&] {
         text.direction = GR_TEXT_DOWN;
         text.fg = next();
         GrDrawString("12.3456", 7, 20, 40, &text);
       }},
      {"text left",
       [&] {
         text.direction = GR_TEXT_LEFT;
         text.fg = next();
         GrDrawString("ab", 2, 40, 66, &text);
       }},
      {"text and a plot far apart",
       [&] {
         text.direction = GR_TEXT_RIGHT;
         text.fg = next();
         GrDrawString("top", 3, 0, 0, &text);
         GrPlot(kW - 1, kH - 1, next());
       }},
      {"text xy", [&] { GrTextXY(3, 50, "x", next(), 0); }},
      {"screen cleared", [&] { GrClearScreen(next()); }},
      {"screen context cleared", [&] { GrClearContext(next()); }},
      {"a changed flag put back after drawing",
       [&] {
         // If the flag was false before the line was drawn, the first call takes the mark away and
         // the second sets it again. Row 44 must still be among the rows sent.
         const bool changed = GrScreenChanged();
         GrHLine(0, kW - 1, 44, next());
         GrSetScreenChanged(changed);
         GrSetScreenChanged(true);
       }},
  };
  // Brings the picture up to date after the mode set; otherwise the first case would also count
  // the columns of the initial screen.
  poll();
  for (const auto& [name, op] : ops) {
    SCOPED_TRACE(name);
    const int before = window.presents;
    const long columnsBefore = window.columnsSent;
    op();
    // Moves the memory driver's time on so that the poll can present. Exactly one present is
    // expected, so the drawing itself must not cause another.
    memdrv::advance(20);
    poll();
    EXPECT_EQ(window.presents, before + 1);
    const GrContext* s = GrScreenContext();
    ASSERT_EQ(window.picture.size(), static_cast<std::size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y) {
      ASSERT_EQ(std::memcmp(window.picture.data() + y * kW, s->pixels + y * kW, kW), 0)
          << "row " << y << " differs from the screen";
    }
    // A plot sends its column, not its row.
    if (std::string(name) == "plot") {
      EXPECT_EQ(window.columnsSent - columnsBefore, 1);
    }
  }
  GrDestroyContext(off);
}

}  // namespace
