// Our graphics and input layer: one window with a 256-colour frame buffer,
// off-screen contexts, bitmap CP437 fonts, and the window's keyboard and mouse.
// The program reaches the machine only through this header.
//
// Every drawing operation works on the *current* context, clips to its clip
// box first and never writes outside the context, whatever the arguments.
//
// Layer platform/ (the bottom): the graphics and input layer and its drivers;
// includes platform/ only.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------
// Colours and operations
// ---------------------------------------------------------------------------

// A colour is a palette index (0..255) optionally combined with an operation
// in bits 24..25. GrNOCOLOR is "exclusive or with 0": it leaves pixels alone,
// which is how a text background is left transparent.
using GrColor = std::int32_t;

constexpr GrColor GrWRITE = 0x00000000;
constexpr GrColor GrXOR = 0x01000000;
constexpr GrColor GrOR = 0x02000000;
constexpr GrColor GrAND = 0x03000000;
constexpr GrColor GrNOCOLOR = GrXOR | 0;
constexpr GrColor GR_COLOR_MASK = 0x000000FF;
constexpr GrColor GR_OP_MASK = 0x03000000;

// Returns a palette cell set to (r, g, b); components are clamped to 0..255.
// Cells are handed out in allocation order; a mode set frees them all. When
// all 256 cells are taken the nearest existing colour is returned.
GrColor GrAllocColor(int r, int g, int b);
// Reads back the components of a palette cell (for tests and presentation).
void GrQueryColor(GrColor c, int* r, int* g, int* b);

// ---------------------------------------------------------------------------
// Contexts
// ---------------------------------------------------------------------------

struct GrContext {
  int w = 0, h = 0;                      // size in pixels; 0 x 0 is a valid empty context
  std::uint8_t* pixels = nullptr;        // w * h palette indices, row-major
  int clipX1 = 0, clipY1 = 0;            // clip box, inclusive; empty when clipX2 < clipX1
  int clipX2 = -1, clipY2 = -1;
  int userX1 = 0, userY1 = 0;            // user window (GrSetUserWindow)
  int userX2 = 1, userY2 = 1;
  bool isScreen = false;
};

// A new off-screen context of w x h (contents undefined until drawn). Sizes
// that are not positive or are unreasonably large give an empty context on
// which every operation is a no-op; never returns nullptr.
GrContext* GrCreateContext(int w, int h);
// Ignores nullptr, the current context and the screen.
void GrDestroyContext(GrContext* ctx);
// nullptr selects the screen.
void GrSetContext(GrContext* ctx);
GrContext* GrCurrentContext();
GrContext* GrScreenContext();
int GrSizeX();  // of the current context
int GrSizeY();
int GrMaxX();
int GrMaxY();

// ---------------------------------------------------------------------------
// Modes and window
// ---------------------------------------------------------------------------

constexpr int GR_width_height_bpp_graphics = 1;

// Opens (or resizes) the one window with a client area of exactly w x h,
// cleared to black, palette reset, shown in front, its client area at screen
// point (50, 50), or (0, 0) when w x h is the whole screen. On failure writes
// "GrSetMode: <reason>\n" on the error stream and ends the process with
// status 1. Returns non-zero on success.
int GrSetMode(int mode, int w, int h, int bpp);
void GrSetWindowTitle(const char* title);
// Size of the desktop in pixels (0 x 0 when there is no display).
void GrDesktopSize(int* w, int* h);

// ---------------------------------------------------------------------------
// Drawing, in the current context, clipped
// ---------------------------------------------------------------------------

void GrClearContext(GrColor c);   // whole context, ignoring the clip box
void GrClearScreen(GrColor c);    // whole screen
void GrClearClipBox(GrColor c);   // the clip box of the current context
void GrSetClipBox(int x1, int y1, int x2, int y2);  // a box wholly outside changes nothing
void GrResetClipBox();
void GrGetClipBox(int* x1, int* y1, int* x2, int* y2);

void GrPlot(int x, int y, GrColor c);
// Many points of one colour, each clipped, drawn in order: the animation's
// curves, without a call per pixel.
struct GrPoint {
  int x, y;
};
void GrPlotPoints(const GrPoint* points, int count, GrColor c);
GrColor GrPixel(int x, int y);                       // current context; out of range gives 0
GrColor GrPixelC(const GrContext* ctx, int x, int y);
void GrHLine(int x1, int x2, int y, GrColor c);
void GrVLine(int x, int y1, int y2, GrColor c);
void GrLine(int x1, int y1, int x2, int y2, GrColor c);
void GrBox(int x1, int y1, int x2, int y2, GrColor c);        // one-pixel outline
void GrFilledBox(int x1, int y1, int x2, int y2, GrColor c);
void GrFilledCircle(int xc, int yc, int r, GrColor c);       // disc

// User coordinates: pixel = (u - u1) * max / (u2 - u1), truncated toward zero,
// max being the context's largest x (or y) coordinate.
void GrSetUserWindow(int x1, int y1, int x2, int y2);
void GrUsrPlot(int x, int y, GrColor c);

// Copies src's rectangle (x1, y1)-(x2, y2) to dst at (x, y). op is GrWRITE or
// GrXOR (GrOR, GrAND also work). A nullptr context means the current one.
void GrBitBlt(GrContext* dst, int x, int y, GrContext* src, int x1, int y1, int x2, int y2,
              GrColor op);

// ---------------------------------------------------------------------------
// Fonts and text
// ---------------------------------------------------------------------------

struct GrFont {
  int width = 8, height = 16;  // cell size in pixels
  int baseline = 12;           // row of the baseline inside the cell
  int minChar = 0;             // first character held
  int numChars = 256;          // characters minChar .. minChar + numChars - 1
  const std::uint8_t* bits = nullptr;  // per glyph: height rows of (width + 7) / 8 bytes, MSB left
  bool owned = false;          // bits were allocated by GrBuildConvertedFont
};

// The three built-in code page 437 fonts.
extern const GrFont GrFont_PC8x8;
extern const GrFont GrFont_PC8x14;
extern const GrFont GrFont_PC8x16;

constexpr int GR_FONTCVT_RESIZE = 0x0010;
// A new font of w x h cells holding the characters minCh..maxCh of src,
// scaled (nearest neighbour). Release it with GrUnloadFont.
GrFont* GrBuildConvertedFont(const GrFont* src, int flags, int w, int h, int minCh, int maxCh);
void GrUnloadFont(GrFont* font);  // ignores nullptr and the built-in fonts

constexpr int GR_BYTE_TEXT = 0;
constexpr int GR_TEXT_RIGHT = 0;  // left to right
constexpr int GR_TEXT_DOWN = 1;   // top to bottom, glyphs turned a quarter clockwise
constexpr int GR_TEXT_LEFT = 2;   // right to left, glyphs upside down
constexpr int GR_TEXT_UP = 3;     // bottom to top, glyphs turned a quarter anticlockwise
constexpr int GR_ALIGN_LEFT = 0;
constexpr int GR_ALIGN_CENTER = 1;
constexpr int GR_ALIGN_RIGHT = 2;
constexpr int GR_ALIGN_TOP = 0;
constexpr int GR_ALIGN_BOTTOM = 2;
constexpr int GR_ALIGN_BASELINE = 3;

struct GrTextOption {
  const GrFont* font = &GrFont_PC8x16;
  GrColor fg = 15;
  GrColor bg = GrNOCOLOR;
  int chrType = GR_BYTE_TEXT;
  int direction = GR_TEXT_RIGHT;
  int xAlign = GR_ALIGN_LEFT;
  int yAlign = GR_ALIGN_TOP;
};

// Draws exactly `length` character cells of `text` (bytes, CP437) at (x, y)
// aligned as the option says. Cells after the string's terminating zero, and
// characters the font does not hold, are blank cells of the background colour.
void GrDrawString(const char* text, int length, int x, int y, const GrTextOption* opt);
// pc8x14, left/top aligned, strlen(text) cells.
void GrTextXY(int x, int y, const char* text, GrColor fg, GrColor bg);
int GrFontStringWidth(const GrFont* font, const char* text, int length, int chrType);
int GrFontStringHeight(const GrFont* font, const char* text, int length, int chrType);

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------

// Event kind bits of GrMouseEvent::flags.
constexpr int GR_M_MOTION = 0x0001;
constexpr int GR_M_LEFT_DOWN = 0x0002;
constexpr int GR_M_LEFT_UP = 0x0004;
constexpr int GR_M_RIGHT_DOWN = 0x0008;
constexpr int GR_M_RIGHT_UP = 0x0010;
constexpr int GR_M_MIDDLE_DOWN = 0x0020;
constexpr int GR_M_MIDDLE_UP = 0x0040;
constexpr int GR_M_KEYPRESS = 0x0080;
constexpr int GR_M_POLL = 0x0100;     // request modifier, never an event bit
constexpr int GR_M_NOPAINT = 0x0200;  // request modifier, never an event bit
constexpr int GR_M_P4_DOWN = 0x0400;
constexpr int GR_M_P4_UP = 0x0800;
constexpr int GR_COMMAND = 0x1000;
constexpr int GR_M_P5_DOWN = 0x2000;
constexpr int GR_M_P5_UP = 0x4000;
constexpr int GR_M_EVENT = 0x7CFF;

// Button bits of GrMouseEvent::buttons.
constexpr int GR_M_LEFT = 0x01;
constexpr int GR_M_RIGHT = 0x02;
constexpr int GR_M_MIDDLE = 0x04;
constexpr int GR_M_P4 = 0x08;
constexpr int GR_M_P5 = 0x10;

// Modifier bits of GrMouseEvent::kbstat (keys held when the input arrived).
constexpr int GR_KB_SHIFT = 0x03;
constexpr int GR_KB_CTRL = 0x04;
constexpr int GR_KB_ALT = 0x08;
constexpr int GR_KB_SCROLLLOCK = 0x10;
constexpr int GR_KB_NUMLOCK = 0x20;
constexpr int GR_KB_CAPSLOCK = 0x40;
constexpr int GR_KB_INSERT = 0x80;

struct GrMouseEvent {
  int flags = 0;
  int x = 0, y = 0;
  int buttons = 0;
  int key = 0;
  int kbstat = 0;
  long dtime = -1;
};

// Key codes: 1..255 are characters (CP437), 256 and above extended keys
// numbered 256 + PC BIOS scan code.
constexpr int NO_KEY = -1;
constexpr int GrKey_Backspace = 8;
constexpr int GrKey_Tab = 9;
constexpr int GrKey_Return = 13;
constexpr int GrKey_Escape = 27;
constexpr int GrKey_F1 = 0x13B;
constexpr int GrKey_F2 = 0x13C;
constexpr int GrKey_F3 = 0x13D;
constexpr int GrKey_F4 = 0x13E;
constexpr int GrKey_F5 = 0x13F;
constexpr int GrKey_F6 = 0x140;
constexpr int GrKey_F7 = 0x141;
constexpr int GrKey_F8 = 0x142;
constexpr int GrKey_F9 = 0x143;
constexpr int GrKey_F10 = 0x144;
constexpr int GrKey_F11 = 0x185;
constexpr int GrKey_F12 = 0x186;
constexpr int GrKey_Home = 0x147;
constexpr int GrKey_Up = 0x148;
constexpr int GrKey_PageUp = 0x149;
constexpr int GrKey_Left = 0x14B;
constexpr int GrKey_Right = 0x14D;
constexpr int GrKey_End = 0x14F;
constexpr int GrKey_Down = 0x150;
constexpr int GrKey_PageDown = 0x151;
constexpr int GrKey_Insert = 0x152;
constexpr int GrKey_Delete = 0x153;

int GrMouseDetect();               // non-zero when a pointing device is present
void GrMouseInitN(int queueSize);  // 4..256 entries; empties the queues, pointer to the centre
void GrMouseUnInit();
constexpr int GR_M_CUR_NORMAL = 0;
void GrMouseSetCursorMode(int mode, ...);
void GrMouseSetColors(GrColor fg, GrColor bg);
void GrMouseDisplayCursor();
void GrMouseEraseCursor();
// Bounds later GrMouseWarp calls only; corners sorted and clamped to the screen.
void GrMouseSetLimits(int x1, int y1, int x2, int y2);
void GrMouseGetLimits(int* x1, int* y1, int* x2, int* y2);
void GrMouseWarp(int x, int y);
// Fills *ev with the oldest queued event sharing a bit with mask, or, when
// none is queued and the timeout has run out, with the current state.
// timeout in ms: 0 never waits, negative waits without end.
void GrMouseGetEventT(int mask, GrMouseEvent* ev, long timeout);
// The next key; extended keys come in two calls: 0, then the scan code.
int getch();
// Arms the interception of the close box on its first call; returns 27 once
// the close box has been clicked since then, 0 otherwise. Before the first
// call a click on the close box ends the process with status 1.
int GrCloseRequested();

// ---------------------------------------------------------------------------
// Time and console
// ---------------------------------------------------------------------------

// Wall-clock milliseconds since an arbitrary start (never CPU time).
std::int64_t GrClockMs();
// Sleeps n ms; the window stays served (input queued, picture presented).
void GrSleep(int ms);

// Whether a frame drawn now would be shown: the window can be seen and a
// display refresh has passed since the last present (or the window asks for
// a fresh picture, uncovered, restored or just opened). Without a window it
// is always true. A loop that draws only due frames holds the presents while
// its screen is not drawn afresh (GrHoldPresents), so that a picture older
// than the loop's current pass is never shown.
bool GrFrameDue();
// true: nothing is presented (input is still served) until released with
// false; a present asked for meanwhile waits for the release.
void GrHoldPresents(bool hold);
// Whether the screen was drawn on since the window last looked at it; a
// drawing that the window is not meant to see (the replays' draw on every
// pass) puts the flag back, so that the window's schedule stays the same.
bool GrScreenChanged();
void GrSetScreenChanged(bool changed);

// Called right after each present with the screen as the window now shows
// it (the pointer and the recording mark are not in it) and its palette, 256
// entries 0xFFRRGGBB; a present that only moved the pointer calls it too.
// One observer at a time; nullptr (the default) calls nothing.
using GrPresentObserver = void (*)(const GrContext& screen, const std::uint32_t* palette);
void GrSetPresentObserver(GrPresentObserver observer);
// A red mark in the top right corner of the window, drawn over the
// presented picture like the pointer (never into the frame buffer): shows
// that what the window presents is being recorded.
void GrShowRecordingMark(bool shown);

// Console output of CP437 text, converted to UTF-8 when the terminal's locale
// asks for it; every call reaches the terminal at once.
void GrConsoleWrite(const char* bytes, std::size_t n);
void GrConsolePutChar(int byte);
void GrConsolePrintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Clears the terminal with control sequences (no command is run).
void GrConsoleClear();
