// The GIF writer: each film of small frames, decoded by ImageMagick, gives
// back every frame exactly through its own palette, whatever changed from
// one frame to the next (a pixel at an edge, nothing, the palette).
#include "capture/gif_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The two sides differ, so swapped dimensions would show up in the identify output.
constexpr int W = 16, H = 8;

// Each pixel is an index into the palette, whose entries are laid out as 0xAARRGGBB.
struct Picture {
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(W * H, 0);
  std::uint32_t palette[256] = {};
};

Picture base() {
  Picture p;
  for (int i = 0; i < 256; ++i) {
    // Red equals i, so no two entries share a colour and a wrong index always decodes to a wrong
    // colour.
    p.palette[i] = 0xFF000000u | static_cast<std::uint32_t>(i) << 16 |
                   static_cast<std::uint32_t>(255 - i) << 8 |
                   static_cast<std::uint32_t>(i * 7 & 0xFF);
  }
  // 251 is prime and there are only 128 pixels, so all the indices differ. The highest possible,
  // 250, can take the +1 of a case below twice without wrapping. Pixel 7 gets 259 % 251 = 8.
  for (int i = 0; i < W * H; ++i) p.pixels[i] = static_cast<std::uint8_t>(i * 37 % 251);
  return p;
}

std::string rgbOf(const Picture& p) {
  std::string rgb;
  for (std::uint8_t i : p.pixels) {
    const std::uint32_t c = p.palette[i];
    // The casts keep the low byte, which gives red, green, blue in the order of the raw rgb output
    // and drops the top byte.
    rgb += static_cast<char>(c >> 16);
    rgb += static_cast<char>(c >> 8);
    rgb += static_cast<char>(c);
  }
  return rgb;
}

// Returns the command's standard output, NUL bytes included. The exit status is dropped, so a
// failed command shows only as missing or different output.
std::string output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

struct Case {
  const char* what;
  void (*change)(Picture&);
};

// The test applies each change twice in a row. The XOR cases undo themselves, so their third frame
// equals the first; those that store constants leave the third equal to the second.
const Case kCases[] = {
    {"nothing changes", [](Picture&) {}},
    {"the top left pixel", [](Picture& p) { p.pixels[0] ^= 0x55; }},
    {"the bottom right pixel", [](Picture& p) { p.pixels[W * H - 1] ^= 0x55; }},
    {"the left and right columns of one row",
     [](Picture& p) {
       p.pixels[3 * W] = 200;
       p.pixels[3 * W + W - 1] = 201;
     }},
    {"every pixel",
     [](Picture& p) {
       for (auto& px : p.pixels) px = static_cast<std::uint8_t>(px + 1);
     }},
    {"one colour of the palette, no pixel",
     [](Picture& p) { p.palette[p.pixels[5]] ^= 0x00FFFFFF; }},
    {"the palette and a pixel",
     [](Picture& p) {
       p.palette[9] = 0xFF123456;
       p.pixels[W + 2] = 9;
     }},
};

TEST(GifWriter, EveryFrameDecodesExactlyWhateverChanged) {
  if (!gifWriterAvailable()) GTEST_SKIP() << "a build without giflib";
  if (access("/usr/bin/convert", X_OK) != 0) GTEST_SKIP() << "ImageMagick decodes the files";
  char dir[] = "/tmp/korvelande-gif-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  for (const Case& c : kCases) {
    // Three frames: the base, the change, and the change of the change.
    std::vector<Picture> frames{base()};
    for (int k = 0; k < 2; ++k) {
      frames.push_back(frames.back());
      c.change(frames.back());
    }
    GifWriter g;
    ASSERT_TRUE(gifBegin(g, W, H, frames[0].palette)) << c.what;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      // frames no longer grows here, so pointers to its elements stay valid.
      const Picture* before = k > 0 ? &frames[k - 1] : nullptr;
      ASSERT_TRUE(gifAddFrame(g, frames[k].pixels.data(), frames[k].palette,
                              before ? before->pixels.data() : nullptr,
                              before ? before->palette : nullptr, 7 + static_cast<int>(k)))
          << c.what;
    }
    ASSERT_TRUE(gifEnd(g)) << c.what;
    const std::string file = std::string(dir) + "/film.gif";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // identify reads it.
    std::ofstream(file, std::ios::binary) << g.bytes;
    EXPECT_EQ(output("/usr/bin/identify -format '%W %H %T,' " + file), "16 8 7,16 8 8,16 8 9,")
        << c.what;
    // Coalescing makes each frame a full picture, so frame k starts at byte k * 384 of 1152.
    const std::string rgb = output("/usr/bin/convert " + file + " -coalesce -depth 8 rgb:-");
    ASSERT_EQ(rgb.size(), frames.size() * W * H * 3) << c.what;
    for (std::size_t k = 0; k < frames.size(); ++k) {
      EXPECT_EQ(rgb.substr(k * W * H * 3, W * H * 3), rgbOf(frames[k]))
          << c.what << ": frame " << k << " decodes otherwise";
    }
    std::remove(file.c_str());
  }
  rmdir(dir);
}

TEST(GifWriter, AFrameOfAnotherSizeOrNoFrameAtAllIsRefused) {
  if (!gifWriterAvailable()) GTEST_SKIP() << "a build without giflib";
  const Picture p = base();
  // One writer serves all the calls: after two refusals it must still begin normally.
  GifWriter g;
  EXPECT_FALSE(gifBegin(g, 0, H, p.palette));
  EXPECT_FALSE(gifBegin(g, 70000, H, p.palette)) << "beyond the format's 65535";
  ASSERT_TRUE(gifBegin(g, W, H, p.palette));
  EXPECT_FALSE(gifEnd(g)) << "a film without a frame is no film";
  EXPECT_TRUE(g.bytes.empty());
}

}  // namespace
