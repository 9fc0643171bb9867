#include "screen/key_boxes.h"

#include <cstring>

#include "core/sim_state.h"
#include "screen/modes.h"
#include "screen/wave_boxes.h"
#include "texts/texts.h"

KeyBox keyBoxes[KEY_BOX_COUNT];
int boxLit[KEY_BOX_COUNT];

// clang-format off
const int keyOfBox[KEY_BOX_COUNT] = {
    // 0..11 wave boxes
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b',
    // 12..20 panels
    -1, -1, -1, -1, -1, -1, -1, -1, -1,
    // 21..30
    GrKey_Up, GrKey_Down, GrKey_Right, GrKey_Left, 'D', 'd', '+', '-', 'W', 'w',
    // 31..40
    'p', 'P', 'o', 'i', GrKey_F1, GrKey_F2, GrKey_F3, GrKey_F4, GrKey_F5, 'T',
    // 41..46
    '>', '<', '&', 'f', 'F', GrKey_Escape,
    // 47..58
    'k', 'u', 'K', 'z', 'h', 'g', 'r', 'R', 'm', 'M', 's', 'S',
    // 59..62 S2 panel
    -1, 'V', 'v', '=',
    // 63..79 never laid out
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
    // 80..98 wave editor
    -1, 'x', 'd', 'e', 'y', 'p', 'P', 's', 'c', GrKey_Right, GrKey_Left, 'Y', 'X', 'o', '&',
    'h', 'H', 'd', 'D',
};
// clang-format on

GrContext* scratchContext = nullptr;
GrContext* s2PanelImage = nullptr;
GrContext* s2PanelUnder = nullptr;
GrContext* editorPanelImage = nullptr;
GrContext* editorPanelUnder = nullptr;
int activeFirstBox = 81;
int activeLastBox = 98;

namespace {

// Layout quantities of one mode, all derived from the wave box size with
// integer division.
struct Grid {
  int bw, bh, top;
  int sw, sh;      // small key box
  int y1, y2;      // the two rows of small keys in a panel
  int step;        // column step of a 3 x 2 block of small keys
  int hu;          // height of a unit key
  int u1, u2, u3;  // left edges of the unit-key columns
  int yt, yb;      // rows of the unit keys
  int ew, eh;      // the editor panel
};

Grid gridFor(int mode) {
  Grid g{};
  g.bw = boxW[mode];
  g.bh = boxH[mode];
  g.top = panelTop[mode];
  g.sw = g.bw / 5 + 2;
  g.sh = g.bh / 3 + 2;
  const int gap = (g.bh - 2 * g.sh) / 3;
  g.y1 = gap;
  g.y2 = g.sh + 2 * gap;
  g.step = (g.bw - 3 * g.sw - 4) / 2 + g.sw;
  g.hu = g.bh / 4;
  g.u1 = g.sw + 6;
  g.u2 = g.u1 + g.sw + 2;
  g.u3 = g.u2 + g.sw + 2;
  g.yt = gap - 1;
  g.yb = g.y2 + g.sh - g.hu + 2;
  g.ew = 3 * g.bw + 5;
  g.eh = 3 * g.bh + 5;
  return g;
}

// Placement codes of the small key tables.
enum Column { C0, C1, C2, U1, U2, U3 };
enum Row { Y1, Y2, YT, YB };
enum Size { SMALL, UNIT, UNIT_NARROW };

struct MainKey {
  int parent;
  const char* label;
  int kind;
  Column column;
  Row row;
  Size size;
};

// Boxes 21..58, in index order.
constexpr MainKey MAIN_KEYS[] = {
    {12, "+\x1E", BOX_REPEAT, C0, Y1, SMALL},    {12, "-\x1F", BOX_REPEAT, C0, Y2, SMALL},
    {13, "+\x10", BOX_REPEAT, C0, Y1, SMALL},    {13, "-\x11", BOX_REPEAT, C0, Y2, SMALL},
    {14, "+D", BOX_REPEAT, C0, Y1, SMALL},       {14, "-d", BOX_REPEAT, C0, Y2, SMALL},
    {15, "++", BOX_RELEASE, C0, Y1, SMALL},      {15, "--", BOX_RELEASE, C0, Y2, SMALL},
    {16, "+W", BOX_REPEAT, C0, Y1, SMALL},       {16, "-w", BOX_REPEAT, C0, Y2, SMALL},
    {17, "p", BOX_REPEAT, C0, Y1, SMALL},        {17, "P", BOX_RELEASE, C0, Y2, SMALL},
    {18, "o", BOX_RELEASE, C0, Y1, SMALL},       {18, "i", BOX_RELEASE, C0, Y2, SMALL},
    {19, "F1", BOX_RELEASE, C0, Y1, SMALL},      {19, "F2", BOX_RELEASE, C0, Y2, SMALL},
    {19, "F3", BOX_RELEASE, C1, Y1, SMALL},      {19, "F4", BOX_RELEASE, C1, Y2, SMALL},
    {19, "F5", BOX_RELEASE, C2, Y1, SMALL},      {19, "T", BOX_RELEASE, C2, Y2, SMALL},
    {20, " >", BOX_RELEASE, C0, Y1, SMALL},      {20, "< ", BOX_RELEASE, C0, Y2, SMALL},
    {20, "&", BOX_RELEASE, C1, Y1, SMALL},       {20, "f", BOX_RELEASE, C1, Y2, SMALL},
    {20, "F", BOX_RELEASE, C2, Y1, SMALL},       {20, "x", BOX_RELEASE, C2, Y2, SMALL},
    {13, "k", BOX_RELEASE, U1, YT, UNIT},        {13, "u", BOX_RELEASE, U1, YB, UNIT},
    {13, "K", BOX_RELEASE, U2, YT, UNIT},        {13, "z", BOX_RELEASE, U2, YB, UNIT},
    {13, "h", BOX_RELEASE, U3, YT, UNIT_NARROW}, {13, "g", BOX_RELEASE, U3, YB, UNIT_NARROW},
    {15, "r", BOX_REPEAT, U1, YT, UNIT},         {15, "R", BOX_REPEAT, U1, YB, UNIT},
    {15, "m", BOX_REPEAT, U2, YT, UNIT},         {15, "M", BOX_REPEAT, U2, YB, UNIT},
    {15, "s", BOX_RELEASE, U3, YT, UNIT_NARROW}, {15, "S", BOX_RELEASE, U3, YB, UNIT_NARROW},
};
static_assert(sizeof MAIN_KEYS / sizeof MAIN_KEYS[0] == LAST_MAIN_BOX - FIRST_SMALL_BOX + 1);

struct EditorKey {
  const char* label;
  int kind;
  int column;  // -1: the left column at x = 2; 0..3: the right block
  Row row;
  int band;  // 0..2: which third of the panel's height
};

// Boxes 81..98, in index order.
constexpr EditorKey EDITOR_KEYS[] = {
    {" x", BOX_RELEASE, -1, Y1, 0},  {" d", BOX_RELEASE, -1, Y2, 0},
    {" e", BOX_RELEASE, -1, Y1, 1},  {" y", BOX_RELEASE, -1, Y2, 1},
    {" p", BOX_RELEASE, -1, Y1, 2},  {" P", BOX_RELEASE, -1, Y2, 2},
    {" s", BOX_REPEAT, 0, Y1, 0},    {" c", BOX_RELEASE, 0, Y2, 0},
    {"+\x10", BOX_REPEAT, 0, Y1, 1}, {"-\x11", BOX_REPEAT, 1, Y1, 1},
    {" Y", BOX_RELEASE, 0, Y2, 1},   {" X", BOX_RELEASE, 1, Y2, 1},
    {"ok", BOX_RELEASE, 0, Y1, 2},   {" &", BOX_RELEASE, 1, Y1, 2},
    {" h", BOX_REPEAT, 0, Y2, 2},    {" H", BOX_REPEAT, 1, Y2, 2},
    {" d", BOX_REPEAT, 2, Y2, 2},    {" D", BOX_REPEAT, 3, Y2, 2},
};
static_assert(sizeof EDITOR_KEYS / sizeof EDITOR_KEYS[0] == LAST_EDITOR_BOX - EDITOR_PANEL_BOX);

// The editor panel's text lines; each reads on from the key letter of the
// box it stands beside (box -1: line 9, placed on its own and empty: an id
// outside the list is the empty text).
struct EditorLine {
  TextId text;
  int beside;
};
constexpr TextId NO_TEXT = static_cast<TextId>(-1);
constexpr EditorLine EDITOR_LINES[KEY_BOX_LINES] = {
    {TextId::EditorDrawX, 81},     {TextId::EditorDuplicate, 82},
    {TextId::EditorExit, 83},      {TextId::EditorDrawY, 84},
    {TextId::EditorSmoothing, 87}, {TextId::EditorCancel, 88},
    {TextId::EditorRotate, 90},    {TextId::EditorWorked, 92},
    {TextId::EditorShowXY, 94},    {NO_TEXT, -1},
    {TextId::EditorPickUpY, 85},   {TextId::EditorPickUpXY, 86},
};
constexpr int SMOOTHING_LINE = 4;

int layoutMode = -1;  // mode of the last layout, -1 before the first

// ClickToKey's memory of the press in progress.
int pressedBox = -1;
int repeating = 0;
std::int64_t lastFireTime = 0;  // microseconds

std::int64_t nowUs() {
  return GrClockMs() * 1000;
}

bool validBox(int i) {
  return i >= 0 && i < KEY_BOX_COUNT;
}

void setLine(KeyBox& b, int n, const char* text, int x, int y) {
  KeyBoxLine& l = b.lines[n];
  std::strncpy(l.text, text, sizeof l.text - 1);
  l.text[sizeof l.text - 1] = 0;
  l.x = x;
  l.y = y;
  if (b.lineCount < n + 1) b.lineCount = n + 1;
}

void setBox(int i, int x, int y, int w, int h, int kind, int parent, GrColor frame) {
  KeyBox& b = keyBoxes[i];
  b = KeyBox{};
  b.x = x;
  b.y = y;
  b.w = w;
  b.h = h;
  b.kind = kind;
  b.parent = parent;
  b.frameColor = frame;
  b.lineCount = 1;  // line 0 (the label) exists even when empty
}

int textWidth(const char* text) {
  return GrFontStringWidth(labelFont, text, static_cast<int>(std::strlen(text)), GR_BYTE_TEXT);
}

void frameOnScreen(int i) {
  const BoxCorner o = BoxOrigin(i);
  const KeyBox& b = keyBoxes[i];
  GrBox(o.x, o.y, o.x + b.w, o.y + b.h, b.frameColor);
}

// Composes the label cell of box i in the scratch: cleared to bg, then (when
// withText) two characters of the label at (lx, ly) in font.
void composeLabel(int i, const GrFont* font, int lx, int ly, bool withText, GrColor bg) {
  GrSetContext(scratchContext);
  GrClearContext(bg);
  if (withText) {
    const GrColor savedBg = boxText.bg;
    const GrFont* savedFont = boxText.font;
    boxText.bg = bg;
    boxText.font = font;
    GrDrawString(keyBoxes[i].lines[0].text, 2, lx, ly, &boxText);
    boxText.bg = savedBg;
    boxText.font = savedFont;
  }
}

bool struckOut(int i) {
  return i >= 35 && i <= 39 && i - 35 > bestMode;
}

// Repaints the label cell of a small key box in the colours of its lit flag;
// the frame is never redrawn.
void PaintKeyBox(int i, int ax, int ay) {
  const KeyBox& b = keyBoxes[i];
  if (b.kind == BOX_PANEL || scratchContext == nullptr) return;  // panels keep their contents
  // The S2 panel's keys are on the screen only while the panel is.
  if (i > S2_PANEL_BOX && i <= LAST_S2_BOX && !S2PanelOnScreen()) return;
  GrContext* const previous = GrCurrentContext();
  const GrColor savedFg = boxText.fg, savedBg = boxText.bg;
  const bool lit = boxLit[i] != 0;
  boxText.fg = keyLabelFg[lit];
  boxText.bg = keyLabelBg[lit];

  const bool small = i >= 47 && i <= 70 && i != 60 && i != 61;
  const bool withText = !(i <= 70 && layoutMode == 0);
  composeLabel(i, small ? smallFont : labelFont, i == LAST_S2_BOX ? 1 : 2, 1, withText, boxText.bg);
  if (struckOut(i)) GrLine(1, 1, b.w - 3, b.h - 3, clWhite2);

  GrSetContext(nullptr);
  if (!(layoutMode == 0 && i > 46)) {
    GrBitBlt(GrScreenContext(), ax + 1, ay + 1, scratchContext, 0, 0, b.w - 2, b.h - 2, GrWRITE);
  }
  boxText.fg = savedFg;
  boxText.bg = savedBg;
  boxText.font = labelFont;
  if (previous != GrScreenContext()) GrSetContext(previous);
}

// Lets go of the box being pressed: unlights it when the press lit it.
void letGo() {
  if (pressedBox >= 0) {
    const int kind = keyBoxes[pressedBox].kind;
    const int p = pressedBox;
    pressedBox = -1;
    if (kind == BOX_RELEASE || kind == BOX_REPEAT) ToggleKeyBox(p);
  }
  repeating = 0;
}

// Step 2 of the layout: the wave boxes and the value panels of the grid.
void layoutGrid(const Grid& g) {
  for (int i = 0; i <= 20; ++i) {
    const bool wave = i < 12;
    setBox(i, (i / 3) * (g.bw + 2), g.top + 12 + (i % 3) * (g.bh + 2), g.bw, g.bh,
           wave ? BOX_PRESS : BOX_PANEL, -1, wave ? clTaupe : clTeal);
    setLine(keyBoxes[i], 0, "", 0, 0);
    frameOnScreen(i);
  }
}

void layoutMainKeys(const Grid& g) {
  for (int i = FIRST_SMALL_BOX; i <= LAST_MAIN_BOX; ++i) {
    const MainKey& k = MAIN_KEYS[i - FIRST_SMALL_BOX];
    const int columns[] = {2, 2 + g.step, 2 + 2 * g.step, g.u1, g.u2, g.u3};
    const int rows[] = {g.y1, g.y2, g.yt, g.yb};
    int w = g.sw, h = g.sh;
    if (k.size == UNIT) w = g.sw - 2, h = g.hu;
    if (k.size == UNIT_NARROW) w = g.sw - 3, h = g.hu;
    setBox(i, columns[k.column], rows[k.row], w, h, k.kind, k.parent, clTeal);
    setLine(keyBoxes[i], 0, k.label, 2, 1);
  }
}

// Steps 5 and 6: labels, then frames and strike lines, of boxes 21..58.
void drawMainKeys(int mode) {
  boxText.bg = clNavy;
  for (int i = FIRST_SMALL_BOX; i <= LAST_MAIN_BOX; ++i) {
    const KeyBox& b = keyBoxes[i];
    composeLabel(i, i <= 46 ? labelFont : smallFont, 2, 1, mode != 0, clNavy);
    GrSetContext(nullptr);
    if (mode != 0 || i <= 46) {
      const BoxCorner o = BoxOrigin(i);
      GrBitBlt(GrScreenContext(), o.x + 1, o.y + 1, scratchContext, 0, 0, b.w - 1, b.h - 1,
               GrWRITE);
    }
  }
  boxText.bg = clForest;
  boxText.font = labelFont;

  const int lastFramed = mode == 0 ? 46 : LAST_MAIN_BOX;
  for (int i = FIRST_SMALL_BOX; i <= lastFramed; ++i) {
    frameOnScreen(i);
    if (struckOut(i)) {
      const BoxCorner o = BoxOrigin(i);
      const KeyBox& b = keyBoxes[i];
      GrLine(o.x + 2, o.y + 2, o.x + b.w - 3, o.y + b.h - 3, clWhite2);
    }
  }
}

// The three lines "v=", "c=", "b=" of a velocity panel (12 and 59), before
// their x is advanced past the label.
void setVelocityLines(KeyBox& b, const Grid& g) {
  const int q = (g.bh - 4) / 3;
  setLine(b, 0, "v=", g.sw + 6, 1);
  setLine(b, 1, "c=", g.sw + 6, q + 1);
  setLine(b, 2, "b=", g.sw + 6, 2 * q + 1);
}

// Step 7: the text lines of panels 12..18.
void layoutPanelLines(int mode, const Grid& g) {
  setVelocityLines(keyBoxes[12], g);
  const int centred = (g.bh - labelFont->height) / 2;
  const char* const single[] = {"or=", "dt=", "nhp=", "dly="};
  for (int i = 13; i <= 16; ++i) setLine(keyBoxes[i], 0, single[i - 13], g.sw + 6, centred);
  setLine(keyBoxes[17], 0, Text(TextId::BoxPause), g.sw + 6, g.y1 + 1);
  setLine(keyBoxes[17], 1, Text(TextId::BoxMove), g.sw + 6, g.y2 + 1);
  setLine(keyBoxes[18], 0, " t=0", g.sw + 6, g.y1 + 1);
  setLine(keyBoxes[18], 1, "t=v=or=0", g.sw + 6, g.y2 + 1);

  boxText.bg = clNight;
  if (mode != 0) {
    for (int i = 12; i <= 18; ++i) {
      const BoxCorner o = BoxOrigin(i);
      const KeyBox& b = keyBoxes[i];
      for (int n = 0; n < b.lineCount; ++n) {
        GrDrawString(b.lines[n].text, PANEL_LINE_CELLS, o.x + b.lines[n].x, o.y + b.lines[n].y,
                     &boxText);
      }
    }
  }
  for (int i = 12; i <= 16; ++i) {
    KeyBox& b = keyBoxes[i];
    for (int n = 0; n < b.lineCount; ++n) b.lines[n].x += textWidth(b.lines[n].text);
  }
}

// Copies the scratch's label block (0, 0)-(w - 2, h - 2) of box i into a
// panel image at the box's relative place.
void labelIntoImage(int i, GrContext* image) {
  const KeyBox& b = keyBoxes[i];
  GrSetContext(image);
  GrBitBlt(image, b.x + 1, b.y + 1, scratchContext, 0, 0, b.w - 2, b.h - 2, GrWRITE);
}

void frameIntoImage(int i) {
  const KeyBox& b = keyBoxes[i];
  GrBox(b.x, b.y, b.x + b.w, b.y + b.h, clTeal);
}

// Step 8: the S2 panel, composed off screen.
void layoutS2Panel(int mode, const Grid& g) {
  setBox(S2_PANEL_BOX, 7 * (g.bw + 2), g.top + 12, g.bw, g.bh, BOX_PANEL, -1, clTeal);
  setVelocityLines(keyBoxes[S2_PANEL_BOX], g);
  setBox(60, 2, g.y1, g.sw, g.sh, BOX_REPEAT, S2_PANEL_BOX, clTeal);
  setLine(keyBoxes[60], 0, "+\x1E", 2, 1);
  setBox(61, 2, g.y2, g.sw, g.sh, BOX_REPEAT, S2_PANEL_BOX, clTeal);
  setLine(keyBoxes[61], 0, "-\x1F", 2, 1);
  const int half = (g.sw - 3) / 2;
  setBox(LAST_S2_BOX, g.u3 + half + 1, (g.bh - g.hu) / 2 - 2, half + 2, g.hu, BOX_RELEASE,
         S2_PANEL_BOX, clTeal);
  setLine(keyBoxes[LAST_S2_BOX], 0, "=", 1, 1);

  KeyBox& panel = keyBoxes[S2_PANEL_BOX];
  s2PanelImage = GrCreateContext(panel.w + 1, panel.h + 1);
  s2PanelUnder = GrCreateContext(panel.w + 1, panel.h + 1);
  GrSetContext(s2PanelImage);
  GrClearContext(clNight);
  GrBox(0, 0, panel.w, panel.h, clTeal);
  for (int i = 60; i <= LAST_S2_BOX; ++i) frameIntoImage(i);
  for (int i = 60; i <= LAST_S2_BOX; ++i) {
    if (i == LAST_S2_BOX) {
      composeLabel(i, smallFont, 1, 1, mode != 0, clNavy);
    } else {
      composeLabel(i, labelFont, 2, 1, mode != 0, clNavy);
    }
    labelIntoImage(i, s2PanelImage);
  }
  boxText.bg = clNight;
  boxText.font = labelFont;
  for (int n = 0; n < panel.lineCount; ++n) {
    KeyBoxLine& l = panel.lines[n];
    const int len = static_cast<int>(std::strlen(l.text));
    GrDrawString(l.text, len, l.x, l.y, &boxText);
    l.x += textWidth(l.text);
  }
}

// Step 9: the wave editor's panel, composed off screen.
void layoutEditorPanel(int mode, const Grid& g) {
  setBox(EDITOR_PANEL_BOX, 4 * (g.bw + 2), g.top + 12, g.ew, g.eh, BOX_PANEL, -1, clTeal);
  const int xr = g.ew / 2 + 2;
  for (int i = EDITOR_PANEL_BOX + 1; i <= LAST_EDITOR_BOX; ++i) {
    const EditorKey& k = EDITOR_KEYS[i - EDITOR_PANEL_BOX - 1];
    const int x = k.column < 0 ? 2 : xr + k.column * (g.sw + 5);
    const int y = (k.row == Y1 ? g.y1 : g.y2) + k.band * g.bh;
    setBox(i, x, y, g.sw, g.sh, k.kind, EDITOR_PANEL_BOX, clTeal);
    setLine(keyBoxes[i], 0, k.label, 2, 1);
  }
  KeyBox& panel = keyBoxes[EDITOR_PANEL_BOX];
  for (int n = 0; n < KEY_BOX_LINES; ++n) {
    const EditorLine& l = EDITOR_LINES[n];
    if (l.beside < 0) {
      setLine(panel, n, Text(l.text), g.ew / 2, g.eh - g.bh / 2);
    } else {
      const KeyBox& b = keyBoxes[l.beside];
      setLine(panel, n, Text(l.text), b.x + g.sw + 2, b.y + 2);
    }
  }

  editorPanelImage = GrCreateContext(g.ew, g.eh);
  editorPanelUnder = GrCreateContext(g.ew, g.eh);
  GrSetContext(editorPanelImage);
  GrClearContext(clNight);
  GrBox(0, 0, g.ew - 1, g.eh - 1, clTeal);
  for (int i = EDITOR_PANEL_BOX + 1; i <= LAST_EDITOR_BOX; ++i) frameIntoImage(i);
  for (int i = EDITOR_PANEL_BOX + 1; i <= LAST_EDITOR_BOX; ++i) {
    composeLabel(i, labelFont, 2, 1, mode != 0, clNavy);
    labelIntoImage(i, editorPanelImage);
  }
  boxText.bg = clNight;
  boxText.font = labelFont;
  const GrColor savedFg = boxText.fg;
  boxText.fg = clGrey;
  for (int n = 0; n < KEY_BOX_LINES; ++n) {
    const KeyBoxLine& l = panel.lines[n];
    GrDrawString(l.text, static_cast<int>(std::strlen(l.text)), l.x, l.y, &boxText);
  }
  boxText.fg = savedFg;
  panel.lines[SMOOTHING_LINE].x += textWidth(panel.lines[SMOOTHING_LINE].text);
}

}  // namespace

BoxCorner BoxOrigin(int i) {
  BoxCorner c{0, 0};
  // Nesting is one level deep; the bound only guards against a broken chain.
  for (int depth = 0; validBox(i) && depth < 4; ++depth) {
    c.x += keyBoxes[i].x;
    c.y += keyBoxes[i].y;
    i = keyBoxes[i].parent;
  }
  return c;
}

bool BoxContains(int i, int x, int y) {
  if (!validBox(i)) return false;
  const BoxCorner o = BoxOrigin(i);
  const KeyBox& b = keyBoxes[i];
  return o.x < x && x < o.x + b.w && o.y < y && y < o.y + b.h;
}

void DestroyKeyBoxContexts() {
  GrContext** const all[] = {&scratchContext, &s2PanelImage, &s2PanelUnder, &editorPanelImage,
                             &editorPanelUnder};
  for (GrContext** c : all) {
    if (*c == GrCurrentContext()) GrSetContext(nullptr);
    GrDestroyContext(*c);
    *c = nullptr;
  }
}

void LayoutKeyBoxes(int mode) {
  if (mode < 0 || mode >= MODE_COUNT) return;
  DestroyKeyBoxContexts();
  for (KeyBox& b : keyBoxes) b = KeyBox{};
  // A press that began before this layout cannot be released into it.
  pressedBox = -1;
  repeating = 0;
  layoutMode = mode;

  const Grid g = gridFor(mode);
  scratchContext = GrCreateContext(g.bw, g.bh);
  GrSetContext(nullptr);
  layoutGrid(g);
  DrawWaveBoxes(sim.setBase, sim.setBase + 11, mode != 0);
  GrSetContext(nullptr);
  layoutMainKeys(g);
  drawMainKeys(mode);
  GrSetContext(nullptr);
  layoutPanelLines(mode, g);
  layoutS2Panel(mode, g);
  layoutEditorPanel(mode, g);

  GrSetContext(nullptr);
  boxText.font = labelFont;
  boxText.fg = clGrey;
  boxText.bg = clNight;
}

int KeyBoxLayoutMode() {
  return layoutMode;
}

bool S2PanelOnScreen() {
  return sim.s2Shown && modeWidth[sim.gmode] >= WIDE_WIDTH;
}

void ToggleKeyBox(int i) {
  if (!validBox(i)) return;
  boxLit[i] = 1 - boxLit[i];
  if (layoutMode < 0) return;  // nothing on the screen yet
  if (i < 12) {
    // The box shows its own slot of the current set (the current slot
    // whenever a caller lights or unlights the current wave).
    PaintWaveBox(sim.setBase + i, i);
    return;
  }
  const BoxCorner o = BoxOrigin(i);
  PaintKeyBox(i, o.x, o.y);
}

int ClickToKey(int first, int last) {
  const GrMouseEvent& e = inputEvent;
  if (first < 0) first = 0;
  if (last > KEY_BOX_COUNT - 1) last = KEY_BOX_COUNT - 1;
  // A box pressed outside the range now scanned (its panel went away) is let go.
  if (pressedBox >= 0 && (pressedBox < first || pressedBox > last)) letGo();
  // A new press while one is still pending (its release was never seen, the
  // button having been let go outside the window) starts afresh.
  if (pressedBox >= 0 && (e.flags & GR_M_LEFT_DOWN)) letGo();

  int hit = -1;
  if (pressedBox >= 0) {
    if (BoxContains(pressedBox, e.x, e.y)) hit = pressedBox;
  } else {
    for (int i = first; i <= last; ++i) {
      if (BoxContains(i, e.x, e.y)) hit = i;  // the last one wins: a key over its panel
    }
  }

  if (hit < 0) {
    letGo();  // dragging off a box cancels it
    return -1;
  }
  const int kind = keyBoxes[hit].kind;
  const int key = keyOfBox[hit];

  if (e.flags & GR_M_LEFT_DOWN) {
    pressedBox = hit;
    switch (kind) {
      case BOX_PRESS:
        return key;
      case BOX_RELEASE:
        ToggleKeyBox(hit);
        return -1;
      case BOX_REPEAT:
        ToggleKeyBox(hit);
        lastFireTime = nowUs();
        repeating = 0;
        return key;
      default:
        return -1;
    }
  }

  if (e.buttons & GR_M_LEFT) {
    if (hit != pressedBox || kind != BOX_REPEAT) return -1;
    const std::int64_t now = nowUs();
    if (now - lastFireTime < (repeating ? REPEAT_PERIOD_US : REPEAT_DELAY_US)) return -1;
    repeating = 1;
    lastFireTime = nowUs();
    return key;
  }

  if (e.flags & GR_M_LEFT_UP) {
    const int p = pressedBox;
    pressedBox = -1;
    if (p != hit) {
      repeating = 0;
      return -1;
    }
    if (kind == BOX_RELEASE) {
      ToggleKeyBox(hit);
      return key;
    }
    if (kind == BOX_REPEAT) {
      ToggleKeyBox(hit);
      repeating = 0;
    }
    return -1;
  }
  return -1;
}
