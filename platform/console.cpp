// Console output of the program's CP437 texts. A UTF-8 terminal gets every
// byte from 0x80 up as its UTF-8 form; control bytes and ASCII go out as they
// are, so "\b \b" still erases and a line break still breaks.
#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/console_capture.h"
#include "platform/gr.h"

namespace {

// Unicode code points of CP437 0x80..0xFF.
constexpr std::uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  //
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  //
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  //
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  //
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  //
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  //
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  //
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  //
};

std::string* g_capture = nullptr;
int g_forced = -1;      // -1 ask the locale, 0 bytes as they are, 1 UTF-8
int g_fromLocale = -1;  // the locale's answer, asked once

// Whether the terminal's locale (LANG, LC_ALL, LC_CTYPE) uses UTF-8. The
// program's own locale is left as it was.
bool localeIsUtf8() {
  const char* old = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = old ? old : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    const char* cs = nl_langinfo(CODESET);
    std::string norm;
    for (const char* p = cs; p && *p; ++p) {
      if (*p != '-' && *p != '_') norm += static_cast<char>(std::tolower(*p));
    }
    utf8 = norm == "utf8";
  }
  std::setlocale(LC_CTYPE, saved.c_str());
  return utf8;
}

void emit(const char* bytes, std::size_t n) {
  if (g_capture) {
    g_capture->append(bytes, n);
  } else {
    std::fwrite(bytes, 1, n, stdout);
  }
}

std::size_t encodeUtf8(std::uint16_t cp, char* out) {
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (cp >> 12));
  out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (cp & 0x3F));
  return 3;
}

void flush() {
  if (!g_capture) std::fflush(stdout);
}

}  // namespace

namespace gr_console {

void captureInto(std::string* out) {
  g_capture = out;
}
void forceUtf8(bool on) {
  g_forced = on ? 1 : 0;
}
void useLocale() {
  g_forced = -1;
}
bool isUtf8() {
  if (g_forced >= 0) return g_forced == 1;
  if (g_fromLocale < 0) g_fromLocale = localeIsUtf8() ? 1 : 0;
  return g_fromLocale == 1;
}

}  // namespace gr_console

void GrConsoleWrite(const char* bytes, std::size_t n) {
  if (!bytes) return;
  if (!gr_console::isUtf8()) {
    emit(bytes, n);
    flush();
    return;
  }
  char buf[512];
  std::size_t used = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (used + 3 > sizeof buf) {
      emit(buf, used);
      used = 0;
    }
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      buf[used++] = static_cast<char>(b);
    } else {
      used += encodeUtf8(kCp437High[b - 0x80], buf + used);
    }
  }
  emit(buf, used);
  flush();
}

void GrConsolePutChar(int byte) {
  const char c = static_cast<char>(byte & 0xFF);
  GrConsoleWrite(&c, 1);
}

void GrConsolePrintf(const char* fmt, ...) {
  char buf[1024];
  va_list ap;
  va_start(ap, fmt);
  va_list again;
  va_copy(again, ap);
  const int n = std::vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  if (n < 0) {
    va_end(again);
    return;
  }
  if (static_cast<std::size_t>(n) < sizeof buf) {
    GrConsoleWrite(buf, static_cast<std::size_t>(n));
  } else {
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), fmt, again);
    GrConsoleWrite(big.data(), static_cast<std::size_t>(n));
  }
  va_end(again);
}

void GrConsoleClear() {
  // Cursor home, clear the screen, clear the scroll-back.
  static const char kClear[] = "\x1b[H\x1b[2J\x1b[3J";
  emit(kClear, sizeof kClear - 1);
  flush();
}
