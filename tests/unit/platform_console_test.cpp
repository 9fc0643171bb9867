// Console output: CP437 bytes, converted to UTF-8 for a UTF-8 terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "platform/console.h"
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

// The locale environment of a terminal; nullptr: the variable is unset.
struct LocaleEnv {
  const char* lcAll;
  const char* lcCtype;
  const char* lang;
  bool installed;  // whether setlocale accepts it on this machine
  bool utf8;
};

// In a child: sets the environment, asks the console, returns 0 when its
// answer is right and the program's locale untouched, 2 when the locale is
// (or is not) installed on this machine, against what the case says.
int checkUtf8Decision(const LocaleEnv& c) {
  const char* vars[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  const char* values[] = {c.lcAll, c.lcCtype, c.lang};
  for (int i = 0; i < 3; ++i) {
    if (values[i]) {
      setenv(vars[i], values[i], 1);
    } else {
      unsetenv(vars[i]);
    }
  }
  const bool installed = std::setlocale(LC_CTYPE, "") != nullptr;
  std::setlocale(LC_CTYPE, "C");
  if (installed != c.installed) return 2;
  gr_console::useLocale();
  const bool utf8 = gr_console::isUtf8();
  const bool untouched = std::string(std::setlocale(LC_CTYPE, nullptr)) == "C";
  return utf8 == c.utf8 && untouched ? 0 : 1;
}

TEST(ConsoleLocale, Utf8IsChosenByTheTerminalsLocale) {
  // The xx_XX locales exist on no machine: setlocale refuses them, and the
  // codeset in their name decides.
  const LocaleEnv cases[] = {
      {"C.UTF-8", nullptr, nullptr, true, true},
      {"C", nullptr, "fr_XX.UTF-8", true, false},
      {nullptr, nullptr, nullptr, true, false},
      {nullptr, "C.UTF-8", "fr_XX.ISO-8859-1", true, true},
      {nullptr, nullptr, "fr_XX.UTF-8", false, true},
      {nullptr, nullptr, "fr_XX.utf8", false, true},
      {nullptr, nullptr, "de_XX.UTF-8@euro", false, true},
      {nullptr, nullptr, "fr_XX.ISO-8859-1", false, false},
      {nullptr, nullptr, "fr_XX", false, false},
      {nullptr, nullptr, "fr_XX@utf8", false, false},
      {nullptr, "fr_XX.UTF-8", "C", false, true},
      {"fr_XX.ISO-8859-15", "C.UTF-8", "C.UTF-8", false, false},
      {"", "", "fr_XX.UTF-8", false, true},
  };
  for (const LocaleEnv& c : cases) {
    // Each answer is asked once per process: ask in a child.
    EXPECT_EXIT(std::exit(checkUtf8Decision(c)), ::testing::ExitedWithCode(0), "")
        << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
        << " LC_CTYPE=" << (c.lcCtype ? c.lcCtype : "(unset)")
        << " LANG=" << (c.lang ? c.lang : "(unset)") << " (exit 2: the locale is "
        << (c.installed ? "not " : "") << "installed on this machine)";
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

// Whether descriptor fd is open on /dev/null.
bool onDevNull(int fd) {
  struct stat null = {};
  struct stat st = {};
  return stat("/dev/null", &null) == 0 && fstat(fd, &st) == 0 && st.st_rdev == null.st_rdev &&
         S_ISCHR(st.st_mode);
}

// In a child: 0, 1 and 2 on a file, then those named in closed closed, then
// the set-up. Returns bit n set when descriptor n is wrong afterwards (a
// closed one not on /dev/null for reading (0) or writing (1, 2), an open one
// changed), bit 3 when the next file opened takes one of them.
int checkMendedDescriptors(const std::vector<int>& closed) {
  char path[] = "/tmp/console_test_XXXXXX";
  const int file = mkstemp(path);
  unlink(path);
  for (int fd = 0; fd <= 2; ++fd) dup2(file, fd);
  close(file);
  for (int fd : closed) close(fd);
  GrConsoleSetUp();
  int bad = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
    if (std::count(closed.begin(), closed.end(), fd) > 0) {
      if (!onDevNull(fd) || mode != (fd == 0 ? O_RDONLY : O_WRONLY)) bad |= 1 << fd;
    } else if (onDevNull(fd) || mode != O_RDWR) {
      bad |= 1 << fd;
    }
  }
  if (open("/dev/zero", O_RDONLY) <= 2) bad |= 8;
  return bad;
}

TEST(ConsoleSetUp, ClosedStandardDescriptorsAreOpenedOnDevNull) {
  // Which of 0, 1, 2 the program was started without.
  const std::vector<std::vector<int>> cases = {{1}, {0, 1}, {0, 2}, {2}, {0, 1, 2}, {}};
  for (const std::vector<int>& closed : cases) {
    std::string name = "closed:";
    for (int fd : closed) name += static_cast<char>('0' + fd);
    EXPECT_EXIT(std::exit(checkMendedDescriptors(closed)), ::testing::ExitedWithCode(0), "")
        << name << " (exit code: bit n for descriptor n, 8 for the next file opened)";
  }
}

TEST(ConsoleSetUp, AWriteToAPipeWithoutReaderIsDroppedAndTheProgramGoesOn) {
  for (bool utf8 : {false, true}) {
    EXPECT_EXIT(
        {
          signal(SIGPIPE, SIG_DFL);  // as a shell starts the program
          GrConsoleSetUp();
          gr_console::forceUtf8(utf8);
          int pipeFds[2];
          if (pipe(pipeFds) != 0) std::exit(3);
          close(pipeFds[0]);  // the reader has gone
          dup2(pipeFds[1], 1);
          close(pipeFds[1]);
          GrConsoleClear();
          GrConsolePrintf("Voulez-vous modifier ? (o/n)");
          GrConsolePutChar('o');
          const std::string big(5000, '\x82');
          GrConsoleWrite(big.data(), big.size());
          // Standard output on a file again: only what is written from now
          // on reaches it, nothing of the dropped writes.
          char path[] = "/tmp/console_test_XXXXXX";
          const int file = mkstemp(path);
          unlink(path);
          dup2(file, 1);
          GrConsolePrintf("v1= %g\n", 0.5);
          char buf[64] = {};
          const ssize_t n = pread(file, buf, sizeof buf - 1, 0);
          std::exit(n >= 0 && std::string(buf, static_cast<std::size_t>(n)) == "v1= 0.5\n" ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << "utf8 " << utf8;
  }
}

}  // namespace
