// Platform test program: opens the largest standard mode that fits the
// desktop, draws a picture with every primitive and font of the layer, then
// reports each input event on standard output, so that a script driving the
// real window can check what arrived and compare the window's pixels with the
// frame buffer (the FRAME line). Escape or the close box ends it with 0;
// "c" hides or shows the drawn pointer; "m" switches between that mode and
// the next smaller one (a framed window when the first fills the screen).
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/gr.h"

namespace {

struct Colours {
  GrColor black, white, red, green, blue, yellow, cyan, magenta, grey, orange, navy;
};

Colours allocColours() {
  Colours c;
  c.black = GrAllocColor(0, 0, 0);
  c.white = GrAllocColor(255, 255, 255);
  c.red = GrAllocColor(255, 0, 0);
  c.green = GrAllocColor(0, 200, 0);
  c.blue = GrAllocColor(40, 80, 255);
  c.yellow = GrAllocColor(255, 255, 0);
  c.cyan = GrAllocColor(0, 150, 150);
  c.magenta = GrAllocColor(200, 0, 200);
  c.grey = GrAllocColor(128, 128, 128);
  c.orange = GrAllocColor(255, 200, 0);
  c.navy = GrAllocColor(0, 0, 140);
  return c;
}

// FNV-1a, 64 bits, over the R, G, B bytes of every screen pixel, row-major.
std::uint64_t screenChecksum() {
  std::uint8_t rgb[256][3];
  for (int i = 0; i < 256; ++i) {
    int r = 0, g = 0, b = 0;
    GrQueryColor(i, &r, &g, &b);
    rgb[i][0] = static_cast<std::uint8_t>(r);
    rgb[i][1] = static_cast<std::uint8_t>(g);
    rgb[i][2] = static_cast<std::uint8_t>(b);
  }
  const GrContext* screen = GrScreenContext();
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (int y = 0; y < screen->h; ++y) {
    for (int x = 0; x < screen->w; ++x) {
      const std::uint8_t* p = rgb[GrPixelC(screen, x, y) & GR_COLOR_MASK];
      for (int k = 0; k < 3; ++k) {
        h ^= p[k];
        h *= 0x100000001b3ULL;
      }
    }
  }
  return h;
}

void reportFrame() {
  const GrContext* screen = GrScreenContext();
  std::printf("FRAME %d %d %016llx\n", screen->w, screen->h,
              static_cast<unsigned long long>(screenChecksum()));
  std::fflush(stdout);
}

void drawText(const char* s, int x, int y, const GrFont* font, GrColor fg, GrColor bg, int dir) {
  GrTextOption opt;
  opt.font = font;
  opt.fg = fg;
  opt.bg = bg;
  opt.direction = dir;
  int n = 0;
  while (s[n]) ++n;
  GrDrawString(s, n, x, y, &opt);
}

void drawPicture(const Colours& c, const GrFont* bigFont) {
  const int w = GrScreenContext()->w;
  const int h = GrScreenContext()->h;
  GrSetContext(nullptr);
  GrClearScreen(c.navy);

  // Points, lines and boxes.
  for (int x = 10; x < 200; x += 3) GrPlot(x, 10, c.white);
  for (int k = 0; k <= 8; ++k) GrLine(10, 20, 10 + k * 20, 120, k % 2 ? c.yellow : c.cyan);
  GrHLine(200, 300, 20, c.red);
  GrVLine(200, 20, 120, c.green);
  GrBox(210, 30, 300, 110, c.white);
  GrFilledBox(220, 40, 290, 100, c.magenta);
  for (int r = 0; r <= 12; r += 3) GrFilledCircle(320 + r * 5, 70, r, c.orange);

  // A disc cut by a clip box, and its outline.
  GrSetClipBox(400, 30, 480, 100);
  GrFilledCircle(440, 100, 60, c.green);
  GrResetClipBox();
  GrBox(399, 29, 481, 101, c.grey);

  // A sine curve in user coordinates (y grows upward).
  GrSetUserWindow(0, 100, 1000, -100);
  for (int u = 0; u <= 1000; u += 2) {
    GrUsrPlot(u, static_cast<int>(90.0 * std::sin(u / 1000.0 * 6.2831853)), c.white);
  }

  // An off-screen picture copied in, then part of it XORed over itself.
  GrContext* off = GrCreateContext(96, 64);
  GrSetContext(off);
  GrClearContext(c.black);
  GrBox(0, 0, 95, 63, c.yellow);
  GrFilledCircle(48, 32, 24, c.red);
  drawText("OFF", 36, 26, &GrFont_PC8x8, c.white, GrNOCOLOR, GR_TEXT_RIGHT);
  GrSetContext(nullptr);
  GrBitBlt(nullptr, 500, 30, off, 0, 0, 95, 63, GrWRITE);
  GrBitBlt(nullptr, 620, 30, off, 0, 0, 95, 63, GrWRITE);
  GrBitBlt(nullptr, 640, 40, nullptr, 500, 30, 560, 80, GrXOR);
  GrDestroyContext(off);

  // Every font, CP437 accents and arrows, all four directions.
  const char* sample = "Unit\x82 \x85 \x8A \x88 \x1E\x1F\x10\x11";
  drawText(sample, 10, 140, &GrFont_PC8x8, c.white, c.black, GR_TEXT_RIGHT);
  drawText(sample, 10, 155, &GrFont_PC8x14, c.yellow, GrNOCOLOR, GR_TEXT_RIGHT);
  drawText(sample, 10, 175, &GrFont_PC8x16, c.orange, c.black, GR_TEXT_RIGHT);
  GrTextXY(10, 195, "GrTextXY pc8x14", c.grey, c.navy);
  drawText("Vers le bas", 300, 140, &GrFont_PC8x16, c.cyan, c.black, GR_TEXT_DOWN);
  drawText("Vers le haut", 330, 240, &GrFont_PC8x16, c.cyan, c.black, GR_TEXT_UP);
  drawText("A l'envers", 500, 140, &GrFont_PC8x14, c.green, c.black, GR_TEXT_LEFT);
  if (bigFont) drawText("KORVELANDE", 10, 250, bigFont, c.red, c.black, GR_TEXT_RIGHT);

  GrBox(0, 0, w - 1, h - 1, c.grey);
}

void drawLastEvent(const Colours& c, const char* line) {
  const int h = GrScreenContext()->h;
  GrSetContext(nullptr);
  GrFilledBox(1, h - 20, 400, h - 2, c.black);
  drawText(line, 4, h - 19, &GrFont_PC8x16, c.white, c.black, GR_TEXT_RIGHT);
}

struct Probe {
  Colours c;
  GrFont* bigFont = nullptr;
  bool pointerShown = false;
};

// Sets the mode of w x h and draws the picture in it, as a mode switch of
// the program does: everything the mode made is made again.
void enterMode(Probe& p, int w, int h) {
  GrMouseUnInit();
  if (p.bigFont) GrUnloadFont(p.bigFont);
  GrSetMode(GR_width_height_bpp_graphics, w, h, 8);
  char title[64];
  std::snprintf(title, sizeof title, "KORVELANDE platform test %dx%d", w, h);
  GrSetWindowTitle(title);
  p.c = allocColours();
  p.bigFont = GrBuildConvertedFont(&GrFont_PC8x16, GR_FONTCVT_RESIZE, 24, 48, 'A', 0x7F);
  drawPicture(p.c, p.bigFont);
  drawLastEvent(p.c, "pret");
  p.pointerShown = GrMouseDetect() != 0;
  if (p.pointerShown) {
    GrMouseInitN(512);
    GrMouseSetCursorMode(GR_M_CUR_NORMAL);
    GrMouseSetColors(p.c.orange, p.c.black);
    GrMouseDisplayCursor();
    GrMouseWarp(w / 2, h / 2);
  }
  reportFrame();
}

}  // namespace

int main() {
  static const int kSizes[4][2] = {{1024, 768}, {800, 600}, {640, 480}, {320, 200}};
  int dw = 0, dh = 0;
  GrDesktopSize(&dw, &dh);
  int largest = 3;
  for (int i = 3; i >= 0; --i) {
    if (kSizes[i][0] <= dw && kSizes[i][1] <= dh) largest = i;
  }
  const int smaller = largest < 3 ? largest + 1 : largest;
  int current = largest;
  Probe p;
  enterMode(p, kSizes[current][0], kSizes[current][1]);

  GrMouseEvent ev;
  char line[64];
  for (;;) {
    if (GrCloseRequested()) break;
    GrMouseGetEventT(GR_M_EVENT, &ev, 1);
    line[0] = '\0';
    if (ev.flags & GR_M_KEYPRESS) {
      std::snprintf(line, sizeof line, "KEY %d", ev.key);
    } else if (ev.flags & (GR_M_LEFT_DOWN | GR_M_LEFT_UP | GR_M_RIGHT_DOWN | GR_M_RIGHT_UP)) {
      // The button bits alone: whether the pointer also moved is no concern here.
      const int kinds =
          ev.flags & (GR_M_LEFT_DOWN | GR_M_LEFT_UP | GR_M_RIGHT_DOWN | GR_M_RIGHT_UP);
      std::snprintf(line, sizeof line, "BUTTON %d %d %d", kinds, ev.x, ev.y);
    } else if (ev.flags & GR_M_P4_DOWN) {
      std::snprintf(line, sizeof line, "WHEEL 4");
    } else if (ev.flags & GR_M_P5_DOWN) {
      std::snprintf(line, sizeof line, "WHEEL 5");
    }
    if (!line[0]) continue;
    std::printf("%s\n", line);
    std::fflush(stdout);
    if ((ev.flags & GR_M_KEYPRESS) && ev.key == GrKey_Escape) break;
    if ((ev.flags & GR_M_KEYPRESS) && ev.key == 'm') {
      current = current == largest ? smaller : largest;
      enterMode(p, kSizes[current][0], kSizes[current][1]);
      continue;
    }
    if ((ev.flags & GR_M_KEYPRESS) && ev.key == 'c' && GrMouseDetect()) {
      p.pointerShown = !p.pointerShown;
      if (p.pointerShown) {
        GrMouseDisplayCursor();
      } else {
        GrMouseEraseCursor();
      }
    }
    drawLastEvent(p.c, line);
    reportFrame();
  }
  GrUnloadFont(p.bigFont);
  GrMouseUnInit();
  return 0;
}
