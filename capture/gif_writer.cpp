// The GIF film through giflib: Debian's libgif-dev on the desktop, giflib's
// Debian sources built with the program in the browser build.
#include "capture/gif_writer.h"

#include <cstring>

#ifdef KORVELANDE_HAVE_GIFLIB
#include <gif_lib.h>
#endif

#ifdef KORVELANDE_HAVE_GIFLIB

namespace {

constexpr int kLoopForever = 0;

GifFileType* file(GifWriter& g) {
  return static_cast<GifFileType*>(g.gif);
}

// giflib's output: the bytes kept in memory. A film that no longer fits
// fails (0 written), which giflib reports; nothing is thrown through it.
int appendBytes(GifFileType* gif, const GifByteType* data, int size) {
  try {
    static_cast<GifWriter*>(gif->UserData)
        ->bytes.append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
  } catch (...) {
    return 0;
  }
  return size;
}

// A colour map of the 256 entries; nullptr when out of memory.
ColorMapObject* makeMap(const std::uint32_t* palette) {
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i].Red = static_cast<GifByteType>(palette[i] >> 16);
    colours[i].Green = static_cast<GifByteType>(palette[i] >> 8);
    colours[i].Blue = static_cast<GifByteType>(palette[i]);
  }
  return GifMakeMapObject(256, colours);
}

bool fail(GifWriter& g) {
  g.failed = true;
  return false;
}

// The smallest rectangle holding every pixel where a and b differ; false
// when they are the same.
bool changedBox(const std::uint8_t* a, const std::uint8_t* b, int w, int h, int* x1, int* y1,
                int* x2, int* y2) {
  const auto rowBytes = static_cast<std::size_t>(w);
  int top = -1, bottom = -1;
  for (int y = 0; y < h; ++y) {
    if (std::memcmp(a + y * rowBytes, b + y * rowBytes, rowBytes) != 0) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  if (top < 0) return false;
  int left = w, right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint8_t* ra = a + y * rowBytes;
    const std::uint8_t* rb = b + y * rowBytes;
    int x = 0;
    while (x < left && ra[x] == rb[x]) ++x;
    if (x < left) left = x;
    int r = w - 1;
    while (r > right && ra[r] == rb[r]) --r;
    if (r > right) right = r;
  }
  *x1 = left;
  *y1 = top;
  *x2 = right;
  *y2 = bottom;
  return true;
}

}  // namespace

bool gifWriterAvailable() {
  return true;
}

bool gifBegin(GifWriter& g, int w, int h, const std::uint32_t* palette) {
  gifAbandon(g);
  g.failed = false;
  g.frames = 0;
  if (w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return fail(g);
  int error = 0;
  GifFileType* gif = EGifOpen(&g, appendBytes, &error);
  if (gif == nullptr) return fail(g);
  g.gif = gif;
  g.w = w;
  g.h = h;
  std::memcpy(g.globalPalette, palette, sizeof g.globalPalette);
  ColorMapObject* map = makeMap(palette);
  // The extensions (delays, the loop) are GIF89a's.
  EGifSetGifVersion(gif, true);
  const bool ok = map != nullptr && EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
  GifFreeMapObject(map);
  if (!ok) return fail(g);
  // The application extension that browsers and presentation programs read
  // as "loop": the film plays again and again, as a slide wants it.
  static const char kNetscape[] = "NETSCAPE2.0";
  const GifByteType loop[3] = {1, kLoopForever & 0xFF, (kLoopForever >> 8) & 0xFF};
  if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_OK ||
      EGifPutExtensionBlock(gif, 11, kNetscape) != GIF_OK ||
      EGifPutExtensionBlock(gif, 3, loop) != GIF_OK || EGifPutExtensionTrailer(gif) != GIF_OK) {
    return fail(g);
  }
  return true;
}

bool gifAddFrame(GifWriter& g, const std::uint8_t* pixels, const std::uint32_t* palette,
                 const std::uint8_t* before, const std::uint32_t* beforePalette, int delayCs) {
  GifFileType* gif = file(g);
  if (gif == nullptr || g.failed) return false;
  const int w = g.w, h = g.h;
  int x1 = 0, y1 = 0, x2 = w - 1, y2 = h - 1;
  // A new palette changes the colour of every pixel: the whole frame then.
  const bool samePalette = before != nullptr && beforePalette != nullptr &&
                           std::memcmp(palette, beforePalette, 256 * sizeof *palette) == 0;
  if (samePalette && !changedBox(pixels, before, w, h, &x1, &y1, &x2, &y2)) {
    x1 = x2 = y1 = y2 = 0;  // nothing changed: one pixel as it was carries the delay
  }
  GraphicsControlBlock gcb;
  gcb.DisposalMode = DISPOSE_DO_NOT;
  gcb.UserInputFlag = false;
  gcb.DelayTime = delayCs < 0 ? 0 : (delayCs > 0xFFFF ? 0xFFFF : delayCs);
  gcb.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType ext[4];
  const auto extLen = static_cast<int>(EGifGCBToExtension(&gcb, ext));
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, extLen, ext) != GIF_OK) return fail(g);
  // A frame whose palette is not the film's first carries its own.
  ColorMapObject* local = nullptr;
  if (std::memcmp(palette, g.globalPalette, sizeof g.globalPalette) != 0) {
    local = makeMap(palette);
    if (local == nullptr) return fail(g);
  }
  // giflib drops the copy of the previous frame's own table without freeing
  // it when a frame comes without one: freed here.
  if (local == nullptr && gif->Image.ColorMap != nullptr) {
    GifFreeMapObject(gif->Image.ColorMap);
    gif->Image.ColorMap = nullptr;
  }
  const int bw = x2 - x1 + 1, bh = y2 - y1 + 1;
  const bool described = EGifPutImageDesc(gif, x1, y1, bw, bh, false, local) == GIF_OK;
  GifFreeMapObject(local);
  if (!described) return fail(g);
  // giflib takes rows as writable; the frame is not handed to it.
  std::string& row = g.row;
  for (int y = y1; y <= y2; ++y) {
    row.assign(reinterpret_cast<const char*>(pixels) + static_cast<std::size_t>(y) * w + x1,
               static_cast<std::size_t>(bw));
    if (EGifPutLine(gif, reinterpret_cast<GifPixelType*>(row.data()), bw) != GIF_OK) return fail(g);
  }
  ++g.frames;
  return true;
}

bool gifEnd(GifWriter& g) {
  GifFileType* gif = file(g);
  if (gif == nullptr) return false;
  g.gif = nullptr;
  int error = 0;
  const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
  if (!closed || g.failed || g.frames == 0) {
    g.bytes.clear();
    g.failed = true;
    return false;
  }
  return true;
}

void gifAbandon(GifWriter& g) {
  if (GifFileType* gif = file(g)) {
    int error = 0;
    EGifCloseFile(gif, &error);
    g.gif = nullptr;
  }
  g.bytes.clear();
  g.bytes.shrink_to_fit();
}

#else  // no giflib in this build

bool gifWriterAvailable() {
  return false;
}
bool gifBegin(GifWriter& g, int, int, const std::uint32_t*) {
  g.failed = true;
  return false;
}
bool gifAddFrame(GifWriter&, const std::uint8_t*, const std::uint32_t*, const std::uint8_t*,
                 const std::uint32_t*, int) {
  return false;
}
bool gifEnd(GifWriter& g) {
  g.bytes.clear();
  return false;
}
void gifAbandon(GifWriter& g) {
  g.bytes.clear();
}

#endif
