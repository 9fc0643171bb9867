// PNG through stb_image_write (Debian's libstb-dev), which builds for both
// front ends, deflated by zlib where the build has it (the desktop). The
// frame is written as 8-bit RGB: every palette colour is kept exactly,
// whatever the palette holds.
#include "capture/picture.h"

#include <cstddef>
#include <vector>

#ifdef KORVELANDE_HAVE_ZLIB
#include <zlib.h>

#include <cstdlib>

namespace {

// stb's own deflate takes a third of a second on a 1920 x 1080 frame (the
// animation stands still meanwhile); zlib's takes a tenth of that. The
// buffer is stb's to free.
unsigned char* deflateWithZlib(unsigned char* data, int length, int* outLength, int quality) {
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (out == nullptr) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), quality > 9 ? 9 : quality) != Z_OK) {
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

}  // namespace

#define STBIW_ZLIB_COMPRESS deflateWithZlib
#endif

// The implementation lives in this file alone; static, so that it can meet
// no other copy of stb in the process.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {

void appendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                             static_cast<std::size_t>(size));
}

}  // namespace

bool encodeFramePng(const GrContext& frame, const std::uint32_t* palette, std::string* png) {
  png->clear();
  if (frame.pixels == nullptr || frame.w <= 0 || frame.h <= 0 || palette == nullptr) return false;
  const std::size_t n = static_cast<std::size_t>(frame.w) * frame.h;
  std::vector<unsigned char> rgb(n * 3);
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t c = palette[frame.pixels[i]];
    rgb[3 * i] = static_cast<unsigned char>(c >> 16);
    rgb[3 * i + 1] = static_cast<unsigned char>(c >> 8);
    rgb[3 * i + 2] = static_cast<unsigned char>(c);
  }
  if (stbi_write_png_to_func(appendBytes, png, frame.w, frame.h, 3, rgb.data(), frame.w * 3) == 0) {
    png->clear();
    return false;
  }
  return true;
}

void currentPalette(std::uint32_t* palette) {
  for (int i = 0; i < 256; ++i) {
    int r = 0, g = 0, b = 0;
    GrQueryColor(i, &r, &g, &b);
    palette[i] = 0xFF000000u | static_cast<std::uint32_t>(r) << 16 |
                 static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
  }
}

bool screenPng(std::string* png) {
  std::uint32_t palette[256];
  currentPalette(palette);
  return encodeFramePng(*GrScreenContext(), palette, png);
}
