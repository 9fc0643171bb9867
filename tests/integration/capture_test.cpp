// Pictures and films of the screen, through the real program on the memory
// driver: F8's PNG and F9's GIF are decoded by ImageMagick and compared
// with the frame buffer and with every frame the window presented.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "capture/film.h"
#include "capture/picture.h"
#include "core/sim_state.h"
#include "platform/console_capture.h"
#include "platform/gr.h"
#include "platform/memory_driver.h"
#include "platform/present_observer.h"
#include "tests/support/alloc_counter.h"

namespace fs = std::filesystem;

namespace {

// A home of its own: the pictures folder is then <home>/Pictures/KORVELANDE.
struct TempHome {
  fs::path path;
  TempHome() {
    gr_console::forceUtf8(false);  // the console's CP437 bytes as the texts hold them
    char tmpl[] = "/tmp/korvelande-capture-XXXXXX";
    path = mkdtemp(tmpl);
    setenv("HOME", path.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (path / ".config").c_str(), 1);
    unsetenv("XDG_PICTURES_DIR");
  }
  ~TempHome() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path pictures() const { return path / "Pictures" / "KORVELANDE"; }
};

std::vector<fs::path> filesWithExtension(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    if (e.path().extension() == ext) out.push_back(e.path());
  }
  return out;
}

// The standard output of a command, bytes as they are.
std::string output(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return out;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

bool haveImageMagick() {
  return access("/usr/bin/convert", X_OK) == 0 && access("/usr/bin/identify", X_OK) == 0;
}

std::uint64_t fnv(std::uint64_t h, std::uint8_t byte) {
  return (h ^ byte) * 1099511628211ull;
}

// A digest of a picture as its RGB bytes, row by row: the same for a frame
// seen through its palette and for the decoder's output of it.
std::uint64_t rgbDigest(const std::uint8_t* rgb, std::size_t bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t i = 0; i < bytes; ++i) h = fnv(h, rgb[i]);
  return h;
}
std::uint64_t frameDigest(const GrContext& frame, const std::uint32_t* palette) {
  std::uint64_t h = 1469598103934665603ull;
  const std::size_t n = static_cast<std::size_t>(frame.w) * frame.h;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t c = palette[frame.pixels[i]];
    h = fnv(fnv(fnv(h, (c >> 16) & 0xFF), (c >> 8) & 0xFF), c & 0xFF);
  }
  return h;
}

// Every present while the test watches: its time and its picture.
struct Present {
  std::int64_t ms;
  std::uint64_t digest;
};
std::vector<Present> presents;

void watchAndRecord(const GrContext& screen, const std::uint32_t* palette) {
  presents.push_back({GrClockMs(), frameDigest(screen, palette)});
  filmObservePresent(screen, palette);
}

struct DecodedGif {
  int w = 0, h = 0;
  std::vector<int> delays;             // hundredths of a second, frame by frame
  std::vector<std::uint64_t> digests;  // of each frame as composed
  bool loops = false;                  // plays again and again
  int total() const {
    int t = 0;
    for (int d : delays) t += d;
    return t;
  }
};

// The file's blocks walked as the GIF89a format lays them out: the delays
// of the graphic control blocks and the loop extension, for a film of any
// length (ImageMagick's resource limits stop at a few hundred frames).
bool readBlocks(const std::string& f, DecodedGif* g) {
  const auto at = [&f](std::size_t i) {
    return i < f.size() ? static_cast<unsigned char>(f[i]) : 0;
  };
  if (f.compare(0, 6, "GIF89a") != 0) return false;
  g->w = at(6) | at(7) << 8;
  g->h = at(8) | at(9) << 8;
  std::size_t i = 13 + (at(10) & 0x80 ? 3u << ((at(10) & 7) + 1) : 0);
  const auto skipSubBlocks = [&] {
    while (i < f.size() && at(i) != 0) i += at(i) + 1u;
    ++i;
  };
  while (i < f.size()) {
    const int block = at(i);
    if (block == 0x3B) return true;
    if (block == 0x21) {
      if (at(i + 1) == 0xF9) g->delays.push_back(at(i + 4) | at(i + 5) << 8);
      if (at(i + 1) == 0xFF && f.compare(i + 3, 11, "NETSCAPE2.0") == 0)
        g->loops = at(i + 17) == 0 && at(i + 18) == 0;
      i += 2;
      skipSubBlocks();
    } else if (block == 0x2C) {
      const int flags = at(i + 9);
      i += 10 + (flags & 0x80 ? 3u << ((flags & 7) + 1) : 0) + 1;
      skipSubBlocks();
    } else {
      return false;
    }
  }
  return false;
}

DecodedGif decodeGif(const fs::path& file, bool pixels = true) {
  DecodedGif g;
  std::ifstream in(file, std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(readBlocks(bytes, &g)) << file << " is not a whole GIF89a file";
  if (!pixels || g.w <= 0 || g.h <= 0) return g;
  const std::string rgb =
      output("/usr/bin/convert '" + file.string() + "' -coalesce -depth 8 rgb:-");
  const std::size_t frame = static_cast<std::size_t>(g.w) * g.h * 3;
  for (std::size_t k = 0; k + frame <= rgb.size(); k += frame) {
    g.digests.push_back(rgbDigest(reinterpret_cast<const std::uint8_t*>(rgb.data()) + k, frame));
  }
  // ImageMagick's own count and delays agree with the blocks.
  EXPECT_EQ(output("/usr/bin/identify -format '%T ' '" + file.string() + "'"), [&g] {
    std::string t;
    for (int d : g.delays) t += std::to_string(d) + " ";
    return t;
  }());
  return g;
}

// Each frame of the film is the picture the window showed when that frame
// begins (its start is the sum of the delays before it, rounded to 10 ms),
// frames are at most 25 a second, and the delays add up to the run.
void expectFilmOfPresents(const DecodedGif& g, std::int64_t startMs, std::int64_t runMs) {
  ASSERT_FALSE(g.delays.empty());
  ASSERT_EQ(g.digests.size(), g.delays.size());
  EXPECT_NEAR(g.total(), runMs / 10.0, 2.0) << "the film lasts as long as the run";
  int at = 0;
  for (std::size_t i = 0; i < g.delays.size(); ++i) {
    if (i + 1 < g.delays.size()) {
      EXPECT_GE(g.delays[i], 4) << "frame " << i << ": over 25 a second";
    }
    const std::int64_t begins = startMs + 10 * at;
    // The present on the screen at that moment, within the rounding.
    bool shown = false;
    for (std::size_t k = 0; k < presents.size() && !shown; ++k) {
      const std::int64_t from = presents[k].ms;
      const std::int64_t to = k + 1 < presents.size() ? presents[k + 1].ms : INT64_MAX;
      shown = from <= begins + 5 && to > begins - 5 && presents[k].digest == g.digests[i];
    }
    EXPECT_TRUE(shown) << "frame " << i << " (at " << 10 * at
                       << " ms) is not what the window showed then";
    at += g.delays[i];
  }
}

void startAfterDemo(int w, int h) {
  memdrv::use(w, h);
  startUp();
  while (sim.demoIndex < DEMO_STEPS) ASSERT_TRUE(mainLoopPass());
}

void passUntil(std::int64_t ms) {
  while (memdrv::now() < ms) ASSERT_TRUE(mainLoopPass());
}

void pressAndPass(int key) {
  memdrv::key(key);
  ASSERT_TRUE(mainLoopPass());
}

// F9 through the dispatcher, then the test watches the presents itself.
std::int64_t startFilmByKey() {
  presents.clear();
  pressAndPass(GrKey_F9);
  EXPECT_TRUE(filmRecording());
  GrSetPresentObserver(watchAndRecord);
  return memdrv::now() - filmElapsedMs();
}

TEST(Picture, F8WritesTheFrameBufferThroughThePaletteAsAPng) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick (Debian's imagemagick) decodes the file";
  TempHome home;
  std::string console;
  gr_console::captureInto(&console);
  startAfterDemo(1024, 768);
  pressAndPass('p');  // a still picture: the next passes draw the same frame
  pressAndPass(GrKey_F8);
  ASSERT_TRUE(mainLoopPass());
  gr_console::captureInto(nullptr);

  const std::vector<fs::path> files = filesWithExtension(home.pictures(), ".png");
  ASSERT_EQ(files.size(), 1u) << console;
  EXPECT_NE(console.find(files[0].string()), std::string::npos) << "the console names the file";
  EXPECT_EQ(output("/usr/bin/identify -format '%w %h' '" + files[0].string() + "'"), "1024 768");
  const std::string rgb = output("/usr/bin/convert '" + files[0].string() + "' -depth 8 rgb:-");
  const GrContext* screen = GrScreenContext();
  ASSERT_EQ(rgb.size(), static_cast<std::size_t>(screen->w) * screen->h * 3);
  std::size_t wrong = 0;
  std::vector<bool> seen(256);
  for (int y = 0; y < screen->h; ++y) {
    for (int x = 0; x < screen->w; ++x) {
      const GrColor c = GrPixelC(screen, x, y);
      seen[static_cast<std::size_t>(c)] = true;
      int r = 0, g = 0, b = 0;
      GrQueryColor(c, &r, &g, &b);
      const std::size_t at = (static_cast<std::size_t>(y) * screen->w + x) * 3;
      const auto px = [&](std::size_t k) { return static_cast<unsigned char>(rgb[at + k]); };
      if (px(0) != r || px(1) != g || px(2) != b) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0u) << "pixels whose colour is not their palette cell's";
  EXPECT_GE(std::count(seen.begin(), seen.end(), true), 8)
      << "a picture of the program, not a blank";
}

TEST(Film, AFiveSecondRunDecodesToThePresentedFramesAtTheRunsPace) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick (Debian's imagemagick) decodes the file";
  TempHome home;
  std::string console;
  gr_console::captureInto(&console);
  startAfterDemo(640, 480);
  filmEncodeInPass(true);  // every frame due is encoded, whatever the test machine's speed
  const std::int64_t start = startFilmByKey();
  passUntil(start + 5000);
  const std::int64_t before = memdrv::now();
  pressAndPass(GrKey_F9);
  const std::int64_t stop = (before + memdrv::now()) / 2;
  gr_console::captureInto(nullptr);
  EXPECT_FALSE(filmRecording());

  const std::vector<fs::path> files = filesWithExtension(home.pictures(), ".gif");
  ASSERT_EQ(files.size(), 1u) << console;
  EXPECT_NE(console.find(files[0].string()), std::string::npos) << console;
  const DecodedGif g = decodeGif(files[0]);
  EXPECT_EQ(g.w, 640);
  EXPECT_EQ(g.h, 480);
  EXPECT_TRUE(g.loops) << "a film that plays again and again";
  // The animation changes the picture at every present: 25 frames a second.
  EXPECT_NEAR(static_cast<double>(g.delays.size()), 125.0, 1.0);
  expectFilmOfPresents(g, start, stop - start);
}

TEST(Film, AStillPictureIsOneFrameShownForTheWholeRun) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick (Debian's imagemagick) decodes the file";
  TempHome home;
  startAfterDemo(640, 480);
  filmEncodeInPass(true);
  pressAndPass('p');
  passUntil(memdrv::now() + 100);  // the pause's box lit and shown
  const std::int64_t start = startFilmByKey();
  memdrv::motion(200, 100);  // a pointer that moves changes nothing in the film
  passUntil(start + 2000);
  pressAndPass(GrKey_F9);

  const std::vector<fs::path> files = filesWithExtension(home.pictures(), ".gif");
  ASSERT_EQ(files.size(), 1u);
  const DecodedGif g = decodeGif(files[0]);
  ASSERT_EQ(g.delays.size(), 1u);
  EXPECT_NEAR(g.total(), 200, 1);
  expectFilmOfPresents(g, start, 2000);
}

// An encoder that does not keep up (held for half the run, then as fast as
// it goes beside a virtual clock that runs faster than real time): the film
// leaves frames out, and what it keeps is still the run at its own pace.
TEST(Film, AnEncoderThatCannotKeepUpLeavesFramesOutNotThePace) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick (Debian's imagemagick) decodes the file";
  TempHome home;
  std::string console;
  gr_console::captureInto(&console);
  startAfterDemo(640, 480);
  filmEncodeInPass(false);  // the encoder's own thread, as the program runs
  const std::int64_t start = startFilmByKey();
  filmHoldEncoderForTests(true);
  passUntil(start + 2500);
  filmHoldEncoderForTests(false);
  passUntil(start + 5000);
  pressAndPass(GrKey_F9);
  gr_console::captureInto(nullptr);

  const std::vector<fs::path> files = filesWithExtension(home.pictures(), ".gif");
  ASSERT_EQ(files.size(), 1u) << console;
  EXPECT_NE(console.find("laiss\x82"
                         "es de c\x93t\x82"),
            std::string::npos)
      << "the console says frames were left out: " << console;
  const DecodedGif g = decodeGif(files[0]);
  EXPECT_LT(g.delays.size(), 120u) << console;
  expectFilmOfPresents(g, start, 5000);
}

TEST(Film, StopsByItselfAfterSixtySecondsAndIsWritten) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick (Debian's imagemagick) decodes the file";
  TempHome home;
  std::string console;
  gr_console::captureInto(&console);
  startAfterDemo(640, 480);
  sim.dly = 100;  // a picture every 100 ms: a minute of passes that costs little
  filmEncodeInPass(true);
  const std::int64_t start = startFilmByKey();
  passUntil(start + FILM_LIMIT_MS - 100);
  EXPECT_TRUE(filmRecording());
  passUntil(start + FILM_LIMIT_MS + 100);
  EXPECT_FALSE(filmRecording());
  EXPECT_NE(console.find("au bout de 60 s"), std::string::npos) << console;
  const std::vector<fs::path> files = filesWithExtension(home.pictures(), ".gif");
  ASSERT_EQ(files.size(), 1u) << console;
  // F9 after the end starts a new film, which stops as the first did.
  pressAndPass(GrKey_F9);
  EXPECT_TRUE(filmRecording());
  pressAndPass(GrKey_F9);
  gr_console::captureInto(nullptr);
  EXPECT_EQ(filesWithExtension(home.pictures(), ".gif").size(), 2u) << console;

  const DecodedGif g = decodeGif(files[0], false);
  EXPECT_NEAR(static_cast<double>(g.delays.size()), 600, 2);
  EXPECT_NEAR(g.total(), 6000, 2) << "the film ends at 60 s exactly";
}

TEST(Film, TheMarkIsOnTheWindowOnlyWhileAFilmRecords) {
  TempHome home;
  startAfterDemo(640, 480);
  const int x = gr_internal::recordingMarkCentreX(640), y = gr_internal::RECORDING_MARK_CENTRE_Y;
  const int outside = x - gr_internal::RECORDING_MARK_RADIUS - 2;
  const auto shownAt = [](int px, int py) { return memdrv::presented()[py * 640 + px] & 0xFFFFFF; };
  const auto bufferAt = [](int px, int py) {
    int r = 0, g = 0, b = 0;
    GrQueryColor(GrPixelC(GrScreenContext(), px, py), &r, &g, &b);
    return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
  };
  pressAndPass('p');
  passUntil(memdrv::now() + 100);
  EXPECT_EQ(shownAt(x, y), bufferAt(x, y));
  ASSERT_NE(bufferAt(x, y), 0xFF0000u) << "the corner is not red by itself";

  pressAndPass(GrKey_F9);
  passUntil(memdrv::now() + 100);
  EXPECT_EQ(shownAt(x, y), 0xFF0000u) << "the mark on the window";
  EXPECT_EQ(shownAt(x - gr_internal::RECORDING_MARK_RADIUS, y), 0xFF0000u);
  EXPECT_EQ(shownAt(outside, y), bufferAt(outside, y)) << "a disc, not the whole corner";
  EXPECT_NE(bufferAt(x, y), 0xFF0000u) << "never in the frame buffer";

  pressAndPass(GrKey_F9);
  passUntil(memdrv::now() + 100);
  EXPECT_EQ(shownAt(x, y), bufferAt(x, y)) << "gone once the film is written";
}

TEST(Film, AnotherGraphicsModeEndsTheFilmAndWritesIt) {
  if (!haveImageMagick()) GTEST_SKIP() << "ImageMagick (Debian's imagemagick) decodes the file";
  TempHome home;
  std::string console;
  gr_console::captureInto(&console);
  startAfterDemo(1024, 768);
  filmEncodeInPass(true);
  const std::int64_t start = startFilmByKey();
  passUntil(start + 1000);
  pressAndPass(GrKey_F2);  // 640 x 400
  passUntil(memdrv::now() + 100);
  gr_console::captureInto(nullptr);
  EXPECT_FALSE(filmRecording());
  EXPECT_NE(console.find("chang\x82 de taille"), std::string::npos) << console;
  const std::vector<fs::path> files = filesWithExtension(home.pictures(), ".gif");
  ASSERT_EQ(files.size(), 1u) << console;
  const DecodedGif g = decodeGif(files[0]);
  EXPECT_EQ(g.w, 1024);
  EXPECT_EQ(g.h, 768);
  EXPECT_GE(g.delays.size(), 20u);
}

// Another mode at once, before the film's first frame was presented: the
// film holds nothing and says so, not that memory ran out, and writes no file.
TEST(Film, AFilmEndedBeforeItsFirstFrameSaysItHoldsNone) {
  TempHome home;
  std::string console;
  gr_console::captureInto(&console);
  startAfterDemo(1024, 768);
  filmEncodeInPass(true);
  // Right after a present, F9 and F2 come in the next two passes: no frame
  // is due between them, and the mode switch's first present has the new size.
  const int shown = memdrv::presentCount();
  while (memdrv::presentCount() == shown) ASSERT_TRUE(mainLoopPass());
  memdrv::key(GrKey_F9);
  memdrv::key(GrKey_F2);
  passUntil(memdrv::now() + 100);
  gr_console::captureInto(nullptr);
  EXPECT_FALSE(filmRecording());
  EXPECT_NE(console.find("Film non enregistr\x82 : aucune image.\n"), std::string::npos) << console;
  EXPECT_EQ(console.find("m\x82moire"), std::string::npos) << console;
  EXPECT_TRUE(filesWithExtension(home.pictures(), ".gif").empty());
}

// A pictures folder that cannot be written (a file holds its name): each
// key says why in one line, writes nothing, and the program goes on.
TEST(Capture, AFolderThatCannotBeWrittenIsSaidInOneLine) {
  TempHome home;
  fs::create_directories(home.pictures().parent_path());
  std::ofstream(home.pictures()) << "not a folder";
  std::string console;
  gr_console::captureInto(&console);
  startAfterDemo(640, 480);
  filmEncodeInPass(true);
  pressAndPass(GrKey_F8);
  pressAndPass(GrKey_F9);
  passUntil(memdrv::now() + 500);
  pressAndPass(GrKey_F9);
  passUntil(memdrv::now() + 500);
  gr_console::captureInto(nullptr);
  const std::string why =
      home.pictures().string() + " : un \x82l\x82ment du chemin n'est pas un dossier\n";
  EXPECT_NE(console.find("Image non enregistr\x82"
                         "e : " +
                         why),
            std::string::npos)
      << console;
  EXPECT_NE(console.find("Film non enregistr\x82 : " + why), std::string::npos) << console;
  EXPECT_EQ(std::count(console.begin(), console.end(), '\n'), 3) << "one line each: " << console;
  EXPECT_FALSE(filmRecording());
  EXPECT_TRUE(fs::is_regular_file(home.pictures()));
}

// Without a film the presents cost the pass nothing more: no allocation in
// a thousand passes, before a film and after one.
TEST(Film, PassesAllocateNothingWhileNoFilmRecords) {
  if (!alloc_counter::active) GTEST_SKIP() << "the sanitizer owns operator new";
  TempHome home;
  startAfterDemo(1024, 768);
  const auto countPasses = [] {
    const int before = memdrv::presentCount();
    alloc_counter::count = 0;
    alloc_counter::counting = true;
    for (int pass = 0; pass < 1000; ++pass) mainLoopPass();
    alloc_counter::counting = false;
    EXPECT_GT(memdrv::presentCount() - before, 50) << "the passes presented frames";
    return alloc_counter::count;
  };
  EXPECT_EQ(countPasses(), 0);
  pressAndPass(GrKey_F9);
  passUntil(memdrv::now() + 500);
  pressAndPass(GrKey_F9);
  EXPECT_EQ(countPasses(), 0);
}

}  // namespace
