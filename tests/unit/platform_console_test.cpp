// Console output: CP437 bytes, converted to UTF-8 for a UTF-8 terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/console_capture.h"
#include "platform/gr.h"

namespace {

class Console : public ::testing::Test {
 protected:
  void SetUp() override { gr_console::captureInto(&out); }
  void TearDown() override { gr_console::captureInto(nullptr); }
  std::string out;
};

TEST_F(Console, Cp437LettersBecomeUtf8OnAUtf8Terminal) {
  gr_console::forceUtf8(true);
  GrConsoleWrite("Unit\x82 \x82 \x85 \x8A \x88", 13);
  EXPECT_EQ(out, "Unité é à è ê");
  out.clear();
  GrConsolePrintf("Unit\x82 sur ox = %d points graphiques\n", 25);
  EXPECT_EQ(out, "Unité sur ox = 25 points graphiques\n");
  out.clear();
  GrConsolePutChar(0x85);
  EXPECT_EQ(out, "à");
}

TEST_F(Console, BytesGoOutUnchangedWithoutUtf8) {
  gr_console::forceUtf8(false);
  const std::string cp437 = "Unit\x82 \x85 \xB0\xFF";
  GrConsoleWrite(cp437.data(), cp437.size());
  GrConsolePutChar(0x8A);
  EXPECT_EQ(out, cp437 + "\x8A");
}

TEST_F(Console, ControlBytesAndEchoedKeysStayAsTheyAre) {
  // The dialog echoes an erase as "\b \b" and an arrow key as 0 then its
  // scan code; line breaks and the arrow glyph bytes below 0x20 are control
  // bytes for the terminal.
  const std::string echo("12\b \b5\r\n\0H\x1E\x1F\t\x1b", 15);
  for (bool utf8 : {true, false}) {
    out.clear();
    gr_console::forceUtf8(utf8);
    GrConsoleWrite(echo.data(), echo.size());
    for (char c : echo) GrConsolePutChar(static_cast<unsigned char>(c));
    EXPECT_EQ(out, echo + echo) << "utf8 " << utf8;
  }
}

TEST_F(Console, EveryHighByteHasItsOwnUtf8Character) {
  gr_console::forceUtf8(true);
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  const Case cases[] = {
      {0x80, "Ç"}, {0x9E, "₧"}, {0x9F, "ƒ"}, {0xA9, "⌐"},      {0xB0, "░"},
      {0xC5, "┼"}, {0xDB, "█"}, {0xE1, "ß"}, {0xE6, "µ"},      {0xEA, "Ω"},
      {0xF8, "°"}, {0xFD, "²"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) {
    out.clear();
    GrConsolePutChar(c.byte);
    EXPECT_EQ(out, c.utf8) << std::hex << int{c.byte};
  }
  // All 128: one well-formed character each, none twice.
  std::set<std::string> seen;
  for (int b = 0x80; b <= 0xFF; ++b) {
    out.clear();
    GrConsolePutChar(b);
    ASSERT_GE(out.size(), 2u);
    ASSERT_LE(out.size(), 3u);
    const auto lead = static_cast<unsigned char>(out[0]);
    EXPECT_EQ(out.size() == 2 ? (lead & 0xE0) : (lead & 0xF0), out.size() == 2 ? 0xC0 : 0xE0);
    for (std::size_t i = 1; i < out.size(); ++i) {
      EXPECT_EQ(static_cast<unsigned char>(out[i]) & 0xC0, 0x80);
    }
    seen.insert(out);
  }
  EXPECT_EQ(seen.size(), 128u);
}

TEST_F(Console, LongFormattedTextIsWrittenWhole) {
  gr_console::forceUtf8(true);
  const std::string word(3000, '\x82');
  GrConsolePrintf("<%s>%d", word.c_str(), 7);
  std::string want = "<";
  for (int i = 0; i < 3000; ++i) want += "é";
  EXPECT_EQ(out, want + ">7");
}

TEST_F(Console, ClearUsesControlSequences) {
  gr_console::forceUtf8(true);
  GrConsoleClear();
  EXPECT_EQ(out, "\x1b[H\x1b[2J\x1b[3J");
}

TEST(ConsoleLocale, Utf8IsChosenByTheTerminalsLocale) {
  struct Case {
    const char* lcAll;
    bool utf8;
  };
  for (const Case c : {Case{"C.UTF-8", true}, Case{"C", false}}) {
    // Each answer is asked once per process: ask in a child.
    EXPECT_EXIT(
        {
          setenv("LC_ALL", c.lcAll, 1);
          gr_console::useLocale();
          const bool utf8 = gr_console::isUtf8();
          // The program's own locale is left alone.
          const bool untouched = std::string(std::setlocale(LC_CTYPE, nullptr)) == "C";
          std::exit(utf8 == c.utf8 && untouched ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.lcAll;
  }
}

TEST(ConsoleStdout, EveryCallReachesTheTerminalAtOnce) {
  gr_console::forceUtf8(false);
  std::fflush(stdout);
  char path[] = "/tmp/console_test_XXXXXX";
  const int file = mkstemp(path);
  ASSERT_GE(file, 0);
  const int saved = dup(1);
  dup2(file, 1);
  GrConsolePrintf("v1= %g", 0.5);
  GrConsolePutChar('!');
  GrConsoleClear();
  char buf[64] = {};
  const ssize_t n = pread(file, buf, sizeof buf - 1, 0);  // nothing flushed by the test
  dup2(saved, 1);
  close(saved);
  close(file);
  unlink(path);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0),
            "v1= 0.5!\x1b[H\x1b[2J\x1b[3J");
}

}  // namespace
